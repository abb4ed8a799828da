// The Windows program: reads its own arguments, then the Win32 backend runs the program's
// start-up and its message loop.
// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "forms/Runtime.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Text.h"

namespace {

// A standard handle that leads somewhere: a console, a file or a pipe. A program of the Windows
// subsystem started from a shortcut has none (null), and one started by a program that kept its
// handles to itself holds a stale number, which is not null either.
bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void WriteTo(HANDLE handle, std::string_view text) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows the Chinese text whatever its code page.
    const std::wstring wide = win32::Wide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// A program of the Windows subsystem has no console of its own. Its text goes where its standard
// handles lead (a redirection), else to the console of the program that started it (a command
// prompt), else, started from a shortcut or Explorer, into a message box: never nowhere.
void Tell(std::string_view text, bool error) {
  const HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (Usable(handle)) {
    WriteTo(handle, text);
    return;
  }
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      WriteTo(console, text);
      CloseHandle(console);
      FreeConsole();
      return;
    }
    FreeConsole();
  }
  std::string shown(text);
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  MessageBoxW(nullptr, win32::Wide(shown).c_str(), L"speaker-timer",
              MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION) | MB_SETFOREGROUND | MB_TOPMOST);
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
  app::SpeakSystemLanguage(win32::UserUiLanguage());
  const app::StartRequest request = app::ParseArguments(OwnArguments());
  if (const auto reply = app::ReplyWithoutRunning(request)) {
    Tell(reply->text, reply->stream == app::StartReply::Stream::Error);
    return reply->exitStatus;
  }
  app::PrepareAhead();
  win32::Win32Platform platform(instance);
  // Uninstalled before the platform goes, so that a thread still handing work over
  // (forms::RunOnUiThread) finds none rather than a platform on its way out.
  forms::PlatformInstall install(platform);
  std::optional<app::Program> program;
  forms::Dispatch([&] {
    program.emplace();
    program->Main(request);
  });
  int status = platform.ExitStatus();
  if (!platform.QuitRequested()) status = platform.Run();
  forms::Dispatch([&] { program.reset(); });
  forms::CollectUnloadedForms();
  return status;
}
