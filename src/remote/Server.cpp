#include "remote/Server.h"

#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace remote {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr auto kIdle = 60s;
constexpr auto kRequestTime = 10s;
constexpr auto kWriteTime = 10s;
constexpr auto kKeepAlive = 15s;
constexpr auto kCommandTime = 5s;
constexpr std::size_t kHeadLimit = 8 * 1024;
constexpr std::size_t kBodyLimit = 1024;
// What a connection holds of a request not yet read whole. The parser's limits do not count a
// chunk's line nor the trailer of a chunked body, which it keeps until they end: without this
// bound a client could fill memory with one that never ends. Twice the head's limit, so an
// oversized head still gets its 431.
constexpr std::size_t kBufferLimit = 2 * kHeadLimit;

const auto kNoThrow = asio::as_tuple(asio::use_awaitable);

// An address as people write it: an IPv4 address carried in IPv6 as plain IPv4.
std::string AddressText(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  }
  return address.to_string();
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string_view Field(const http::request<http::string_body>& request, http::field field) {
  const auto it = request.find(field);
  return it == request.end() ? std::string_view() : std::string_view(it->value());
}

// `names` and this computer's name, also as its ".local" name on the local network.
std::vector<std::string> WithOwnName(std::vector<std::string> names) {
  beast::error_code error;
  const std::string own = asio::ip::host_name(error);
  if (!error && !own.empty()) {
    names.push_back(own);
    names.push_back(own + ".local");
  }
  return names;
}

}  // namespace

std::string OutwardAddress() {
  // A datagram socket "connected" to an address outside sends nothing, but takes the local
  // address the system would send from.
  asio::io_context io;
  asio::ip::udp::socket socket(io);
  beast::error_code error;
  socket.connect(asio::ip::udp::endpoint(asio::ip::make_address_v4("192.0.2.1"), 9), error);
  if (error) return "localhost";
  const asio::ip::address address = socket.local_endpoint(error).address();
  if (error || address.is_unspecified()) return "localhost";
  return address.to_string();
}

class Server::Impl {
 public:
  Impl(CommandHandler onCommand, std::vector<std::string> hostNames)
      : onCommand_(std::move(onCommand)), gate_(WithOwnName(std::move(hostNames))) {}

  ~Impl() {
    io_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string Start(std::uint16_t port) {
    beast::error_code error;
    // One socket for both: IPv6 with IPv4 carried in it; IPv4 alone where there is no IPv6.
    for (const tcp protocol : {tcp::v6(), tcp::v4()}) {
      error = {};
      acceptor_.close(error);
      acceptor_.open(protocol, error);
      if (error) continue;
      if (protocol == tcp::v6()) acceptor_.set_option(asio::ip::v6_only(false), error);
      acceptor_.set_option(asio::socket_base::reuse_address(true), error);
      acceptor_.bind(tcp::endpoint(protocol, port), error);
      if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
      if (!error) break;
    }
    if (error) return error.message();
    port_ = acceptor_.local_endpoint(error).port();
    asio::co_spawn(io_, Accept(), asio::detached);
    asio::co_spawn(io_, KeepStreamsAlive(), asio::detached);
    thread_ = std::thread([this] { io_.run(); });
    return {};
  }

  std::uint16_t Port() const { return port_; }

  void SetTokens(LinkTokens tokens) {
    asio::post(
        io_, [this, tokens = std::move(tokens)]() mutable { gate_.SetTokens(std::move(tokens)); });
  }

  void Publish(std::string stateJson) {
    {
      const std::lock_guard lock(stateMutex_);
      if (stateJson == state_) return;
      state_ = std::move(stateJson);
      ++stateVersion_;
    }
    // Without a page listening the server's thread sleeps on.
    if (streamCount_.load() > 0) asio::post(io_, [this] { WakeStreams(); });
  }

 private:
  // A page's event stream, woken by a new state or the keep-alive.
  struct Stream {
    explicit Stream(asio::any_io_executor executor) : wake(executor) {}
    asio::steady_timer wake;
    bool keepAliveDue = false;
  };

  std::pair<std::string, std::uint64_t> State() {
    const std::lock_guard lock(stateMutex_);
    return {state_, stateVersion_};
  }

  void WakeStreams() {
    for (Stream* stream : streams_) stream->wake.cancel();
  }

  asio::awaitable<void> Accept() {
    for (;;) {
      auto [error, socket] = co_await acceptor_.async_accept(kNoThrow);
      if (error == asio::error::operation_aborted) co_return;
      if (error) continue;
      // Over the limit the connection is closed at once.
      if (connections_ >= kMaxConnections) continue;
      asio::co_spawn(io_, Serve(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> KeepStreamsAlive() {
    asio::steady_timer timer(io_);
    for (;;) {
      timer.expires_after(kKeepAlive);
      auto [error] = co_await timer.async_wait(kNoThrow);
      if (error == asio::error::operation_aborted) co_return;
      for (Stream* stream : streams_) stream->keepAliveDue = true;
      WakeStreams();
    }
  }

  asio::awaitable<void> Serve(tcp::socket socket) {
    ++connections_;
    struct Count {
      int& count;
      ~Count() { --count; }
    } count{connections_};
    beast::error_code error;
    const tcp::endpoint local = socket.local_endpoint(error);
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) co_return;
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer(kBufferLimit);
    for (;;) {
      // Idle until the next request begins, then it must arrive whole in a short time.
      if (buffer.size() == 0) {
        stream.expires_after(kIdle);
        auto [readError, n] = co_await stream.async_read_some(buffer.prepare(1024), kNoThrow);
        if (readError) co_return;
        buffer.commit(n);
      }
      stream.expires_after(kRequestTime);
      http::request_parser<http::string_body> parser;
      parser.header_limit(kHeadLimit);
      parser.body_limit(kBodyLimit);
      auto [readError, n] = co_await http::async_read(stream, buffer, parser, kNoThrow);
      // (Every argument of a co_await below is a named object: GCC 12 can destroy a temporary
      // there twice.)
      if (readError == http::error::header_limit || readError == http::error::body_limit) {
        const bool head = readError == http::error::header_limit;
        const Response tooLarge = ErrorResponse(
            head ? 431 : 413, head ? "request head too large" : "request body too large");
        co_await Send(stream, tooLarge, 11, false);
        co_return;
      }
      if (readError) co_return;
      http::request<http::string_body> message = parser.release();
      Request request;
      request.method = std::string(message.method_string());
      request.target = std::string(message.target());
      request.host = Field(message, http::field::host);
      request.origin = Field(message, http::field::origin);
      request.authorization = Field(message, http::field::authorization);
      request.upgrade = message.find(http::field::upgrade) != message.end();
      request.body = std::move(message.body());
      request.peer = AddressText(remote.address());
      request.localAddress = AddressText(local.address());
      const Decision decision = gate_.Judge(request, NowMs());
      const bool keepAlive = message.keep_alive();
      const unsigned version = message.version();
      if (decision.kind == Decision::Kind::Events) {
        --connections_;
        co_await StreamEvents(stream);
        ++connections_;
        co_return;
      }
      Response answer;
      if (decision.kind == Decision::Kind::Answer) {
        answer = decision.answer;
      } else if (decision.kind == Decision::Kind::State) {
        answer = JsonResponse(200, State().first);
      } else {
        answer = co_await Carry(decision.command, decision.argument);
      }
      const bool sent = co_await Send(stream, answer, version, keepAlive);
      if (!sent || !keepAlive) co_return;
    }
  }

  // Writes `response`; false when the connection is lost.
  asio::awaitable<bool> Send(beast::tcp_stream& stream, const Response& response, unsigned version,
                             bool keepAlive) {
    http::response<http::string_body> message{static_cast<http::status>(response.status), version};
    message.set(http::field::content_type, response.contentType);
    message.set(http::field::cache_control, "no-store");
    message.set("X-Content-Type-Options", "nosniff");
    message.keep_alive(keepAlive);
    message.body() = response.body;
    message.prepare_payload();
    stream.expires_after(kWriteTime);
    auto [error, n] = co_await http::async_write(stream, message, kNoThrow);
    co_return !error;
  }

  // Hands the command to the program and waits for its answer.
  asio::awaitable<Response> Carry(Command command, const std::string& argument) {
    struct Waiting {
      explicit Waiting(asio::any_io_executor executor) : answered(executor) {}
      asio::steady_timer answered;
      Response response = ErrorResponse(503, "the program did not answer");
    };
    auto waiting = std::make_shared<Waiting>(io_.get_executor());
    waiting->answered.expires_after(kCommandTime);
    // The answer may come after the server is gone (the program ends): then it goes nowhere.
    onCommand_(command, argument,
               [this, alive = std::weak_ptr<int>(alive_), waiting](Response response) {
                 if (alive.expired()) return;
                 asio::post(io_, [waiting, response = std::move(response)]() mutable {
                   waiting->response = std::move(response);
                   waiting->answered.cancel();
                 });
               });
    co_await waiting->answered.async_wait(kNoThrow);
    co_return waiting->response;
  }

  asio::awaitable<void> StreamEvents(beast::tcp_stream& stream) {
    if (static_cast<int>(streams_.size()) >= kMaxStreams) co_return;
    Stream me(io_.get_executor());
    streams_.insert(&me);
    ++streamCount_;
    struct Leave {
      Impl& server;
      Stream& stream;
      ~Leave() {
        server.streams_.erase(&stream);
        --server.streamCount_;
      }
    } leave{*this, me};
    std::string out =
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
        "X-Accel-Buffering: no\r\nConnection: close\r\n\r\nretry: 2000\n\n";
    std::uint64_t sent = 0;
    for (;;) {
      auto [state, version] = State();
      if (version != sent) {
        out += "data: " + state + "\n\n";
        sent = version;
      } else if (me.keepAliveDue) {
        out += ":\n\n";
      }
      me.keepAliveDue = false;
      if (!out.empty()) {
        stream.expires_after(kWriteTime);
        auto [error, n] = co_await asio::async_write(stream, asio::buffer(out), kNoThrow);
        if (error) co_return;
        out.clear();
        continue;
      }
      stream.expires_never();
      me.wake.expires_at(asio::steady_timer::time_point::max());
      auto [error] = co_await me.wake.async_wait(kNoThrow);
      if (error != asio::error::operation_aborted) co_return;
      if (io_.stopped()) co_return;
    }
  }

  CommandHandler onCommand_;
  // Lives as long as the server: the answers to commands check it (see Carry).
  std::shared_ptr<int> alive_ = std::make_shared<int>();
  Gate gate_;
  std::mutex stateMutex_;
  std::string state_ = "{}";
  std::uint64_t stateVersion_ = 1;
  std::atomic<int> streamCount_ = 0;
  std::set<Stream*> streams_;
  int connections_ = 0;
  std::uint16_t port_ = 0;
  // Destroyed before what its pending work refers to, after the acceptor and the thread.
  asio::io_context io_{1};
  tcp::acceptor acceptor_{io_};
  std::thread thread_;
};

Server::Server(CommandHandler onCommand, std::vector<std::string> hostNames)
    : impl_(std::make_unique<Impl>(std::move(onCommand), std::move(hostNames))) {}

Server::~Server() = default;

std::string Server::Start(std::uint16_t port) {
  return impl_->Start(port);
}

std::uint16_t Server::Port() const {
  return impl_->Port();
}

void Server::SetTokens(LinkTokens tokens) {
  impl_->SetTokens(std::move(tokens));
}

void Server::Publish(std::string stateJson) {
  impl_->Publish(std::move(stateJson));
}

}  // namespace remote
