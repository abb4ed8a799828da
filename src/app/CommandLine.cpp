#include "app/CommandLine.h"

#include <utility>

#include "forms/Translation.h"
#include "timer/TalkLength.h"

namespace app {
namespace {

StartRequest Asking(StartAction action, std::string length = "") {
  return {.action = action, .length = std::move(length), .adjustSeconds = 0, .problem = ""};
}

StartRequest Refused(std::string problem) {
  return {.action = StartAction::Refuse,
          .length = "",
          .adjustSeconds = 0,
          .problem = std::move(problem)};
}

}  // namespace

void SpeakSystemLanguage(std::string_view systemLanguage) {
  forms::UseLanguage(forms::ChooseLanguage("", systemLanguage, forms::AvailableLanguages()));
}

StartRequest ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  if (arguments.size() > 1) {
    return Refused(
        forms::Tr("只能给出一个参数(演讲时间、+/-时间、--count-up、--help 或 --version)"));
  }
  const std::string& argument = arguments.front();
  if (argument == "--help") return Asking(StartAction::PrintUsage);
  if (argument == "--version") return Asking(StartAction::PrintVersion);
  if (argument == "--count-up") return Asking(StartAction::CountUp);
  // A sign makes a length an adjustment of the running timer: "+1" is a minute more.
  if (const std::optional<int> seconds = timer::ReadAdjustment(argument)) {
    return {.action = StartAction::Adjust, .length = "", .adjustSeconds = *seconds, .problem = ""};
  }
  if (timer::ReadTalkLength(argument)) return Asking(StartAction::Countdown, argument);
  if (argument.starts_with("-") && !argument.starts_with("--")) {
    return Refused(forms::Tr("\"{1}\" 不是可减去的时间(例如 -1 或 -0:30)", {argument}));
  }
  if (argument.starts_with("-")) {
    return Refused(forms::Tr("未知的选项 \"{1}\",请用 --help 查看用法", {argument}));
  }
  return Refused(
      forms::Tr("\"{1}\" 不是演讲时间(例如 20、5:30、90s、1h30m 或 @14:30)", {argument}));
}

std::string UsageText() {
  return forms::Tr(
      "用法: speaker-timer [时间 | +时间 | -时间 | --count-up | --help | --version]\n"
      "\n"
      "  时间          立即开始这么长的倒计时: 20(分钟)、5:30、1:05:00、90s、5分钟、\n"
      "                1h30m、1小时30分;或倒计时到某一时刻: @14:30、到14:30、\n"
      "                until 2:30pm、14:30前\n"
      "  +时间, -时间  给正在运行的计时加上或减去这些时间,例如 +1(一分钟)、+0:30、-1;\n"
      "                没有正在运行的计时时退出,状态为 1\n"
      "  --count-up    立即开始正计时\n"
      "  --help        显示本说明\n"
      "  --version     显示版本\n"
      "\n"
      "不带参数时显示设置窗口。\n");
}

std::optional<StartReply> ReplyWithoutRunning(const StartRequest& request) {
  switch (request.action) {
    case StartAction::PrintUsage:
      return StartReply{std::string(UsageText()), StartReply::Stream::Output, 0};
    case StartAction::PrintVersion:
      return StartReply{std::string(VersionText()), StartReply::Stream::Output, 0};
    case StartAction::Refuse:
      return StartReply{"speaker-timer: " + request.problem + "\n", StartReply::Stream::Error,
                        kBadArgumentsStatus};
    case StartAction::ShowSetup:
    case StartAction::Countdown:
    case StartAction::Adjust:
    case StartAction::CountUp:
      break;
  }
  return std::nullopt;
}

std::string NothingRunningLine() {
  return "speaker-timer: " + forms::Tr("没有正在运行的计时") + "\n";
}

std::string_view VersionText() {
  return "speaker-timer " SPEAKER_TIMER_VERSION
         "\n"
         "License: MIT <https://opensource.org/licenses/MIT>\n";
}

}  // namespace app
