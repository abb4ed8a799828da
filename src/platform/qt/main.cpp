// The desktop program: reads its own arguments, then the Qt backend runs the program's start-up
// and its event loop.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/qt/QtApplication.h"

namespace {

void Print(std::string_view text, std::FILE* stream) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Qt's own command-line options (single dash) are Qt's to read; these take the next argument as
// their value.
bool QtOptionTakesValue(std::string_view option) {
  static const std::set<std::string_view> kWithValue = {"-platform",
                                                        "-platformpluginpath",
                                                        "-platformtheme",
                                                        "-plugin",
                                                        "-qwindowgeometry",
                                                        "-qwindowicon",
                                                        "-qwindowtitle",
                                                        "-display",
                                                        "-geometry",
                                                        "-style",
                                                        "-stylesheet",
                                                        "-session",
                                                        "-name",
                                                        "-title",
                                                        "-visual"};
  return kWithValue.contains(option);
}

bool IsQtOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
         !(argument[1] >= '0' && argument[1] <= '9');
}

std::vector<std::string> OwnArguments(int argc, char** argv) {
  std::vector<std::string> own;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (IsQtOption(argument)) {
      if (QtOptionTakesValue(argument)) ++i;
      continue;
    }
    own.emplace_back(argument);
  }
  return own;
}

}  // namespace

int main(int argc, char** argv) {
  const app::StartRequest request = app::ParseArguments(OwnArguments(argc, argv));
  switch (request.action) {
    case app::StartAction::PrintUsage:
      Print(app::UsageText(), stdout);
      return 0;
    case app::StartAction::PrintVersion:
      Print(app::VersionText(), stdout);
      return 0;
    case app::StartAction::Refuse:
      Print("speaker-timer: " + request.problem + "\n", stderr);
      return app::kBadArgumentsStatus;
    default:
      app::PrepareAhead();
      return qtplatform::RunApplication(
          argc, argv, [&request] { app::Main(request); }, [] { app::ResetProgram(); });
  }
}
