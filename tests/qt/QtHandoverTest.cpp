// Later starts over the Unix-domain socket: a request from this user reaches the program and its
// answer comes back; oversized ones, another user's, and those of a start that stopped waiting
// never reach it, and the listener goes on.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/LocalSocket.h"
#include "platform/qt/QtHandover.h"
#include "platform/qt/QtPlatform.h"

namespace qtplatform {
namespace {

class QtHandoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/speaker-timer-handover.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    socket_ = folder_ / "speaker-timer.socket";
    std::string why;
    ASSERT_TRUE(listener_.Listen(
        socket_,
        [this](std::string_view request) {
          heard_.emplace_back(request);
          return forms::HandoverAnswer::Taken;
        },
        why))
        << why;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the event loop until `done` holds (checked every few milliseconds), at most 10 s.
  template <typename Done>
  void RunUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // What a later start in another thread gets for `request`, while this one runs the loop.
  std::optional<forms::HandoverAnswer> HandOver(std::string request) {
    std::optional<forms::HandoverAnswer> answer;
    std::atomic<bool> done = false;
    std::thread later([&] {
      answer = HandToCopyAt(socket_, request);
      done = true;
    });
    RunUntil([&] { return done.load(); });
    later.join();
    return answer;
  }

  // A raw connection that sends `bytes` and then, with `giveUp`, closes without waiting.
  int SendRaw(const std::string& bytes, bool giveUp) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    if (giveUp) {
      close(fd);
      return -1;
    }
    return fd;
  }

  QtPlatform platform_;
  forms::PlatformInstall install_{platform_};
  std::filesystem::path folder_;
  std::filesystem::path socket_;
  LaterStartListener listener_;
  std::vector<std::string> heard_;
};

TEST_F(QtHandoverTest, ARequestOfThisUserIsHeardAndAnswered) {
  EXPECT_EQ(HandOver("speaker-timer/1\tcount-up\n"), forms::HandoverAnswer::Taken);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0], "speaker-timer/1\tcount-up\n");
  // Only its user may reach the socket at all.
  struct stat info {};
  ASSERT_EQ(stat(socket_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // And a second one after it.
  EXPECT_EQ(HandOver("speaker-timer/1\tshow\n"), forms::HandoverAnswer::Taken);
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(QtHandoverTest, AnOversizedRequestIsRefusedUnheard) {
  const std::string oversized(forms::kMaxHandoverBytes + 1, 'x');
  EXPECT_EQ(HandOver(oversized + "\n"), forms::HandoverAnswer::Refused);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(HandOver("speaker-timer/1\tshow\n"), forms::HandoverAnswer::Taken);
}

TEST_F(QtHandoverTest, ARequestWhoseSenderHasGoneIsDropped) {
  SendRaw("speaker-timer/1\tcountdown\t20\n", /*giveUp=*/true);
  SendRaw("speaker-timer/1\tcount", /*giveUp=*/true);  // cut short, too
  EXPECT_EQ(HandOver("speaker-timer/1\tshow\n"), forms::HandoverAnswer::Taken);
  // Time for the listener to deal with the two before, whatever order it took them in.
  QEventLoop settle;
  QTimer::singleShot(200, &settle, &QEventLoop::quit);
  settle.exec();
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0], "speaker-timer/1\tshow\n");
}

TEST_F(QtHandoverTest, AnotherUsersRequestIsRefusedUnheard) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  // Opened up for the test: the socket itself admits only its user.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(socket_.c_str(), 0666), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    const std::optional<std::uint8_t> answer =
        posix::Exchange(socket_, "speaker-timer/1\tcount-up\n", 5000);
    _exit(answer ? *answer : 101);
  }
  int status = 0;
  RunUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(forms::HandoverAnswer::Refused));
  EXPECT_TRUE(heard_.empty());
}

}  // namespace
}  // namespace qtplatform
