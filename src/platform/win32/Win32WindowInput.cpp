#include <windowsx.h>

#include <string>

#include "forms/Runtime.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Window.h"

// A form window's input: the mouse and its drags, and the keys the form acts on.

namespace win32 {

void Win32WindowPeer::SendMouse(forms::MouseEventType type, int button, WPARAM /*wParam*/,
                                LPARAM lParam) {
  const int x = ToLogical(GET_X_LPARAM(lParam));
  const int y = ToLogical(GET_Y_LPARAM(lParam));
  forms::Form* form = &form_;
  const int shift = ShiftMask();
  forms::Dispatch([&] { form->MouseEvent(type, button, shift, x, y); });
}

void Win32WindowPeer::RememberPress(LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window_, &at);
  pressedAt_ = at;
}

void Win32WindowPeer::StartDrag() {
  if (dragging_ || window_ == nullptr || !IsWindowVisible(window_)) return;
  if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0 &&
      GetKeyState(VK_LBUTTON) >= 0) {
    return;
  }
  dragging_ = true;
  if (pressedAt_) {
    dragCursorStart_ = *pressedAt_;
  } else {
    GetCursorPos(&dragCursorStart_);
  }
  RECT now;
  GetWindowRect(window_, &now);
  dragWindowStart_ = POINT{now.left, now.top};
  SetCapture(window_);
}

void Win32WindowPeer::FollowMouse() {
  POINT cursor;
  GetCursorPos(&cursor);
  SetWindowPos(window_, nullptr, dragWindowStart_.x + cursor.x - dragCursorStart_.x,
               dragWindowStart_.y + cursor.y - dragCursorStart_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32WindowPeer::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (GetCapture() == window_) ReleaseCapture();
  WriteBackPosition();
  forms::Form* form = &form_;
  forms::Dispatch([form] { form->DragEnded(); });
}

bool TranslateFormKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  const bool down = message.message == WM_KEYDOWN;
  const int key = static_cast<int>(message.wParam);
  // Keys on the form's own window (no control has the keyboard) or on one of its controls.
  Win32WindowPeer* found = Win32WindowPeer::OfWindow(message.hwnd);
  const bool onForm = found != nullptr;
  if (!onForm) found = Win32WindowPeer::OfWindow(GetParent(message.hwnd));
  if (found == nullptr) return false;
  Win32WindowPeer& peer = *found;
  bool formKey = key == VK_TAB || key == VK_ESCAPE || (key == VK_RETURN && down);
  if (!onForm) {
    wchar_t className[32] = {};
    GetClassNameW(message.hwnd, className, 32);
    const std::wstring kind = className;
    if (_wcsicmp(kind.c_str(), L"EDIT") == 0) {
      // Enter starts a new line in a multi-line box.
      if (key == VK_RETURN && (GetWindowLongW(message.hwnd, GWL_STYLE) & ES_MULTILINE) != 0) {
        formKey = false;
      }
    } else if (_wcsicmp(kind.c_str(), L"BUTTON") == 0) {
      const LONG type = GetWindowLongW(message.hwnd, GWL_STYLE) & BS_TYPEMASK;
      const bool pushButton = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
      formKey = formKey || ((key == VK_RETURN || key == VK_SPACE) && pushButton);
    } else if (_wcsicmp(kind.c_str(), L"COMBOBOX") == 0) {
      // An open list takes Enter (its choice) and Esc (closed unchanged) itself.
      if ((key == VK_RETURN || key == VK_ESCAPE) &&
          SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0) {
        formKey = false;
      }
    } else {
      // A user control's window hands every other key to its form itself.
      formKey = key == VK_TAB;
    }
  }
  if (!formKey) return false;
  // The keyboard is in use: its focus is shown from now on, as a dialog does.
  SendMessageW(peer.Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  if (message.message == WM_KEYDOWN && (message.lParam & (1 << 30)) != 0 && key != VK_TAB) {
    return true;  // a repeat
  }
  forms::Form* form = &peer.GetForm();
  const forms::KeyEventType type = down ? forms::KeyEventType::Down : forms::KeyEventType::Up;
  const int shift = ShiftMask();
  const forms::Key formsKey = ToKey(message.wParam);
  forms::Dispatch([&] { form->KeyEvent(type, formsKey, shift); });
  return true;
}

}  // namespace win32
