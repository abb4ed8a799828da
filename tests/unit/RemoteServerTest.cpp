// The phone links' server over loopback: state, event stream, commands handed to the program,
// and the limits on what a client may send.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "remote/Server.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

const std::string kView = "viewviewviewviewviewAA1";
const std::string kControl = "ctrl-ctrl_ctrlctrlctrlB2";

class RemoteServerTest : public ::testing::Test {
 protected:
  RemoteServerTest()
      : server_(
            [this](remote::Command command, std::string argument,
                   std::function<void(remote::Response)> done) {
              commands_.push_back(std::string(remote::CommandName(command)) + " " + argument);
              done({200, "application/json", R"({"done":true})"});
            },
            {}) {
    server_.SetTokens({kView, kControl});
    server_.Publish(R"({"text":"05:00"})");
    const std::string error = server_.Start(0);
    EXPECT_EQ(error, "");
  }

  tcp::socket Connect() {
    tcp::socket socket(io_);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server_.Port()));
    return socket;
  }

  // Sends `request` and reads until the server closes the connection.
  std::string Exchange(const std::string& request) {
    tcp::socket socket = Connect();
    asio::write(socket, asio::buffer(request));
    std::string answer;
    boost::system::error_code error;
    asio::read(socket, asio::dynamic_buffer(answer), error);
    return answer;
  }

  static std::string Head(const std::string& method, const std::string& target,
                          const std::string& bearer = "", const std::string& body = "") {
    std::string head =
        method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n";
    if (!bearer.empty()) head += "Authorization: Bearer " + bearer + "\r\n";
    if (!body.empty()) {
      head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n";
    }
    return head + "\r\n" + body;
  }

  static std::string Status(const std::string& answer) { return answer.substr(9, 3); }
  static std::string Body(const std::string& answer) {
    return answer.substr(answer.find("\r\n\r\n") + 4);
  }

  asio::io_context io_;
  std::vector<std::string> commands_;  // written on the server's thread, read after an answer
  remote::Server server_;
};

TEST_F(RemoteServerTest, AnswersTheStateAsLastPublished) {
  std::string answer = Exchange(Head("GET", "/api/state", kView));
  EXPECT_EQ(Status(answer), "200");
  EXPECT_EQ(Body(answer), R"({"text":"05:00"})");
  server_.Publish(R"({"text":"04:59"})");
  EXPECT_EQ(Body(Exchange(Head("GET", "/api/state", kControl))), R"({"text":"04:59"})");
  EXPECT_EQ(Status(Exchange(Head("GET", "/api/state", "wrong-token-wrong-token"))), "403");
}

TEST_F(RemoteServerTest, CommandsReachTheProgramAndItsAnswerTheClient) {
  const std::string answer = Exchange(Head("POST", "/api/start", kControl, "length=5%3A30"));
  EXPECT_EQ(Status(answer), "200");
  EXPECT_EQ(Body(answer), R"({"done":true})");
  EXPECT_EQ(Status(Exchange(Head("POST", "/api/pause", kView))), "403");
  EXPECT_EQ(commands_, (std::vector<std::string>{"start 5:30"}));
}

TEST_F(RemoteServerTest, TheEventStreamSendsEachNewState) {
  tcp::socket socket = Connect();
  asio::write(socket, asio::buffer(Head("GET", "/v/" + kView + "/events")));
  std::string received;
  asio::read_until(socket, asio::dynamic_buffer(received), "data: {\"text\":\"05:00\"}\n\n");
  EXPECT_NE(received.find("Content-Type: text/event-stream"), std::string::npos);
  server_.Publish(R"({"text":"04:59"})");
  server_.Publish(R"({"text":"04:59"})");  // no change, no event
  server_.Publish(R"({"text":"04:58"})");
  asio::read_until(socket, asio::dynamic_buffer(received), "04:58\"}\n\n");
  EXPECT_EQ(received.find("data: {\"text\":\"04:59\"}\n\ndata: {\"text\":\"04:59\"}"),
            std::string::npos);
}

TEST_F(RemoteServerTest, OversizedRequestsAreRefused) {
  const std::string bigHead =
      "GET /api/state HTTP/1.1\r\nHost: localhost\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n";
  EXPECT_EQ(Status(Exchange(bigHead)), "431");
  EXPECT_EQ(
      Status(Exchange(Head("POST", "/api/start", kControl, "length=" + std::string(1100, '1')))),
      "413");
  EXPECT_TRUE(commands_.empty());
  // The server goes on answering.
  EXPECT_EQ(Status(Exchange(Head("GET", "/api/state", kView))), "200");
}

TEST_F(RemoteServerTest, AChunkLineOrTrailerThatNeverEndsIsCutOff) {
  // The parser's limits count neither; a server that kept reading would hold all of it.
  const std::pair<std::string, std::string> cases[] = {{"chunk line", "1;ext="},
                                                       {"trailer", "0\r\nX-Trailer: "}};
  for (const auto& [what, start] : cases) {
    tcp::socket socket = Connect();
    asio::write(socket, asio::buffer("POST /api/start HTTP/1.1\r\nHost: localhost\r\n"
                                     "Authorization: Bearer " +
                                     kControl + "\r\nTransfer-Encoding: chunked\r\n\r\n" + start));
    const std::string filler(64 * 1024, 'e');
    boost::system::error_code error;
    std::size_t sent = 0;
    while (!error && sent < 64 * 1024 * 1024) {
      sent += asio::write(socket, asio::buffer(filler), error);
    }
    EXPECT_TRUE(error) << "the server took all " << sent << " bytes of a " << what;
  }
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(Status(Exchange(Head("GET", "/api/state", kView))), "200");
}

TEST_F(RemoteServerTest, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  std::vector<tcp::socket> open;
  for (int i = 0; i < remote::Server::kMaxConnections; ++i) open.push_back(Connect());
  // Once the server has taken them all in, the next one is closed unanswered.
  std::string answer = "not yet";
  for (int tries = 0; tries < 200 && !answer.empty(); ++tries) {
    answer = Exchange(Head("GET", "/api/state", kView));
  }
  EXPECT_EQ(answer, "");
  open.pop_back();
  open.pop_back();
  // With a place free again, requests are answered.
  std::string later;
  for (int tries = 0; tries < 200 && later.empty(); ++tries) {
    later = Exchange(Head("GET", "/api/state", kView));
  }
  EXPECT_EQ(Status(later), "200");
}

}  // namespace
