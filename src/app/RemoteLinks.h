// The phone links in the program: with 远程=1 a web server (remote/Server.h) shows the timer's
// state to the view and control pages and carries out the control page's commands on the UI
// thread, as the tray menu would (a stop asks no question: the phone asks its own).
#pragma once

#include <memory>
#include <string>

#include "forms/Translation.h"
#include "remote/Gate.h"

namespace remote {
class Server;
}
namespace tray {
struct ShownLinks;
}

namespace app {

class Program;

// What the options dialog shows while the server does not run.
constexpr const char* kLinksOff =
    forms::TrNoop("远程未打开:勾选上面一项并重新启动本程序后,这里显示两个链接。");

class RemoteLinks {
 public:
  explicit RemoteLinks(Program& program);
  ~RemoteLinks();
  RemoteLinks(const RemoteLinks&) = delete;
  RemoteLinks& operator=(const RemoteLinks&) = delete;

  // With 远程=1: makes the links' tokens where none usable is stored and starts the server on
  // 远程端口, saying on standard error where (never the tokens). Does nothing otherwise.
  void Start();
  // Closes the server: the pages lose their connection, no command comes any more.
  void Stop();
  bool Running() const { return server_ != nullptr; }
  // The port listened on; 0 when the server does not run.
  int Port() const;

  // The timer's state changed (a tick, a pause, a start, a stop): the pages hear of it.
  void Publish();

  // The state document (GET /api/state and every event of the pages).
  std::string StateDocument() const;
  // Carries out a command of the control page; the answer is the new state, or an error.
  remote::Response Carry(remote::Command command, const std::string& argument);

  // The tokens stored in SysSet.ini, new ones made (and stored, the file kept from other users)
  // for those missing or unusable.
  remote::LinkTokens StoredTokens();
  // The two links as the options dialog shows them, in text and as QR codes, or why there are
  // none.
  tray::ShownLinks DialogLinks();
  // New tokens for both links: the old links stop at once.
  void Renew();

 private:
  // Ends a timer that runs, as the tray's stop does after its question.
  void StopRunning();

  // Stores `token` under `key`, keeping the file from other users.
  void StoreToken(std::string_view key, const std::string& token);

  Program& program_;
  std::unique_ptr<remote::Server> server_;
};

}  // namespace app
