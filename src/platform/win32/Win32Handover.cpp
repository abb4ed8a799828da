#include "platform/win32/Win32Handover.h"

#include <memory>
#include <string>
#include <vector>

#include "forms/Runtime.h"

namespace win32 {
namespace {

// Marks a WM_COPYDATA as a later start's request ("STH1"), so other data sent to the window by
// mistake is never read as one.
constexpr ULONG_PTR kHandoverTag = 0x31485453;
// How long a later start waits for the running copy.
constexpr UINT kAnswerTimeoutMs = 5000;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as the bytes of its security identifier; empty when unknown.
std::vector<BYTE> UserOf(HANDLE process) {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return {};
  const Handle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
    return {};
  }
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return {};
  const BYTE* first = static_cast<const BYTE*>(sid);
  return std::vector<BYTE>(first, first + GetLengthSid(sid));
}

// True when the process owning `window` is another process of this user.
bool OtherProcessOfThisUser(HWND window) {
  DWORD processId = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &processId) == 0) return false;
  if (processId == GetCurrentProcessId()) return false;
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return false;
  const std::vector<BYTE> theirs = UserOf(process.get());
  return !theirs.empty() && theirs == UserOf(GetCurrentProcess());
}

}  // namespace

std::optional<forms::HandoverAnswer> HandToWindowOfClass(const wchar_t* programClass, HWND self,
                                                         std::string_view request) {
  if (request.size() > forms::kMaxHandoverBytes) return std::nullopt;
  // The running copy may still be making its window: look again for a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    for (HWND window = FindWindowExW(nullptr, nullptr, programClass, nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, programClass, nullptr)) {
      if (!OtherProcessOfThisUser(window)) continue;
      COPYDATASTRUCT data{kHandoverTag, static_cast<DWORD>(request.size()),
                          const_cast<char*>(request.data())};
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(self),
                              reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                              kAnswerTimeoutMs, &result) == 0) {
        return std::nullopt;
      }
      return forms::HandoverAnswerFromValue(result);
    }
    Sleep(100);
  }
  return std::nullopt;
}

LRESULT ReceiveLaterStart(WPARAM sender, LPARAM data, const LaterStartHandler& onRequest) {
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(data);
  const auto refused = static_cast<LRESULT>(forms::HandoverAnswer::Refused);
  if (copy == nullptr || copy->dwData != kHandoverTag || !onRequest) return refused;
  if (!OtherProcessOfThisUser(reinterpret_cast<HWND>(sender))) {
    forms::app::LogEvent("Refused a later start by another user");
    return refused;
  }
  if (copy->cbData > forms::kMaxHandoverBytes) {
    forms::app::LogEvent("Refused a later start's request longer than " +
                         std::to_string(forms::kMaxHandoverBytes) + " bytes");
    return refused;
  }
  // The data lives only as long as the message: copied before anything else runs.
  const std::string request(static_cast<const char*>(copy->lpData), copy->cbData);
  forms::HandoverAnswer answer = forms::HandoverAnswer::Refused;
  forms::Dispatch([&] {
    answer = onRequest(request);
    ReplyMessage(static_cast<LRESULT>(answer));
  });
  return static_cast<LRESULT>(answer);
}

}  // namespace win32
