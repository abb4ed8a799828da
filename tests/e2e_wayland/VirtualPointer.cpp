// A pointer for a compositor without input devices (sway's headless backend), through the
// wlroots virtual-pointer protocol. Reads commands from standard input, one a line, and keeps the
// pointer until standard input ends:
//   move X Y          the pointer to X Y of the output (its size given on the command line)
//   press BUTTON      a button down (Linux input codes: 272 left, 273 right, 274 middle)
//   release BUTTON    a button up
// Usage: virtual_pointer WIDTH HEIGHT. Prints "ready" once the pointer exists, and "ok" after
// each command has reached the compositor.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The protocol's requests in their order (their opcodes); arguments: u uint, f fixed, i int,
// o object (? may be null), n new object.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                        kPointerRequests,          0, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

enum PointerRequest : std::uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;

wl_proxy* gManager = nullptr;

void OnGlobal(void* /*data*/, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  if (std::strcmp(interface, kManagerInterface.name) == 0) {
    gManager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
  }
}
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
  const auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (gManager == nullptr) {
    std::fprintf(stderr, "the compositor offers no virtual pointers\n");
    return 1;
  }
  wl_proxy* pointer =
      wl_proxy_marshal_constructor(gManager, 0, &kPointerInterface, nullptr, nullptr);
  wl_display_roundtrip(display);
  std::cout << "ready" << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    words >> command >> a >> b;
    if (command == "move") {
      // At the pixel's centre, on a grid twice as fine: the compositor's fraction of the output,
      // rounded down, then lands on the pixel itself.
      wl_proxy_marshal(pointer, kMotionAbsolute, NowMs(), 2 * a + 1, 2 * b + 1, 2 * width,
                       2 * height);
    } else if (command == "press" || command == "release") {
      wl_proxy_marshal(pointer, kButton, NowMs(), a, command == "press" ? kPressed : kReleased);
    } else {
      std::fprintf(stderr, "unknown command: %s\n", line.c_str());
      continue;
    }
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
    std::cout << "ok" << std::endl;
  }
  // The pointer stays until the program ends: sway 1.7 has been seen to end when a virtual
  // pointer is taken away.
  wl_display_disconnect(display);
  return 0;
}
