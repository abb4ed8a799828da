#include "platform/win32/Win32Window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32UserControl.h"

namespace win32 {
namespace {

constexpr wchar_t kFormClass[] = L"SpeakerTimerForm";

HINSTANCE g_instance = nullptr;
// The program's hidden window: owner of the windows kept out of the taskbar.
HWND g_programWindow = nullptr;

// Every live peer by its window, for the message procedure and the key translation.
std::map<HWND, Win32WindowPeer*>& Peers() {
  static std::map<HWND, Win32WindowPeer*> peers;
  return peers;
}

// The form window that was activated last: the owner of the boxes and dialogs the program shows
// while the active window is none of its visible ones (the tray menu's hidden window, say).
HWND g_lastActivated = nullptr;

// A window that can own a dialog: visible, enabled, and one that takes the focus.
bool CanOwnDialog(HWND window) {
  return window != nullptr && IsWindow(window) && IsWindowVisible(window) &&
         IsWindowEnabled(window) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0;
}

forms::ScreenMetrics Metrics() {
  return forms::GetPlatform().Screen();
}

}  // namespace

HINSTANCE WindowInstance() {
  return g_instance;
}

HWND HiddenProgramWindow() {
  return g_programWindow;
}

void RegisterWindowClasses(HINSTANCE instance, HWND programWindow) {
  g_instance = instance;
  g_programWindow = programWindow;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.style = CS_DBLCLKS;
  form.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto it = Peers().find(window);
    if (it != Peers().end()) return it->second->HandleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
  };
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);
  RegisterControlClass(instance);
}

// --- The form's window
// -----------------------------------------------------------------------------

Win32WindowPeer::Win32WindowPeer(forms::Form& form) : form_(form) {}

Win32WindowPeer::~Win32WindowPeer() {
  *alive_ = false;
  if (dragging_ && GetCapture() == window_) ReleaseCapture();
  for (auto& [control, child] : children_) {
    if (child.font != nullptr) DeleteObject(child.font);
  }
  if (window_ != nullptr) {
    Peers().erase(window_);
    if (g_lastActivated == window_) g_lastActivated = nullptr;
    // Child user control windows end with it; their controls ended already.
    DestroyWindow(window_);
  }
  if (icon_ != nullptr) DestroyIcon(icon_);
}

Win32WindowPeer* Win32WindowPeer::OfWindow(HWND window) {
  const auto it = Peers().find(window);
  return it != Peers().end() ? it->second : nullptr;
}

Win32WindowPeer* Win32WindowPeer::Of(const forms::Form& form) {
  return dynamic_cast<Win32WindowPeer*>(form.Peer());
}

void Win32WindowPeer::EnsureWindow() {
  if (window_ != nullptr) return;
  window_ = CreateWindowExW(0, kFormClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1, nullptr,
                            nullptr, g_instance, nullptr);
  Peers()[window_] = this;
}

RECT Win32WindowPeer::ToPixels(int left, int top, int width, int height) const {
  // Twips to the core's pixels (as the core rounds them), then to the device's.
  const forms::ScreenMetrics m = Metrics();
  const int x = forms::TwipsToPixels(left, m.twipsPerPixelX);
  const int y = forms::TwipsToPixels(top, m.twipsPerPixelY);
  return RECT{ToDevice(x), ToDevice(y), ToDevice(x + forms::TwipsToPixels(width, m.twipsPerPixelX)),
              ToDevice(y + forms::TwipsToPixels(height, m.twipsPerPixelY))};
}

void Win32WindowPeer::Sync() {
  if (syncing_) {
    resyncWanted_ = true;
    return;
  }
  EnsureWindow();
  if (window_ == nullptr) return;
  const std::shared_ptr<bool> alive = alive_;
  syncing_ = true;
  do {
    resyncWanted_ = false;
    SyncStyles();
    const std::wstring title = Wide(form_.Caption());
    wchar_t current[512] = {};
    GetWindowTextW(window_, current, 512);
    if (title != current) SetWindowTextW(window_, title.c_str());
    SyncIcon();
    SyncGeometry();
    SyncControls();
    SyncShape();
    SyncVisibility();
  } while (resyncWanted_ && *alive);
  if (!*alive) return;
  syncing_ = false;
  InvalidateRect(window_, nullptr, FALSE);
  trace_.Record(form_);
}

void Win32WindowPeer::SyncStyles() {
  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  switch (form_.GetBorderStyle()) {
    case forms::BorderStyle::None:
      style |= WS_POPUP;
      break;
    case forms::BorderStyle::FixedSingle:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
      break;
    case forms::BorderStyle::Sizable:
      style |= WS_OVERLAPPEDWINDOW;
      break;
    case forms::BorderStyle::FixedDialog:
      style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      exStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (!form_.ShowInTaskbar() && form_.GetBorderStyle() == forms::BorderStyle::None) {
    exStyle |= WS_EX_TOOLWINDOW;
  }
  if (!form_.ActivatesOnShow()) exStyle |= WS_EX_NOACTIVATE;
  if (form_.Topmost()) exStyle |= WS_EX_TOPMOST;
  // The colour key needs a layered window; a window with a region is shaped by that alone.
  if (form_.KeyColor() && !form_.WindowRegion()) exStyle |= WS_EX_LAYERED;
  const DWORD visible = GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE;
  const DWORD oldStyle = GetWindowLongW(window_, GWL_STYLE) & ~WS_VISIBLE;
  const DWORD oldEx = GetWindowLongW(window_, GWL_EXSTYLE) & ~WS_EX_TOPMOST;
  if (oldStyle != style || oldEx != (exStyle & ~WS_EX_TOPMOST)) {
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style | visible));
    SetWindowLongW(window_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // A window kept out of the taskbar belongs to the program's hidden window.
  const HWND owner = form_.ShowInTaskbar() ? nullptr : g_programWindow;
  if (reinterpret_cast<HWND>(GetWindowLongPtrW(window_, GWLP_HWNDPARENT)) != owner) {
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  }
  if (form_.TopmostRequests() != topmostRequestsApplied_ ||
      (form_.Topmost() && (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0)) {
    topmostRequestsApplied_ = form_.TopmostRequests();
    if (form_.Topmost()) {
      SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

void Win32WindowPeer::SyncIcon() {
  if (iconApplied_ && iconName_ == form_.Icon()) return;
  iconApplied_ = true;
  iconName_ = form_.Icon();
  HICON old = icon_;
  icon_ = nullptr;
  if (!iconName_.empty()) {
    icon_ = IconFromPicture(forms::DecodePicture(resources::Find(iconName_)),
                            GetSystemMetrics(SM_CXICON));
  }
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  if (old != nullptr) DestroyIcon(old);
}

void Win32WindowPeer::SyncGeometry() {
  const RECT client = ToPixels(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  RECT outer{0, 0, std::max<LONG>(1, client.right - client.left),
             std::max<LONG>(1, client.bottom - client.top)};
  AdjustWindowRectEx(&outer, GetWindowLongW(window_, GWL_STYLE), FALSE,
                     GetWindowLongW(window_, GWL_EXSTYLE));
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT now;
  GetWindowRect(window_, &now);
  // A window being dragged goes where the mouse takes it; the form hears the place at the end.
  const bool move = !dragging_ && (now.left != client.left || now.top != client.top);
  const bool size = now.right - now.left != width || now.bottom - now.top != height;
  if (!move && !size) return;
  SetWindowPos(window_, nullptr, client.left, client.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (move ? 0 : SWP_NOMOVE));
}

void Win32WindowPeer::SyncShape() {
  const std::optional<forms::OleColor> key = form_.KeyColor();
  const std::optional<forms::Region>& region = form_.WindowRegion();
  if (shapeApplied_ && key == keyApplied_ && region == regionApplied_) return;
  shapeApplied_ = true;
  keyApplied_ = key;
  regionApplied_ = region;
  if (region) {
    // The window owns the region from here on.
    SetWindowRgn(window_, ToRegion(*region), TRUE);
  } else {
    SetWindowRgn(window_, nullptr, TRUE);
    if (key) SetLayeredWindowAttributes(window_, ToColorRef(*key), 0, LWA_COLORKEY);
  }
}

void Win32WindowPeer::SyncControls() {
  for (forms::Control* control : form_.Controls()) {
    switch (control->Kind()) {
      case forms::ControlKind::TextBox:
      case forms::ControlKind::CommandButton:
      case forms::ControlKind::CheckBox:
      case forms::ControlKind::ComboBox:
      case forms::ControlKind::UserControl: {
        if (ControlWindow(*control) == nullptr) break;
        SyncChild(*control, children_[control]);
        break;
      }
      default:
        break;
    }
  }
  // The focus the form names goes to its control's window while the form's window is active.
  if (form_.FocusControl() != focusApplied_ && GetActiveWindow() == window_) {
    focusApplied_ = form_.FocusControl();
    const auto it = children_.find(focusApplied_);
    if (it != children_.end() && GetFocus() != it->second.window) SetFocus(it->second.window);
  }
}

void Win32WindowPeer::SyncVisibility() {
  const bool shown = IsWindowVisible(window_) != FALSE;
  if (form_.Visible() == shown) return;
  if (!form_.Visible()) {
    if (dragging_) EndDrag();
    ShowWindow(window_, SW_HIDE);
    return;
  }
  if (form_.ActivatesOnShow()) {
    // The focus is always drawn, not only once a key was pressed: the keyboard works in every
    // window the program shows, from the moment it appears.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    focusApplied_ = nullptr;
    focusOnActivate_ = true;
    if (GetActiveWindow() == window_) {
      focusOnActivate_ = false;
      RestoreFocus();
    }
  } else {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  if (form_.Topmost()) {
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32WindowPeer::WriteBackPosition() {
  if (!IsWindowVisible(window_)) return;
  RECT now;
  GetWindowRect(window_, &now);
  forms::Form* form = &form_;
  forms::Dispatch([&] { form->MovedTo(ToLogical(now.left), ToLogical(now.top)); });
}

LRESULT Win32WindowPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  forms::Form* form = &form_;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      if (!form_.ActivatesOnShow()) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      RememberPress(lParam);
      SendMouse(forms::MouseEventType::Down, forms::kLeftButton, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      SendMouse(forms::MouseEventType::Down, forms::kRightButton, wParam, lParam);
      return 0;
    case WM_MBUTTONDOWN:
      SendMouse(forms::MouseEventType::Down, forms::kMiddleButton, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        if ((wParam & MK_LBUTTON) == 0) {
          EndDrag();
        } else {
          FollowMouse();
        }
        return 0;
      }
      SendMouse(forms::MouseEventType::Move, ButtonsHeld(wParam), wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      pressedAt_.reset();
      if (dragging_) {
        // The release ends the drag and belongs to it.
        FollowMouse();
        EndDrag();
        return 0;
      }
      SendMouse(forms::MouseEventType::Up, forms::kLeftButton, wParam, lParam);
      return 0;
    case WM_RBUTTONUP:
      SendMouse(forms::MouseEventType::Up, forms::kRightButton, wParam, lParam);
      return 0;
    case WM_MBUTTONUP:
      SendMouse(forms::MouseEventType::Up, forms::kMiddleButton, wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (dragging_ && reinterpret_cast<HWND>(lParam) != window_) EndDrag();
      return 0;
    case WM_EXITSIZEMOVE:
      WriteBackPosition();
      return 0;
    case WM_CLOSE:
      // The form decides whether it closes; the window only hides when the form says so.
      forms::Dispatch([form] { form->CloseRequested(); });
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        g_lastActivated = window_;
        const std::shared_ptr<bool> alive = alive_;
        forms::Dispatch([form] { form->Activated(); });
        if (!*alive) return 0;
        focusOnActivate_ = false;
        // Every activation, the first after showing and each one after the user was elsewhere,
        // puts the keyboard back into the form's focus control, as a dialog does; the form
        // follows the user's clicks and Tab, so that is the control focused last.
        if (HIWORD(wParam) == 0 && RestoreFocus()) return 0;
      }
      break;
    case WM_SETFOCUS:
      // The form's own window never keeps the keyboard while a control can have it.
      if (RestoreFocus()) return 0;
      break;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      forms::Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
      if (control == nullptr) break;
      static HBRUSH brush = nullptr;
      if (brush != nullptr) DeleteObject(brush);
      const forms::OleColor back = control->Kind() == forms::ControlKind::TextBox
                                       ? static_cast<forms::TextBox*>(control)->BackColor()
                                       : form_.BackColor();
      brush = CreateSolidBrush(ToColorRef(back));
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ToColorRef(back));
      SetTextColor(dc, ToColorRef(control->ForeColor()));
      return reinterpret_cast<LRESULT>(brush);
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool Win32WindowPeer::RestoreFocus() {
  focusApplied_ = form_.FocusControl();
  const auto it = children_.find(focusApplied_);
  if (it == children_.end() || it->second.window == nullptr) return false;
  const HWND child = it->second.window;
  if (!IsWindowVisible(child) || !IsWindowEnabled(child)) return false;
  if (GetFocus() != child) SetFocus(child);
  return true;
}

void Win32WindowPeer::RunModal() {
  if (window_ == nullptr || inModalLoop_ || !form_.IsLoaded() || !form_.Visible()) return;
  // The window that opened this one waits: disabled, and behind it.
  HWND opener = GetActiveWindow();
  if (opener == window_ || Peers().count(opener) == 0) opener = nullptr;
  if (opener != nullptr) {
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(opener));
    EnableWindow(opener, FALSE);
  }
  const std::shared_ptr<bool> alive = alive_;
  inModalLoop_ = true;
  MSG message;
  while (*alive && form_.Visible()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the outer loop hears of it too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (TranslateFormKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (opener != nullptr && IsWindow(opener)) {
    EnableWindow(opener, TRUE);
    SetActiveWindow(opener);
  }
  if (!*alive) return;
  inModalLoop_ = false;
}

HWND LastActivatedFormWindow() {
  if (Peers().count(g_lastActivated) != 0 && CanOwnDialog(g_lastActivated)) {
    return g_lastActivated;
  }
  // Else the program's window that the user would look at: one that takes the focus, showing.
  for (const auto& [window, peer] : Peers()) {
    if (CanOwnDialog(window)) return window;
  }
  return nullptr;
}

}  // namespace win32
