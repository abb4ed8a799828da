// Starts a program and waits, on the X server itself, until a window with the given title is
// mapped. Prints one line: milliseconds from exec to the map, CPU milliseconds the program's main
// thread used until then, and its peak resident set in kB one second later. Then ends it.
//
//   map_waiter TITLE PROGRAM [ARGUMENTS...]
//
// Blocking on the X connection costs the measured program no CPU, unlike polling with xdotool.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
  XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
      &std::free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Nanoseconds the thread has run, from the scheduler's own account.
long long MainThreadCpuNs(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                          "/schedstat");
  long long ns = -1;
  schedstat >> ns;
  return ns;
}

long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_waiter TITLE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const std::string title = argv[1];
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "map_waiter: no X display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
  xcb_flush(connection);

  const auto begin = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(xcb_get_file_descriptor(connection));
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  auto titled = [&](xcb_window_t window) {
    return Property(connection, window, netName, utf8) == title ||
           Property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
  };
  bool mapped = false;
  Clock::time_point mappedAt;
  const auto deadline = begin + std::chrono::seconds(20);
  while (!mapped && Clock::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr) {
      if (xcb_connection_has_error(connection)) break;
      pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        // Its own map reaches us even after the window manager has reparented it.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection,
                                     reinterpret_cast<xcb_create_notify_event_t*>(event)->window,
                                     XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (titled(map->window)) {
          mappedAt = Clock::now();
          mapped = true;
        }
        break;
      }
      default:
        break;
    }
    std::free(event);
  }
  const long long cpuNs = MainThreadCpuNs(child);
  int status = 0;
  if (mapped) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%.1f %.1f %ld\n",
                std::chrono::duration<double, std::milli>(mappedAt - begin).count(),
                static_cast<double>(cpuNs) / 1e6, PeakResidentKb(child));
  } else {
    std::fprintf(stderr, "map_waiter: no window titled \"%s\" within 20 s\n", title.c_str());
  }
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  xcb_disconnect(connection);
  return mapped ? 0 : 1;
}
