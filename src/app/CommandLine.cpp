#include "app/CommandLine.h"

#include <utility>

#include "settings/NumberText.h"

namespace app {
namespace {

StartRequest Asking(StartAction action, std::string length = "") {
  return {.action = action, .length = std::move(length), .problem = ""};
}

StartRequest Refused(std::string problem) {
  return {.action = StartAction::Refuse, .length = "", .problem = std::move(problem)};
}

}  // namespace

StartRequest ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  if (arguments.size() > 1) {
    return Refused("只能给出一个参数(分钟数、--count-up、--help 或 --version)");
  }
  const std::string& argument = arguments.front();
  if (argument == "--help") return Asking(StartAction::PrintUsage);
  if (argument == "--version") return Asking(StartAction::PrintVersion);
  if (argument == "--count-up") return Asking(StartAction::CountUp);
  if (settings::ToMinutes(argument)) return Asking(StartAction::Countdown, argument);
  if (argument.starts_with("-")) {
    return Refused("未知的选项 \"" + argument + "\",请用 --help 查看用法");
  }
  return Refused("\"" + argument + "\" 不是演讲时间的分钟数(0 到 32767 之间的整数)");
}

std::string_view UsageText() {
  return "用法: speaker-timer [分钟数 | --count-up | --help | --version]\n"
         "\n"
         "  分钟数        立即开始这么多分钟的倒计时,例如 speaker-timer 20\n"
         "  --count-up    立即开始正计时\n"
         "  --help        显示本说明\n"
         "  --version     显示版本\n"
         "\n"
         "不带参数时显示设置窗口。\n";
}

std::string_view VersionText() {
  return "speaker-timer " SPEAKER_TIMER_VERSION
         "\n"
         "License: MIT <https://opensource.org/licenses/MIT>\n";
}

}  // namespace app
