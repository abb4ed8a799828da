#include "remote/Gate.h"

#include <algorithm>
#include <utility>

#include "forms/AsciiText.h"
#include "forms/Resources.h"
#include "remote/Tokens.h"

namespace remote {
namespace {

Decision Answer(int status, std::string_view contentType, std::string body) {
  Decision decision;
  decision.answer = Response{status, std::string(contentType), std::move(body)};
  return decision;
}

Decision ErrorAnswer(int status, std::string_view message) {
  Decision decision;
  decision.answer = ErrorResponse(status, message);
  return decision;
}

// The host of a Host header, without its port and an IPv6 address's brackets.
std::string_view HostName(std::string_view header) {
  if (header.starts_with('[')) {
    const std::size_t close = header.find(']');
    return close == std::string_view::npos ? std::string_view() : header.substr(1, close - 1);
  }
  return header.substr(0, header.find(':'));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

constexpr std::pair<Command, std::string_view> kCommands[] = {
    {Command::Start, "start"},   {Command::CountUp, "count-up"}, {Command::Pause, "pause"},
    {Command::Resume, "resume"}, {Command::Add, "add"},          {Command::Hide, "hide"},
    {Command::Show, "show"},     {Command::Stop, "stop"},
};

}  // namespace

std::string_view CommandName(Command command) {
  for (const auto& [each, name] : kCommands) {
    if (each == command) return name;
  }
  return {};
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string JsonError(std::string_view message) {
  return "{\"error\":" + JsonString(message) + "}";
}

Response JsonResponse(int status, std::string document) {
  return {status, "application/json; charset=utf-8", std::move(document)};
}

Response ErrorResponse(int status, std::string_view message) {
  return JsonResponse(status, JsonError(message));
}

std::string FormValue(std::string_view body, std::string_view key) {
  while (!body.empty()) {
    const std::size_t end = std::min(body.find('&'), body.size());
    const std::string_view pair = body.substr(0, end);
    const std::size_t equals = pair.find('=');
    if (FormDecode(pair.substr(0, equals)) == key) {
      return equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1));
    }
    body.remove_prefix(std::min(end + 1, body.size()));
  }
  return {};
}

Gate::Gate(std::vector<std::string> hostNames) : hostNames_(std::move(hostNames)) {}

bool Gate::HostIsThisMachine(const Request& request) const {
  const std::string_view host = HostName(request.host);
  if (host.empty()) return false;
  if (forms::SameIgnoringAsciiCase(host, "localhost") || host == "127.0.0.1" || host == "::1")
    return true;
  if (!request.localAddress.empty() && forms::SameIgnoringAsciiCase(host, request.localAddress))
    return true;
  return std::any_of(hostNames_.begin(), hostNames_.end(), [&](const std::string& name) {
    return forms::SameIgnoringAsciiCase(host, name);
  });
}

Gate::Access Gate::AccessOf(std::string_view token) const {
  // Both comparisons always run, so the time says nothing of which token came close.
  const bool control = SameToken(token, tokens_.control);
  const bool view = SameToken(token, tokens_.view);
  return control ? Access::Control : view ? Access::View : Access::None;
}

bool Gate::LockedOut(const std::string& peer, std::int64_t nowMs) {
  const auto it = failures_.find(peer);
  return it != failures_.end() && nowMs < it->second.lockedUntil;
}

Decision Gate::Refuse(const std::string& peer, std::int64_t nowMs) {
  auto it = failures_.find(peer);
  if (it == failures_.end()) {
    // Forget the address whose last failure is oldest when the table is full.
    if (failures_.size() >= kAddressesKept) {
      failures_.erase(std::min_element(failures_.begin(), failures_.end(), [](auto& a, auto& b) {
        return a.second.times.back() < b.second.times.back();
      }));
    }
    it = failures_.emplace(peer, Failures{}).first;
  }
  Failures& failures = it->second;
  while (!failures.times.empty() && failures.times.front() <= nowMs - kFailureWindowMs) {
    failures.times.pop_front();
  }
  failures.times.push_back(nowMs);
  if (failures.times.size() > static_cast<std::size_t>(kFailuresAllowed)) {
    failures.lockedUntil = nowMs + kLockOutMs;
    failures.times.clear();
    failures.times.push_back(nowMs);
  }
  return ErrorAnswer(403, "forbidden");
}

Decision Gate::Judge(const Request& request, std::int64_t nowMs) {
  if (LockedOut(request.peer, nowMs))
    return ErrorAnswer(429, "too many failed tries: wait a minute");
  if (!HostIsThisMachine(request)) return ErrorAnswer(403, "this host name is not served");
  // Pages, scripts and WebSockets of another site may not steer the timer.
  const bool foreignOrigin = !request.origin.empty() && request.origin != "http://" + request.host;
  if (request.upgrade) {
    return foreignOrigin ? ErrorAnswer(403, "foreign origin")
                         : ErrorAnswer(400, "no WebSocket here: the pages use server-sent events");
  }
  std::string_view path = request.target;
  path = path.substr(0, path.find('?'));

  // The script both pages share: the same for everyone, it holds nothing secret.
  if (path == "/timer.js") {
    if (request.method != "GET") return ErrorAnswer(405, "method not allowed");
    const std::span<const unsigned char> script = resources::Find("timer.js");
    return Answer(200, "text/javascript; charset=utf-8", std::string(script.begin(), script.end()));
  }

  // The pages and their event streams: the token is part of the link.
  if (path.starts_with("/v/") || path.starts_with("/c/")) {
    const bool control = path[1] == 'c';
    std::string_view rest = path.substr(3);
    const bool events = rest.ends_with("/events");
    if (events) rest.remove_suffix(7);
    if (request.method != "GET") return ErrorAnswer(405, "method not allowed");
    const Access access = AccessOf(rest);
    if (access == Access::None || (control && access != Access::Control)) {
      return Refuse(request.peer, nowMs);
    }
    if (events) {
      Decision decision;
      decision.kind = Decision::Kind::Events;
      return decision;
    }
    const std::span<const unsigned char> page =
        resources::Find(control ? "control.html" : "view.html");
    return Answer(200, "text/html; charset=utf-8", std::string(page.begin(), page.end()));
  }

  if (!path.starts_with("/api/")) return ErrorAnswer(404, "not found");
  const std::string_view name = path.substr(5);
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view authorization = request.authorization;
  const Access access =
      AccessOf(authorization.starts_with(kBearer) ? authorization.substr(kBearer.size())
                                                  : std::string_view());
  if (name == "state") {
    if (request.method != "GET") return ErrorAnswer(405, "method not allowed");
    if (access == Access::None) return Refuse(request.peer, nowMs);
    Decision decision;
    decision.kind = Decision::Kind::State;
    return decision;
  }
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const auto& each) { return each.second == name; });
  if (command == std::end(kCommands)) return ErrorAnswer(404, "not found");
  if (request.method != "POST") return ErrorAnswer(405, "method not allowed");
  if (foreignOrigin) return ErrorAnswer(403, "foreign origin");
  if (access != Access::Control) return Refuse(request.peer, nowMs);
  Decision decision;
  decision.kind = Decision::Kind::Command;
  decision.command = command->first;
  if (command->first == Command::Start) decision.argument = FormValue(request.body, "length");
  if (command->first == Command::Add) decision.argument = FormValue(request.body, "minutes");
  return decision;
}

}  // namespace remote
