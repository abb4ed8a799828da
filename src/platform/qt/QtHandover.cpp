#include "platform/qt/QtHandover.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "forms/Runtime.h"
#include "platform/posix/LocalSocket.h"

namespace qtplatform {
namespace {

// A later start that has not sent its whole request by then is cut off.
constexpr int kRequestTimeoutMs = 3000;
// How long a later start waits for the running copy, also while it is still starting.
constexpr int kAnswerTimeoutMs = 5000;
// At most this many later starts are heard at once; more wait in the socket's queue.
constexpr std::size_t kMaxConnections = 8;

}  // namespace

struct LaterStartListener::Connection {
  int fd = -1;
  std::string bytes;
  // Deleted later, not at once: a connection may end inside their own signals.
  QSocketNotifier* readable = nullptr;
  QTimer* deadline = nullptr;
};

LaterStartListener::LaterStartListener() = default;

LaterStartListener::~LaterStartListener() {
  while (!connections_.empty()) Close(connections_.back().get());
  if (listening_ >= 0) {
    close(listening_);
    unlink(path_.c_str());
  }
}

bool LaterStartListener::Listen(const std::filesystem::path& socketPath, Handler onRequest,
                                std::string& why) {
  listening_ = posix::ListenAt(socketPath, why);
  if (listening_ < 0) return false;
  path_ = socketPath;
  onRequest_ = std::move(onRequest);
  incoming_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
  connect(incoming_, &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
  return true;
}

void LaterStartListener::AcceptWaiting() {
  while (connections_.size() < kMaxConnections) {
    const int fd = posix::AcceptWaiting(listening_);
    if (fd < 0) return;
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    Connection* raw = connection.get();
    connections_.push_back(std::move(connection));
    if (!posix::PeerIsThisUser(fd)) {
      forms::app::LogEvent("Refused a later start by another user");
      Answer(raw, forms::HandoverAnswer::Refused);
      continue;
    }
    raw->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(raw->readable, &QSocketNotifier::activated, this, [this, raw] { Read(raw); });
    raw->deadline = new QTimer(this);
    raw->deadline->setSingleShot(true);
    connect(raw->deadline, &QTimer::timeout, this, [this, raw] {
      forms::app::LogEvent("Refused a later start that did not send its request in time");
      Answer(raw, forms::HandoverAnswer::Refused);
    });
    raw->deadline->start(kRequestTimeoutMs);
  }
  // The rest wait in the queue until a connection ends; the notifier stays quiet till then.
  incoming_->setEnabled(false);
}

void LaterStartListener::Read(Connection* connection) {
  char chunk[512];
  for (;;) {
    const ssize_t got = recv(connection->fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got < 0) {
      Close(connection);
      return;
    }
    connection->bytes.append(chunk, static_cast<std::size_t>(got));
    if (connection->bytes.size() > forms::kMaxHandoverBytes) {
      forms::app::LogEvent("Refused a later start's request longer than " +
                           std::to_string(forms::kMaxHandoverBytes) + " bytes");
      Answer(connection, forms::HandoverAnswer::Refused);
      return;
    }
    // A request is one line; a sender that closes before its end has given up.
    if (got == 0 && !connection->bytes.ends_with('\n')) {
      Close(connection);
      return;
    }
    if (connection->bytes.ends_with('\n')) break;
  }
  // A later start that stopped waiting (this copy was frozen, say) has told its user that
  // nothing happened: its request is not carried out after all.
  if (posix::PeerHasGone(connection->fd)) {
    forms::app::LogEvent("Dropped the request of a later start that stopped waiting for it");
    Close(connection);
    return;
  }
  connection->readable->setEnabled(false);
  connection->deadline->stop();
  const std::string request = std::move(connection->bytes);
  forms::Dispatch([&] { Answer(connection, onRequest_(request)); });
}

void LaterStartListener::Answer(Connection* connection, forms::HandoverAnswer answer) {
  const auto byte = static_cast<std::uint8_t>(answer);
  // One byte into a fresh socket's empty buffer: it never blocks. A sender that has gone misses
  // its answer, which is all.
  [[maybe_unused]] const ssize_t sent = send(connection->fd, &byte, 1, MSG_NOSIGNAL);
  Close(connection);
}

void LaterStartListener::Close(Connection* connection) {
  for (QObject* watcher :
       {static_cast<QObject*>(connection->readable), static_cast<QObject*>(connection->deadline)}) {
    if (watcher == nullptr) continue;
    watcher->disconnect(this);
    watcher->deleteLater();
  }
  if (connection->readable != nullptr) connection->readable->setEnabled(false);
  if (connection->deadline != nullptr) connection->deadline->stop();
  close(connection->fd);
  std::erase_if(connections_, [connection](const auto& c) { return c.get() == connection; });
  if (incoming_ != nullptr) incoming_->setEnabled(true);
}

std::optional<forms::HandoverAnswer> HandToCopyAt(const std::filesystem::path& socketPath,
                                                  std::string_view request) {
  const std::optional<std::uint8_t> byte = posix::Exchange(socketPath, request, kAnswerTimeoutMs);
  if (!byte) return std::nullopt;
  return forms::HandoverAnswerFromValue(*byte);
}

}  // namespace qtplatform
