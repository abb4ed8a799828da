// The phone links' gate: the tokens, the routes, the refusals and the failure count.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "remote/Gate.h"
#include "remote/Tokens.h"

namespace {

using remote::Decision;
using remote::Gate;
using remote::Request;

const std::string kView = "viewviewviewviewviewAA1";
const std::string kControl = "ctrl-ctrl_ctrlctrlctrlB2";

TEST(RemoteTokensTest, NewTokensAre22UrlSafeCharactersAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string token = remote::NewToken();
    EXPECT_EQ(token.size(), 22u);
    EXPECT_TRUE(remote::IsUsableToken(token)) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(RemoteTokensTest, StoredTokensAreUsedOnlyWhenLongAndPlain) {
  EXPECT_TRUE(remote::IsUsableToken("abcdefghijklmnopqrstuv"));
  EXPECT_TRUE(remote::IsUsableToken("A-_0123456789abcdefghijklmnop"));
  EXPECT_FALSE(remote::IsUsableToken("abcdefghijklmnopqrstu"));    // 21
  EXPECT_FALSE(remote::IsUsableToken("abcdefghijklmnopqrstu="));   // padding
  EXPECT_FALSE(remote::IsUsableToken("abcdefghijklmnopqrst/+u"));  // the other alphabet
  EXPECT_FALSE(remote::IsUsableToken(""));
  EXPECT_TRUE(remote::SameToken(kView, kView));
  EXPECT_FALSE(remote::SameToken(kView.substr(0, 21), kView));
  EXPECT_FALSE(remote::SameToken(kView + "x", kView));
  EXPECT_FALSE(remote::SameToken("", ""));
}

TEST(RemoteFormTest, ValuesAreDecoded) {
  EXPECT_EQ(remote::FormValue("length=5%3A30", "length"), "5:30");
  EXPECT_EQ(remote::FormValue("a=1&minutes=-1", "minutes"), "-1");
  EXPECT_EQ(remote::FormValue("length=%40+14%3a30", "length"), "@ 14:30");
  EXPECT_EQ(remote::FormValue("length=%E5%88%B0", "length"), "\xE5\x88\xB0");
  EXPECT_EQ(remote::FormValue("lengthy=1", "length"), "");
  EXPECT_EQ(remote::FormValue("length=%4", "length"), "%4");
  EXPECT_EQ(remote::JsonError("say \"no\"\n"), R"({"error":"say \"no\"\u000a"})");
}

class RemoteGateTest : public ::testing::Test {
 protected:
  RemoteGateTest() : gate_({"lectern-pc"}) { gate_.SetTokens({kView, kControl}); }

  static Request Get(std::string target, std::string bearer = "") {
    Request request;
    request.method = "GET";
    request.target = std::move(target);
    request.host = "192.168.1.20:8765";
    request.localAddress = "192.168.1.20";
    request.peer = "192.168.1.33";
    if (!bearer.empty()) request.authorization = "Bearer " + bearer;
    return request;
  }
  static Request Post(std::string target, std::string bearer, std::string body = "") {
    Request request = Get(std::move(target), std::move(bearer));
    request.method = "POST";
    request.body = std::move(body);
    return request;
  }

  Gate gate_;
  std::int64_t now_ = 1'000'000;
};

TEST_F(RemoteGateTest, RoutesAndTheAccessEachTokenGives) {
  using Kind = Decision::Kind;
  struct Case {
    Request request;
    Kind kind;
    int status;  // for answers
  };
  const Case cases[] = {
      {Get("/v/" + kView), Kind::Answer, 200},
      {Get("/v/" + kControl), Kind::Answer, 200},
      {Get("/c/" + kControl), Kind::Answer, 200},
      {Get("/c/" + kView), Kind::Answer, 403},
      {Get("/v/" + kView + "/events"), Kind::Events, 0},
      {Get("/c/" + kControl + "/events?x=1"), Kind::Events, 0},
      {Get("/c/" + kView + "/events"), Kind::Answer, 403},
      {Get("/v/" + kView + "x"), Kind::Answer, 403},
      {Get("/v/"), Kind::Answer, 403},
      {Post("/v/" + kView, ""), Kind::Answer, 405},
      {Get("/api/state", kView), Kind::State, 0},
      {Get("/api/state", kControl), Kind::State, 0},
      {Get("/api/state"), Kind::Answer, 403},
      {Post("/api/state", kControl), Kind::Answer, 405},
      {Post("/api/pause", kControl), Kind::Command, 0},
      {Post("/api/pause", kView), Kind::Answer, 403},
      {Post("/api/pause", ""), Kind::Answer, 403},
      {Get("/api/pause", kControl), Kind::Answer, 405},
      {Post("/api/launch", kControl), Kind::Answer, 404},
      {Get("/"), Kind::Answer, 404},
      {Get("/favicon.ico"), Kind::Answer, 404},
      // The pages' script is the same for everyone and needs no token.
      {Get("/timer.js"), Kind::Answer, 200},
      {Get("/timer.js?v=2"), Kind::Answer, 200},
      {Post("/timer.js", ""), Kind::Answer, 405},
      {Get("/v/timer.js"), Kind::Answer, 403},
  };
  for (const Case& c : cases) {
    const Decision decision = gate_.Judge(c.request, now_);
    EXPECT_EQ(decision.kind, c.kind) << c.request.method << " " << c.request.target;
    if (c.kind == Kind::Answer) {
      EXPECT_EQ(decision.answer.status, c.status) << c.request.method << " " << c.request.target;
    }
  }
  // The refusals of a wrong token all read the same.
  EXPECT_EQ(gate_.Judge(Get("/c/" + kView), now_).answer.body,
            gate_.Judge(Post("/api/stop", "nonsense"), now_).answer.body);
}

TEST_F(RemoteGateTest, CommandsCarryTheirArguments) {
  Decision start = gate_.Judge(Post("/api/start", kControl, "length=5%3A30"), now_);
  EXPECT_EQ(start.command, remote::Command::Start);
  EXPECT_EQ(start.argument, "5:30");
  Decision add = gate_.Judge(Post("/api/add", kControl, "minutes=-1"), now_);
  EXPECT_EQ(add.command, remote::Command::Add);
  EXPECT_EQ(add.argument, "-1");
  for (const remote::Command command :
       {remote::Command::Start, remote::Command::CountUp, remote::Command::Pause,
        remote::Command::Resume, remote::Command::Add, remote::Command::Hide, remote::Command::Show,
        remote::Command::Stop}) {
    const std::string target = "/api/" + std::string(remote::CommandName(command));
    EXPECT_EQ(gate_.Judge(Post(target, kControl), now_).command, command) << target;
  }
}

TEST_F(RemoteGateTest, OnlyThisMachinesNamesAndPagesOfItsOwnOrigin) {
  struct Case {
    const char* host;
    const char* origin;
    bool upgrade;
    int status;  // 0: let through
  };
  const Case cases[] = {
      {"192.168.1.20:8765", "", false, 0},
      {"localhost:8765", "", false, 0},
      {"LocalHost", "", false, 0},
      {"127.0.0.1:8765", "", false, 0},
      {"[::1]:8765", "", false, 0},
      {"lectern-pc:8765", "", false, 0},
      {"192.168.1.20:8765", "http://192.168.1.20:8765", false, 0},
      {"evil.example:8765", "", false, 403},
      {"192.168.1.21:8765", "", false, 403},
      {"", "", false, 403},
      {"[::1", "", false, 403},
      {"192.168.1.20:8765", "http://evil.example", false, 403},
      {"192.168.1.20:8765", "null", false, 403},
      {"192.168.1.20:8765", "", true, 400},
      {"192.168.1.20:8765", "http://evil.example", true, 403},
  };
  for (const Case& c : cases) {
    Request request = Post("/api/pause", kControl);
    request.host = c.host;
    request.origin = c.origin;
    request.upgrade = c.upgrade;
    const Decision decision = gate_.Judge(request, now_);
    if (c.status == 0) {
      EXPECT_EQ(decision.kind, Decision::Kind::Command) << c.host << " " << c.origin;
    } else {
      EXPECT_EQ(decision.answer.status, c.status) << c.host << " " << c.origin;
    }
  }
}

TEST_F(RemoteGateTest, TooManyFailuresLockTheAddressOutForAMinute) {
  const Request wrong = Post("/api/stop", "wrong");
  const Request right = Post("/api/stop", kControl);
  Request other = right;
  other.peer = "192.168.1.34";
  for (int i = 0; i < Gate::kFailuresAllowed; ++i) {
    EXPECT_EQ(gate_.Judge(wrong, now_ + i).answer.status, 403);
  }
  // Ten failures still let the right token in; the eleventh locks the address out.
  EXPECT_EQ(gate_.Judge(right, now_ + 20).kind, Decision::Kind::Command);
  EXPECT_EQ(gate_.Judge(wrong, now_ + 30).answer.status, 403);
  EXPECT_EQ(gate_.Judge(right, now_ + 40).answer.status, 429);
  EXPECT_EQ(gate_.Judge(other, now_ + 40).kind, Decision::Kind::Command);
  EXPECT_EQ(gate_.Judge(right, now_ + 30 + Gate::kLockOutMs - 1).answer.status, 429);
  EXPECT_EQ(gate_.Judge(right, now_ + 30 + Gate::kLockOutMs).kind, Decision::Kind::Command);
}

TEST_F(RemoteGateTest, FailuresSpreadOverMoreThanAMinuteLockNothingOut) {
  const Request wrong = Post("/api/stop", "wrong");
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(gate_.Judge(wrong, now_ + i * 7'000).answer.status, 403) << i;
  }
}

TEST_F(RemoteGateTest, NewTokensShutTheOldLinksAtOnce) {
  gate_.SetTokens({"newviewnewviewnewview12", "newctrlnewctrlnewctrl34"});
  EXPECT_EQ(gate_.Judge(Get("/v/" + kView), now_).answer.status, 403);
  EXPECT_EQ(gate_.Judge(Get("/v/newviewnewviewnewview12"), now_).answer.status, 200);
  // No token stored lets nothing in, not even an empty one.
  gate_.SetTokens({});
  EXPECT_EQ(gate_.Judge(Get("/api/state", ""), now_).answer.status, 403);
  Request emptyBearer = Get("/api/state");
  emptyBearer.authorization = "Bearer ";
  EXPECT_EQ(gate_.Judge(emptyBearer, now_).answer.status, 403);
}

}  // namespace
