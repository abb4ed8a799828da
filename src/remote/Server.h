// The phone links' web server: HTTP/1.1 on a port of all this machine's addresses (IPv6 and
// IPv4), on a thread of its own, with Boost.Beast. Gate.h decides what each request gets; the
// program hands the server its state and carries out the commands on its own thread.
//
// Implemented features:
//  [X] Pages, state and commands as Gate decides; the state pushed to the pages as server-sent
//      events whenever it changes, with a keep-alive comment every 15 s.
//  [X] Limits: a request head of at most 8 KB and a body of at most 1 KB; at most 64 connections
//      for requests and 256 event streams; a connection idle for 60 s is closed, and a request
//      must arrive whole within 10 s of its first byte (slow senders are cut off); a stream that
//      cannot take an event within 10 s is closed. A chunked body's chunk line or trailer over
//      16 KB closes the connection.
//  [X] Nothing secret is logged: the server logs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "remote/Gate.h"

namespace remote {

// The address of this computer that others on its network reach it by (the one its traffic
// leaves from); "localhost" when it has no network.
std::string OutwardAddress();

class Server {
 public:
  static constexpr int kMaxConnections = 64;
  static constexpr int kMaxStreams = 256;

  // Called on the server's thread with a command the control token allows; `done` takes the
  // answer (the state document, or an error), once, on the thread that owns the server (where
  // the program carries out commands); after the server is gone it does nothing.
  using CommandHandler = std::function<void(Command command, std::string argument,
                                            std::function<void(Response)> done)>;

  // `hostNames`: the names this machine answers to besides localhost and its addresses.
  // (The computer's own name is among them without being told.)
  explicit Server(CommandHandler onCommand, std::vector<std::string> hostNames = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on `port` of every address (0: a free port) and starts the thread. Returns what went
  // wrong, or an empty text.
  std::string Start(std::uint16_t port);
  // The port listened on; 0 before Start.
  std::uint16_t Port() const;

  // The links' tokens; requests from then on are judged by them. From any thread.
  void SetTokens(LinkTokens tokens);
  // The state document as it is now. From any thread; cheap when it has not changed or no page
  // is listening.
  void Publish(std::string stateJson);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace remote
