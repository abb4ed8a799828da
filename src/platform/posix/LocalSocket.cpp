#include "platform/posix/LocalSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace posix {
namespace {

using Clock = std::chrono::steady_clock;

// The address of `path`; false when the path is too long for one.
bool AddressOf(const std::filesystem::path& path, sockaddr_un& address) {
  const std::string text = path.string();
  address = {};
  address.sun_family = AF_UNIX;
  if (text.empty() || text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int ListenAt(const std::filesystem::path& path, std::string& why) {
  sockaddr_un address;
  if (!AddressOf(path, address)) {
    why = "the path is too long for a socket";
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  // Only a socket may be replaced: anything else at that name is not ours to remove.
  struct stat existing {};
  if (lstat(address.sun_path, &existing) == 0 && S_ISSOCK(existing.st_mode)) {
    unlink(address.sun_path);
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(fd, 8) != 0) {
    why = std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

bool PeerHasGone(int connection) {
  char byte = 0;
  for (;;) {
    const ssize_t got = recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }
}

int AcceptWaiting(int listening) {
  for (;;) {
    const int fd = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool PeerIsThisUser(int connection) {
#if defined(SO_PEERCRED)
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == geteuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  return getpeereid(connection, &uid, &gid) == 0 && uid == geteuid();
#endif
}

std::optional<std::uint8_t> Exchange(const std::filesystem::path& path, std::string_view request,
                                     int timeoutMs) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (connected != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t size = sizeof error;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      connected = error == 0 ? 0 : -1;
      errno = error;
    }
    if (connected == 0) {
      std::optional<std::uint8_t> answer;
      // The connection stays open both ways until the answer: the running copy takes a closed
      // one for a start that has given up waiting, and leaves its request undone. A refusal may
      // come before the request is all sent; it is read all the same.
      SendAll(fd, request, deadline);
      std::uint8_t byte = 0;
      while (WaitFor(fd, POLLIN, deadline)) {
        const ssize_t got = recv(fd, &byte, 1, 0);
        if (got == 1) answer = byte;
        if (got >= 0 || errno != EINTR) break;
      }
      close(fd);
      return answer;
    }
    const int error = errno;
    close(fd);
    // Not there yet, or not listening yet: the running copy may be starting.
    const bool mayComeSoon =
        error == ENOENT || error == ECONNREFUSED || error == EAGAIN || error == EINTR;
    if (!mayComeSoon || MillisecondsLeft(deadline) == 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace posix
