// What the program is asked to do by its command line: start as usual, start a timer at once
// (from a launcher or a script), or print its usage or version and end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class StartAction {
  ShowSetup,     // no argument: the setup window, as always
  Countdown,     // LENGTH: a countdown of that length, as if typed and started
  Adjust,        // +LENGTH or -LENGTH: the running timer gains or loses that much
  CountUp,       // --count-up: the stopwatch
  PrintUsage,    // --help
  PrintVersion,  // --version
  Refuse,        // anything else: one line on standard error, exit status 2
};

struct StartRequest {
  StartAction action = StartAction::ShowSetup;
  // Countdown: the length exactly as given, stored as the setup window stores a typed one.
  std::string length;
  // Adjust: seconds to add to the running timer, negative to take away; never zero.
  int adjustSeconds = 0;
  // Refuse: what is wrong, in one line.
  std::string problem;
};

// What the program says before it runs (its refusals, --help) speaks the system's language,
// `systemLanguage` as Platform::SystemLanguage gives it: the settings' choice of language is read
// once the program runs and finds its settings file. Each backend's entry point calls it first.
void SpeakSystemLanguage(std::string_view systemLanguage);

// The program's own arguments, without the program name and without the toolkit's options.
StartRequest ParseArguments(const std::vector<std::string>& arguments);

std::string UsageText();
std::string_view VersionText();

// What a start that ends at once prints, where, and the exit status it ends with.
struct StartReply {
  enum class Stream { Output, Error };
  std::string text;
  Stream stream = Stream::Output;
  int exitStatus = 0;
};

// The reply of a start that prints and ends without showing a window (--help, --version, a
// refused command line); none when the program is to run. Each backend's entry point says it
// on its own standard streams.
std::optional<StartReply> ReplyWithoutRunning(const StartRequest& request);

// The exit status of a refused command line.
constexpr int kBadArgumentsStatus = 2;
// What a later start that adjusts the timer says, and its exit status, when no timer runs.
std::string NothingRunningLine();
constexpr int kNothingRunningStatus = 1;

}  // namespace app
