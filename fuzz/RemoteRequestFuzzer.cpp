// Any bytes as what a client sends on one connection to the phone links' server, read as the
// server reads them: Boost.Beast's request parser with the server's limits (a head of 8 KB, a
// body of 1 KB), one request after another while the client keeps the connection alive. Each
// request that comes out whole goes to the gate, as the server fills it in, with fixed tokens and
// a fixed clock, and each answer is written as the server writes it and read back. Checks:
//   - a body that comes out whole is at most 1 KB;
//   - nothing gets past the gate without its token: a page or an event stream only with a token
//     in its path that opens it, the state only with either token as the bearer, a command only
//     with the control token as the bearer, by POST, from no foreign page; a command's argument
//     is the form value of the body;
//   - a Host that is not this machine gets a refusal and nothing else, and this machine's own
//     names are never refused as a host;
//   - the eleventh refusal for a token locks the address out: everything after it is 429;
//   - every answer is a known status with a JSON error (or a page), and reads back as written.
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "forms/Resources.h"
#include "remote/Gate.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using fuzz::Printable;

// The server's limits and what the test gives the gate.
constexpr std::size_t kHeadLimit = 8 * 1024;
constexpr std::size_t kBodyLimit = 1024;
constexpr std::int64_t kNowMs = 86'400'000;
const std::string kView = "viewTokenForTheFuzzTarget0";
const std::string kControl = "controlTokenForTheFuzzTarget";
const std::string kPeer = "192.168.1.31";
const std::string kLocalAddress = "192.168.1.20";
// How many requests of one input are read at most (each takes a few dozen bytes at least).
constexpr int kMaxRequests = 200;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// This machine's names and addresses for the gate: its own name is given to it, and each request
// comes in on kLocalAddress.
const std::string kNames[] = {"localhost", "127.0.0.1", "[::1]", kLocalAddress, "lectern-pc"};

// Whether `host` names this machine: one of its names, alone or followed by anything after a
// colon (a port); after the brackets of the IPv6 loopback, anything.
bool NamesThisMachine(std::string_view host) {
  const std::string lower = Lower(host);
  if (lower.starts_with("[::1]")) return true;
  for (const std::string& name : kNames) {
    if (lower == name || lower.starts_with(name + ":")) return true;
  }
  return false;
}

// Exactly one of this machine's names, with the port or none.
bool IsPlainOwnHost(std::string_view host) {
  const std::string lower = Lower(host);
  for (const std::string& name : kNames) {
    if (lower == name || lower == name + ":8765") return true;
  }
  return false;
}

std::string_view PathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

// What the server makes of a request read whole (Server.cpp does the same).
remote::Request ToRequest(http::request<http::string_body>& message) {
  const auto field = [&](http::field name) {
    const auto it = message.find(name);
    return it == message.end() ? std::string() : std::string(it->value());
  };
  remote::Request request;
  request.method = std::string(message.method_string());
  request.target = std::string(message.target());
  request.host = field(http::field::host);
  request.origin = field(http::field::origin);
  request.authorization = field(http::field::authorization);
  request.upgrade = message.find(http::field::upgrade) != message.end();
  request.body = message.body();
  request.peer = kPeer;
  request.localAddress = kLocalAddress;
  return request;
}

std::string PageOf(std::string_view name) {
  const auto bytes = resources::Find(name);
  return std::string(bytes.begin(), bytes.end());
}

// The answer as the server writes it, read back by a client's parser: its status and body.
void CheckWrittenAnswer(const remote::Response& answer, unsigned version, bool keepAlive,
                        const std::string& what) {
  http::response<http::string_body> message{static_cast<http::status>(answer.status), version};
  message.set(http::field::content_type, answer.contentType);
  message.set(http::field::cache_control, "no-store");
  message.keep_alive(keepAlive);
  message.body() = answer.body;
  message.prepare_payload();
  std::ostringstream written;
  written << message;
  const std::string bytes = written.str();

  http::response_parser<http::string_body> parser;
  parser.eager(true);
  parser.body_limit(1 << 20);
  beast::error_code error;
  const std::size_t used = parser.put(asio::buffer(bytes), error);
  FUZZ_CHECK(!error && parser.is_done() && used == bytes.size(), "the answer reads back whole",
             what + "\nanswer " + Printable(bytes));
  const auto& read = parser.get();
  FUZZ_CHECK(read.result_int() == static_cast<unsigned>(answer.status) &&
                 read.body() == answer.body &&
                 read[http::field::content_type] == answer.contentType,
             "the answer reads back as written", what + "\nanswer " + Printable(bytes));
}

// Checks one decision of the gate against what the request carried.
void CheckDecision(const remote::Request& request, const remote::Decision& decision, bool lockedOut,
                   const std::string& what) {
  using Kind = remote::Decision::Kind;
  const std::string_view path = PathOf(request.target);
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  const std::string& bearer = request.authorization;
  const bool anyBearer = bearer == "Bearer " + kView || bearer == "Bearer " + kControl;
  const bool ownOrigin = request.origin.empty() || request.origin == "http://" + request.host;

  if (decision.kind != Kind::Answer || decision.answer.status < 400) {
    FUZZ_CHECK(!lockedOut, "nothing but 429 once the address is locked out", what);
    FUZZ_CHECK(NamesThisMachine(request.host), "only this machine's names are served", what);
    FUZZ_CHECK(!request.upgrade, "an upgrade is always refused", what);
  }
  switch (decision.kind) {
    case Kind::Events:
      FUZZ_CHECK(
          get && (path == "/v/" + kView + "/events" || path == "/v/" + kControl + "/events" ||
                  path == "/c/" + kControl + "/events"),
          "an event stream only with a token that opens it", what);
      return;
    case Kind::State:
      FUZZ_CHECK(get && path == "/api/state" && anyBearer, "the state only with a token", what);
      return;
    case Kind::Command: {
      FUZZ_CHECK(post && path == "/api/" + std::string(remote::CommandName(decision.command)) &&
                     bearer == "Bearer " + kControl && ownOrigin,
                 "a command only with the control token, by POST, from no foreign page", what);
      const std::string expected =
          decision.command == remote::Command::Start ? remote::FormValue(request.body, "length")
          : decision.command == remote::Command::Add ? remote::FormValue(request.body, "minutes")
                                                     : std::string();
      FUZZ_CHECK(decision.argument == expected, "a command's argument is the body's form value",
                 what + "\nargument " + Printable(decision.argument));
      return;
    }
    case Kind::Answer:
      break;
  }

  const remote::Response& answer = decision.answer;
  const std::string detail =
      what + "\nanswer " + std::to_string(answer.status) + " " + Printable(answer.body);
  if (answer.status == 200 && get && path == "/timer.js") {
    FUZZ_CHECK(
        answer.body == PageOf("timer.js") && answer.contentType == "text/javascript; charset=utf-8",
        "the pages' script", detail);
    return;
  }
  if (answer.status == 200) {
    const bool view = get && (path == "/v/" + kView || path == "/v/" + kControl);
    const bool control = get && path == "/c/" + kControl;
    FUZZ_CHECK(view || control, "a page only with a token that opens it", detail);
    FUZZ_CHECK(answer.body == PageOf(view ? "view.html" : "control.html") &&
                   answer.contentType == "text/html; charset=utf-8",
               "the page asked for", detail);
    return;
  }
  FUZZ_CHECK(answer.status == 400 || answer.status == 403 || answer.status == 404 ||
                 answer.status == 405 || answer.status == 429,
             "a refusal has a known status", detail);
  FUZZ_CHECK(answer.contentType == "application/json; charset=utf-8" &&
                 answer.body.starts_with("{\"error\":\"") && answer.body.ends_with("\"}"),
             "a refusal is a JSON error", detail);
  FUZZ_CHECK((answer.status == 429) == lockedOut, "429 exactly when the address is locked out",
             detail);
  if (!lockedOut && IsPlainOwnHost(request.host)) {
    FUZZ_CHECK(answer.body != remote::JsonError("this host name is not served"),
               "this machine's own names are never refused as a host", detail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  remote::Gate gate({"lectern-pc"});
  gate.SetTokens({kView, kControl});
  int tokenRefusals = 0;
  const std::string forbidden = remote::JsonError("forbidden");

  std::string_view rest = input;
  for (int index = 0; index < kMaxRequests && !rest.empty(); ++index) {
    // A new parser for each request, as the server makes; eager as http::async_read makes it.
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeadLimit);
    parser.body_limit(kBodyLimit);
    parser.eager(true);
    beast::error_code error;
    std::size_t used = 0;
    for (;;) {
      const std::size_t n = parser.put(asio::buffer(rest.data() + used, rest.size() - used), error);
      used += n;
      if (parser.is_done() || (error && error != http::error::need_more)) break;
      // It needs more than there is (it may have stopped, without an error, after the head).
      if (n == 0 || used == rest.size()) {
        // Nothing more comes: the client has closed its side.
        error = {};
        if (parser.got_some()) {
          parser.put_eof(error);
        } else {
          error = http::error::end_of_stream;
        }
        break;
      }
    }
    const std::string what = "request " + std::to_string(index) + " of input " + Printable(input);
    if (error) return 0;  // the server answers 431 or 413, or closes the connection
    FUZZ_CHECK(parser.is_done(), "a read without error gives a whole request", what);
    rest.remove_prefix(used);

    http::request<http::string_body> message = parser.release();
    FUZZ_CHECK(message.body().size() <= kBodyLimit, "a body is at most 1 KB", what);
    const remote::Request request = ToRequest(message);
    const bool lockedOut = tokenRefusals > remote::Gate::kFailuresAllowed;
    const remote::Decision decision = gate.Judge(request, kNowMs);
    CheckDecision(request, decision, lockedOut, what);
    if (decision.kind == remote::Decision::Kind::Answer) {
      if (decision.answer.status == 403 && decision.answer.body == forbidden) ++tokenRefusals;
      CheckWrittenAnswer(decision.answer, message.version(), message.keep_alive(), what);
    }
    // The server reads on only while the client keeps the connection, and not after a stream.
    if (!message.keep_alive() || decision.kind == remote::Decision::Kind::Events) return 0;
  }
  return 0;
}
