// What the phone links' server does with a request, before and apart from the network: checks
// the Host and Origin headers and the tokens, counts failed tries per address, and finds the
// route. The server (Server.h) reads and writes the bytes; the program carries out the commands.
//
// Implemented features:
//  [X] Routes: the view and control pages (GET /v/TOKEN, /c/TOKEN), their event streams
//      (GET /v/TOKEN/events, /c/TOKEN/events), the state (GET /api/state) and the commands
//      (POST /api/start, count-up, pause, resume, add, hide, show, stop) with the token as
//      "Authorization: Bearer TOKEN". The view token reads; only the control token steers.
//  [X] A wrong or missing token: 403, the same answer whatever was wrong, compared in constant
//      time; more than 10 of them in a minute from one address: 429 for everything from it for
//      a minute.
//  [X] A Host that is not this machine (its name, localhost, a loopback address or the address
//      the request came in on) is refused, against DNS rebinding; so are POSTs and WebSocket
//      upgrades from a foreign Origin.
//  [ ] WebSockets: the pages use server-sent events; an upgrade is refused.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

struct Request {
  std::string method;         // "GET", "POST", ...
  std::string target;         // the path and query as sent
  std::string host;           // the Host header; empty when there is none
  std::string origin;         // the Origin header; empty when there is none
  std::string authorization;  // the Authorization header
  std::string body;
  bool upgrade = false;      // asks to switch protocols (a WebSocket)
  std::string peer;          // the client's address
  std::string localAddress;  // this machine's address the request came in on
};

struct Response {
  int status = 200;
  std::string contentType;
  std::string body;
};

enum class Command { Start, CountUp, Pause, Resume, Add, Hide, Show, Stop };

// The tokens of the two links; an empty one lets nothing in.
struct LinkTokens {
  std::string view;
  std::string control;
};

// What to do with a request.
struct Decision {
  enum class Kind {
    Answer,  // send `answer` (a page, or a refusal)
    Events,  // answer with the event stream of the state
    State,   // answer with the state document
    Command  // carry out `command` with `argument`, then answer with the state or the error
  };
  Kind kind = Kind::Answer;
  Response answer;
  remote::Command command = Command::Stop;
  // /api/start: the length as the entry takes it ("" for the stored one); /api/add: minutes.
  std::string argument;
};

// The command's name in its address (/api/NAME).
std::string_view CommandName(Command command);

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);
// A JSON error document: {"error":"MESSAGE"}.
std::string JsonError(std::string_view message);
// An answer with a JSON document, and one with an error document.
Response JsonResponse(int status, std::string document);
Response ErrorResponse(int status, std::string_view message);

// The value of `key` in a form-encoded body ("length=5%3A30&x=1"), decoded; empty when missing.
std::string FormValue(std::string_view body, std::string_view key);

class Gate {
 public:
  static constexpr int kFailuresAllowed = 10;
  static constexpr std::int64_t kFailureWindowMs = 60'000;
  static constexpr std::int64_t kLockOutMs = 60'000;
  // How many addresses the failure count remembers; the oldest is forgotten first.
  static constexpr std::size_t kAddressesKept = 4096;

  // `hostNames`: the names this machine answers to besides "localhost" and its addresses.
  explicit Gate(std::vector<std::string> hostNames = {});

  void SetTokens(LinkTokens tokens) { tokens_ = std::move(tokens); }
  const LinkTokens& Tokens() const { return tokens_; }

  Decision Judge(const Request& request, std::int64_t nowMs);

 private:
  enum class Access { None, View, Control };

  bool HostIsThisMachine(const Request& request) const;
  Access AccessOf(std::string_view token) const;
  // A 403 for a wrong or missing token, counted against the address.
  Decision Refuse(const std::string& peer, std::int64_t nowMs);
  bool LockedOut(const std::string& peer, std::int64_t nowMs);

  std::vector<std::string> hostNames_;
  LinkTokens tokens_;
  struct Failures {
    std::deque<std::int64_t> times;  // within the last minute
    std::int64_t lockedUntil = 0;
  };
  std::map<std::string, Failures, std::less<>> failures_;
};

}  // namespace remote
