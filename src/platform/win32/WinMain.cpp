// The Windows program: reads its own arguments, then the Win32 backend runs the program's
// start-up and its message loop.
// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "forms/Runtime.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Text.h"

namespace {

// A program of the Windows subsystem has no console of its own: its text goes to the one it was
// started from, if any.
void Print(std::string_view text, std::FILE* stream) {
  if (GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE) == nullptr &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stream);
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

std::vector<std::string> OwnArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> own;
  for (int i = 1; i < count; ++i) own.push_back(win32::Utf8(arguments[i]));
  LocalFree(arguments);
  return own;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  const app::StartRequest request = app::ParseArguments(OwnArguments());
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
      break;
  }
  app::PrepareAhead();
  win32::Win32Platform platform(instance);
  forms::SetPlatform(&platform);
  forms::Dispatch([&request] { app::Main(request); });
  int status = platform.ExitStatus();
  if (!platform.QuitRequested()) status = platform.Run();
  forms::Dispatch([] { app::ResetProgram(); });
  forms::CollectUnloadedForms();
  return status;
}
