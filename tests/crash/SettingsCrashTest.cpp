// Crash safety of the settings file: a writer process is killed with SIGKILL at a random moment
// while it writes, many times over, and each time the file must afterwards be exactly the old or
// the new complete file: never empty, cut short or a mix of the two.
//
//   settings_crash_test [rounds=200] [seed]
//
// In each round a child process writes the talk length again and again (versions 1, 2, 3, ...
// through the program's own WriteIniAt) and reports each finished write through a pipe; the
// parent kills it. If the child reported version n last, the file must be version n or n + 1
// (killed after the rename but before its report). The rounds are split between a settings file
// of 1 MB and a small one, and between two ways of choosing the moment: a random delay after the
// start (most kills then land while the file is read and the new text is made), and a random
// delay of at most a few milliseconds after the temporary file appears (so the kill lands while
// the new content is written, flushed and renamed). Prints a summary and exits non-zero on any
// failure.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "settings/Gbk.h"
#include "settings/PrivateProfile.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kFileName = "SysSet.ini";
constexpr std::string_view kSection = "配置";
constexpr std::string_view kKey = "默认时间";

std::string Gbk(std::string_view utf8) {
  const std::optional<std::string> gbk = settings::Utf8ToGbk(utf8);
  if (!gbk) std::abort();
  return *gbk;
}

// A settings file of at least `size` bytes: comment lines and other sections around ours.
std::string BaseFile(std::size_t size) {
  std::string file = Gbk("; 演讲计时器的设置\r\n");
  int section = 0;
  while (file.size() < size / 2) {
    file += "[other" + std::to_string(section++) + "]\r\nkey=" + std::string(80, 'a') + "\r\n";
  }
  file += Gbk("[配置]\r\n颜色=255\r\n默认时间=10\r\n");
  while (file.size() < size) {
    file += "[more" + std::to_string(section++) + "]\r\nkey=" + std::string(80, 'b') + "\r\n";
  }
  return file;
}

// The value of version n; its length changes with n, so a file cut short cannot pass for another
// version.
std::string Value(long version) {
  return std::to_string(version) + std::string(static_cast<std::size_t>(version % 17), '.');
}

std::string Content(const std::string& base, long version) {
  if (version == 0) return base;
  return settings::WriteProfileString(base, kSection, kKey, Value(version)).value();
}

// Writes versions 1, 2, ... until killed; reports each finished one as 8 bytes on `report`.
[[noreturn]] void Writer(const fs::path& folder, int report) {
  for (long version = 1;; ++version) {
    if (!settings::WriteIniAt(folder, kSection, kKey, Value(version), kFileName)) _exit(3);
    if (write(report, &version, sizeof version) != sizeof version) _exit(4);
  }
}

bool IsTemporaryFile(const fs::path& path) {
  return path.filename().string().starts_with("." + std::string(kFileName) + ".tmp-");
}

int TemporaryFiles(const fs::path& folder) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    count += IsTemporaryFile(entry.path());
  }
  return count;
}

struct Tally {
  int rounds = 0;
  int old = 0;       // the last reported version
  int newer = 0;     // the version in progress, renamed but not yet reported
  int midWrite = 0;  // a temporary file was left: the kill came between its creation and the rename
  int failures = 0;
  long writes = 0;     // finished writes in all rounds
  double writeMs = 0;  // duration of one write, measured before the rounds
};

// Waits until a temporary file is created in the folder `watch` (an inotify descriptor) looks at;
// false after two seconds without one.
bool WaitForTemporaryFile(int watch) {
  alignas(inotify_event) char buffer[4096];
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < deadline) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    const ssize_t length = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && IsTemporaryFile(event->name)) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

enum class KillMoment { kAfterStart, kAfterTemporaryFile };

// Runs one round; returns false when the file was neither the old nor the new complete file.
bool Round(const fs::path& folder, const std::string& base, KillMoment moment,
           std::chrono::microseconds delay, Tally& tally) {
  if (!settings::ReplaceFileAtomically(folder / kFileName, base)) return false;
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) return false;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(pipeEnds[0]);
    Writer(folder, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  if (moment == KillMoment::kAfterTemporaryFile) WaitForTemporaryFile(watch);
  close(watch);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);

  long reported = 0;
  for (long version; read(pipeEnds[0], &version, sizeof version) == sizeof version;) {
    reported = version;
  }
  close(pipeEnds[0]);
  tally.writes += reported;
  ++tally.rounds;

  tally.midWrite += TemporaryFiles(folder) > 0;

  const bool killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  const std::optional<std::string> file = settings::ReadWholeFile(folder / kFileName);
  bool ok = true;
  if (killedBySignal && file == Content(base, reported)) {
    ++tally.old;
  } else if (killedBySignal && file == Content(base, reported + 1)) {
    ++tally.newer;
  } else {
    ok = false;
    std::fprintf(stderr,
                 "round %d: after version %ld the file is neither it nor the next (%s, %zu "
                 "bytes, writer %s)\n",
                 tally.rounds, reported, file ? "present" : "missing", file ? file->size() : 0,
                 killedBySignal ? "killed" : "ended by itself");
  }
  // The next write clears away what the killed writer left.
  if (!settings::WriteIniAt(folder, kSection, kKey, "0", kFileName) || TemporaryFiles(folder) > 0) {
    ok = false;
    std::fprintf(stderr, "round %d: the next write left a temporary file\n", tally.rounds);
  }
  tally.failures += !ok;
  return ok;
}

double MeasureWriteMs(const fs::path& folder, const std::string& base) {
  settings::ReplaceFileAtomically(folder / kFileName, base);
  constexpr int kWrites = 5;
  const auto start = Clock::now();
  for (int i = 1; i <= kWrites; ++i) {
    settings::WriteIniAt(folder, kSection, kKey, Value(i), kFileName);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kWrites;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20240607u;
  std::mt19937 random(seed);

  const fs::path folder =
      fs::temp_directory_path() / ("settings-crash-test-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);

  struct Mode {
    const char* name;
    std::size_t size;
    KillMoment moment;
    Tally tally;
  };
  Mode modes[] = {
      {"1 MB file, killed at random", 1 << 20, KillMoment::kAfterStart, {}},
      {"1 MB file, killed while writing", 1 << 20, KillMoment::kAfterTemporaryFile, {}},
      {"small file, killed at random", 0, KillMoment::kAfterStart, {}},
      {"small file, killed while writing", 0, KillMoment::kAfterTemporaryFile, {}},
  };
  bool ok = true;
  for (Mode& mode : modes) {
    const std::string base = BaseFile(mode.size);
    mode.tally.writeMs = MeasureWriteMs(folder, base);
    // At random: anywhere within the first few writes, the start of the child included. While
    // writing: within the few milliseconds that writing, flushing and renaming take here.
    const double spanMs = mode.moment == KillMoment::kAfterStart ? mode.tally.writeMs * 3 + 5 : 3.0;
    std::uniform_int_distribution<long> delay(0, static_cast<long>(spanMs * 1000));
    for (int i = 0; i < rounds / 4; ++i) {
      ok = Round(folder, base, mode.moment, std::chrono::microseconds(delay(random)), mode.tally) &&
           ok;
    }
  }
  fs::remove_all(folder);

  for (const Mode& mode : modes) {
    const Tally& t = mode.tally;
    std::printf(
        "%s: %d kills, one write %.2f ms; file was the old version %d times, the new one %d "
        "times; %d kills came in the middle of a write (temporary file left); %ld writes "
        "finished; %d failures\n",
        mode.name, t.rounds, t.writeMs, t.old, t.newer, t.midWrite, t.writes, t.failures);
  }
  std::printf("%s\n", ok ? "every kill left the old or the new complete file"
                         : "FAILED: a kill left a broken settings file");
  return ok ? 0 : 1;
}
