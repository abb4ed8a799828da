// Starts a program as Explorer or a shortcut does, for the Windows end-to-end test: no console to
// attach to and no standard handles. While the program runs, the text of the first message box it
// shows is written to a file (UTF-8); then waits for the program and ends with its exit status.
// Usage: detached_start.exe TEXT-FILE PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct Search {
  DWORD process = 0;
  HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (process != search.process || std::wcscmp(className, L"#32770") != 0 ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  search.box = window;
  return FALSE;
}

// The command line from the second argument on, as the program's own.
std::wstring ProgramCommandLine() {
  const wchar_t* line = GetCommandLineW();
  for (int skip = 0; skip < 2; ++skip) {
    while (*line == L' ') ++line;
    bool quoted = false;
    while (*line != L'\0' && (quoted || *line != L' ')) {
      if (*line == L'"') quoted = !quoted;
      ++line;
    }
  }
  while (*line == L' ') ++line;
  return line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) return 120;
  const std::wstring textFile = arguments[1];
  std::wstring commandLine = ProgramCommandLine();
  LocalFree(arguments);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Null standard handles, as a program started from a shortcut has.
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, nullptr, &startup, &process)) {
    return 121;
  }
  CloseHandle(process.hThread);
  Search search;
  search.process = process.dwProcessId;
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    if (search.box != nullptr) continue;
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) continue;
    // A message box's text is its static control 0xFFFF.
    wchar_t text[4096] = {};
    GetDlgItemTextW(search.box, 0xFFFF, text, 4096);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
    const HANDLE file = CreateFileW(textFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
      CloseHandle(file);
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
