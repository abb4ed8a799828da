#include "platform/win32/Win32UserControl.h"

#include <commctrl.h>
#include <windowsx.h>

#include "forms/Runtime.h"
#include "platform/win32/Win32Canvas.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Window.h"

namespace win32 {
namespace {

constexpr wchar_t kControlClass[] = L"SpeakerTimerControl";

struct ControlWindowState {
  forms::UserControl* control = nullptr;
  bool leftPressed = false;
};

ControlWindowState* StateOf(HWND window) {
  return reinterpret_cast<ControlWindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlWindowState* state = StateOf(window);
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete state;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (state == nullptr || state->control == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  forms::UserControl* control = state->control;
  const int x = ToLogical(GET_X_LPARAM(lParam));
  const int y = ToLogical(GET_Y_LPARAM(lParam));
  const auto send = [&](forms::MouseEventType type, int button) {
    const int shift = ShiftMask();
    forms::Dispatch([&] { control->MouseEvent(type, button, shift, x, y); });
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      {
        Canvas canvas(dc, client.right, client.bottom);
        if (canvas.Valid()) {
          // Pixels the control never painted show the form's background colour.
          const forms::Form& form = control->Parent();
          canvas.Fill(ToColorRef(form.BackColor()));
          const forms::PictureRef& image = control->DisplayedImage();
          if (image) {
            canvas.Draw(*image, 0, 0);
            PaintTextRuns(canvas.Dc(), image->TextRuns(), !form.KeyColor().has_value());
          }
          BitBlt(dc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
        }
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        const forms::PointerShape pointer = control->MousePointer();
        SetCursor(
            LoadCursorW(nullptr, pointer == forms::PointerShape::Hand ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_MOUSEACTIVATE:
      if (!control->Parent().ActivatesOnShow()) return MA_NOACTIVATE;
      break;
    case WM_MOUSEMOVE:
      // The window's own handling of a pointer movement; hooks stand in front of it.
      send(forms::MouseEventType::Move, ButtonsHeld(wParam));
      return 0;
    case WM_MOUSELEAVE:
      // Its own handling of a departure is nothing: only hooks hear of it.
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int button = message == WM_LBUTTONDOWN   ? forms::kLeftButton
                         : message == WM_RBUTTONDOWN ? forms::kRightButton
                                                     : forms::kMiddleButton;
      if (button == forms::kLeftButton) {
        state->leftPressed = true;
        SetCapture(window);
        if (control->Parent().ActivatesOnShow()) SetFocus(window);
      }
      send(forms::MouseEventType::Down, button);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      state->leftPressed = false;
      forms::Dispatch([control] { control->DoubleClicked(); });
      return 0;
    case WM_RBUTTONDBLCLK:
      send(forms::MouseEventType::Down, forms::kRightButton);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const int button = message == WM_LBUTTONUP   ? forms::kLeftButton
                         : message == WM_RBUTTONUP ? forms::kRightButton
                                                   : forms::kMiddleButton;
      RECT client;
      GetClientRect(window, &client);
      const int deviceX = GET_X_LPARAM(lParam);
      const int deviceY = GET_Y_LPARAM(lParam);
      const bool click = button == forms::kLeftButton && state->leftPressed && deviceX >= 0 &&
                         deviceY >= 0 && deviceX < client.right && deviceY < client.bottom;
      if (button == forms::kLeftButton) {
        state->leftPressed = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      send(forms::MouseEventType::Up, button);
      // The release may have ended the control; its state says whether it is still there.
      state = StateOf(window);
      if (click && state != nullptr && state->control != nullptr) {
        forms::Dispatch([control] { control->Clicked(); });
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // Keys go to the form, which hands them to its focus control.
      forms::Form& form = control->Parent();
      const forms::KeyEventType type =
          message == WM_KEYDOWN ? forms::KeyEventType::Down : forms::KeyEventType::Up;
      // A held key repeats its press; only the first one counts.
      if (type == forms::KeyEventType::Down && (lParam & (1 << 30)) != 0) return 0;
      const forms::Key key = ToKey(wParam);
      const int shift = ShiftMask();
      forms::Dispatch([&] { form.KeyEvent(type, key, shift); });
      return 0;
    }
    case WM_CHAR:
      if (wParam < 0x80 && wParam >= 0x20) {
        forms::Form& form = control->Parent();
        const char character = static_cast<char>(wParam);
        forms::Dispatch([&] { form.CharacterTyped(character, 0); });
      }
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      forms::Dispatch([control] {
        control->Parent().SetFocusControl(control);
        control->FocusEntered();
      });
      return 0;
    case WM_KILLFOCUS:
      forms::Dispatch([control] { control->FocusExited(); });
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// --- Hooks by subclassing
// --------------------------------------------------------------------------

LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR reference) {
  auto* hook = reinterpret_cast<forms::ControlEventHook*>(reference);
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: {
      forms::ControlEvent event;
      if (message == WM_MOUSEMOVE) {
        event = forms::ControlEvent{forms::ControlEventKind::PointerMoved, ButtonsHeld(wParam),
                                    ShiftMask(), ToLogical(GET_X_LPARAM(lParam)),
                                    ToLogical(GET_Y_LPARAM(lParam))};
      } else {
        event = forms::ControlEvent{forms::ControlEventKind::PointerLeft, 0, 0, 0, 0};
      }
      forms::EventResult result = forms::EventResult::Default;
      forms::Dispatch([&] {
        result = hook->OnEvent(event, [&] {
          return static_cast<forms::EventResult>(DefSubclassProc(window, message, wParam, lParam));
        });
      });
      return static_cast<LRESULT>(result);
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, HookProc, id);
      forms::Dispatch([hook] { hook->OnWindowEnded(); });
      return DefSubclassProc(window, message, wParam, lParam);
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

HWND WindowOf(forms::UserControl& control) {
  const auto it = ControlWindows().find(&control);
  if (it != ControlWindows().end()) return it->second;
  // A control is hooked while it loads, which may be before its form has a window: its own
  // window waits under the program's hidden window until the form's window takes it in.
  Win32WindowPeer* peer = Win32WindowPeer::Of(control.Parent());
  return peer != nullptr ? peer->ControlWindow(control)
                         : CreateControlWindow(control, HiddenProgramWindow());
}

}  // namespace

std::map<const forms::UserControl*, HWND>& ControlWindows() {
  static std::map<const forms::UserControl*, HWND> windows;
  return windows;
}

HWND CreateControlWindow(forms::UserControl& control, HWND parent) {
  auto* state = new ControlWindowState{&control};
  HWND window = CreateWindowExW(0, kControlClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0,
                                0, 1, 1, parent, nullptr, WindowInstance(), state);
  if (window == nullptr) {
    delete state;
    return nullptr;
  }
  ControlWindows()[&control] = window;
  return window;
}

void RegisterControlClass(HINSTANCE instance) {
  WNDCLASSEXW control{};
  control.cbSize = sizeof control;
  control.style = CS_DBLCLKS;
  control.lpfnWndProc = ControlProc;
  control.hInstance = instance;
  control.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  control.lpszClassName = kControlClass;
  RegisterClassExW(&control);
}

forms::HookResult HookControlWindow(forms::UserControl& control, forms::ControlEventHook& hook) {
  if (!control.HasWindow()) return forms::HookResult{forms::HookStatus::NoSuchWindow, 0};
  const HWND window = WindowOf(control);
  if (window == nullptr || !IsWindow(window)) {
    return forms::HookResult{forms::HookStatus::NoSuchWindow, 0};
  }
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) {
    return forms::HookResult{forms::HookStatus::ForeignWindow, 0};
  }
  SetLastError(0);
  if (!SetWindowSubclass(window, HookProc, reinterpret_cast<UINT_PTR>(&hook),
                         reinterpret_cast<DWORD_PTR>(&hook))) {
    return forms::HookResult{forms::HookStatus::Refused, GetLastError()};
  }
  return forms::HookResult{forms::HookStatus::Hooked, 0};
}

void UnhookControlWindow(forms::UserControl& control, forms::ControlEventHook& hook) {
  const auto it = ControlWindows().find(&control);
  if (it == ControlWindows().end()) return;
  RemoveWindowSubclass(it->second, HookProc, reinterpret_cast<UINT_PTR>(&hook));
}

void RequestPointerLeft(forms::UserControl& control) {
  const auto it = ControlWindows().find(&control);
  if (it == ControlWindows().end()) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = it->second;
  TrackMouseEvent(&track);
}

void EndControlWindow(forms::UserControl& control) {
  const auto it = ControlWindows().find(&control);
  if (it == ControlWindows().end()) return;
  const HWND window = it->second;
  ControlWindows().erase(it);
  if (ControlWindowState* state = StateOf(window)) state->control = nullptr;
  // The hooks still on it hear that it ended (WM_NCDESTROY).
  DestroyWindow(window);
  if (Win32WindowPeer* peer = Win32WindowPeer::Of(control.Parent())) peer->ForgetControl(control);
}

}  // namespace win32
