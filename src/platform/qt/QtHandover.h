// Later starts of the program on a POSIX desktop: the running copy listens on a Unix-domain socket
// beside its single-instance lock, in the user's private runtime folder; a later start connects,
// hands over its request and reads the one-byte answer (see platform/posix/LocalSocket.h).
//
// Implemented features:
//  [X] Requests read without blocking the event loop; each connection is refused after a few
//      seconds without a whole request, so a stalled sender holds nothing up.
//  [X] Requests from another user (the peer's credentials) and requests longer than
//      forms::kMaxHandoverBytes are refused without reaching the program, and logged.
//  [X] The answer is sent inside the Dispatch that produced it, before deferred work runs.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Platform.h"

class QSocketNotifier;
class QTimer;

namespace qtplatform {

class LaterStartListener : public QObject {
 public:
  using Handler = std::function<forms::HandoverAnswer(std::string_view)>;

  LaterStartListener();
  ~LaterStartListener() override;

  // Listens at `socketPath`; false, with `why`, when it cannot.
  bool Listen(const std::filesystem::path& socketPath, Handler onRequest, std::string& why);

 private:
  struct Connection;

  void AcceptWaiting();
  void Read(Connection* connection);
  void Answer(Connection* connection, forms::HandoverAnswer answer);
  void Close(Connection* connection);

  int listening_ = -1;
  std::filesystem::path path_;
  Handler onRequest_;
  QSocketNotifier* incoming_ = nullptr;
  std::vector<std::unique_ptr<Connection>> connections_;
};

// In a later start: hands `request` to the copy listening at `socketPath`.
std::optional<forms::HandoverAnswer> HandToCopyAt(const std::filesystem::path& socketPath,
                                                  std::string_view request);

}  // namespace qtplatform
