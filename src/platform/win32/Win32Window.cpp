#include "platform/win32/Win32Window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/Choices.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Resources.h"
#include "forms/Runtime.h"
#include "platform/win32/Win32Text.h"

namespace win32 {
namespace {

constexpr wchar_t kFormClass[] = L"SpeakerTimerForm";
constexpr wchar_t kControlClass[] = L"SpeakerTimerControl";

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

int ShiftMask() {
  int shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= forms::kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= forms::kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= forms::kAltMask;
  return shift;
}

int ButtonsHeld(WPARAM wParam) {
  int buttons = 0;
  if ((wParam & MK_LBUTTON) != 0) buttons |= forms::kLeftButton;
  if ((wParam & MK_RBUTTON) != 0) buttons |= forms::kRightButton;
  if ((wParam & MK_MBUTTON) != 0) buttons |= forms::kMiddleButton;
  return buttons;
}

// A 32-bit top-down DIB section with a memory DC selected into it.
class Canvas {
 public:
  Canvas(HDC reference, int width, int height)
      : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(reference);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  bool Valid() const { return pixels_ != nullptr; }

  void Fill(COLORREF color) {
    GdiFlush();
    std::fill(pixels_, pixels_ + static_cast<std::size_t>(width_) * height_, ToDib(color));
  }
  // Opaque pixels of `picture` (in the core's pixels) with its top-left corner at device pixel
  // (x, y), each covering the device pixels that belong to it; transparent ones leave what is
  // there. Whole pixels, never blended: a key colour stays exact.
  // Above 100 % a picture's drawing at twice the size is used where it has one, so that it is
  // as sharp as the screen allows.
  void Draw(const forms::Bitmap& picture, int x, int y) {
    GdiFlush();
    const int width = ToDevice(picture.Width());
    const int height = ToDevice(picture.Height());
    const std::shared_ptr<const forms::Bitmap> doubleSize =
        ToDevice(1) > 1 ? picture.DoubleSize() : nullptr;
    const forms::Bitmap& source = doubleSize ? *doubleSize : picture;
    // The source pixel of device pixel d: its logical pixel L, or in the double-size drawing the
    // half of L that d lies in (L covers the device pixels ToDevice(L) to ToDevice(L + 1) - 1).
    const auto sourceOf = [&](int d) {
      const int logical = ToLogical(d);
      if (!doubleSize) return logical;
      const bool secondHalf = 2 * d >= ToDevice(logical) + ToDevice(logical + 1);
      return 2 * logical + (secondHalf ? 1 : 0);
    };
    for (int row = 0; row < height; ++row) {
      const int ty = y + row;
      if (ty < 0 || ty >= height_) continue;
      const int sourceRow = sourceOf(row);
      for (int column = 0; column < width; ++column) {
        const int tx = x + column;
        const int sourceColumn = sourceOf(column);
        if (tx < 0 || tx >= width_ || !source.Contains(sourceColumn, sourceRow) ||
            !source.IsOpaque(sourceColumn, sourceRow)) {
          continue;
        }
        pixels_[static_cast<std::size_t>(ty) * width_ + tx] =
            ToDib(source.At(sourceColumn, sourceRow));
      }
    }
  }

 private:
  // COLORREF is 0x00BBGGRR; a DIB pixel is 0x00RRGGBB.
  static std::uint32_t ToDib(COLORREF c) {
    return (c & 0x0000FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
  }

  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Draws text runs of a user control's picture: each at its cell's top-left, line by line, and
// never over the pixels the picture covers.
void PaintTextRuns(HDC dc, const std::vector<forms::TextRun>& runs, bool smooth) {
  SetBkMode(dc, TRANSPARENT);
  for (const forms::TextRun& run : runs) {
    const GdiFont font(run.font, smooth);
    const HGDIOBJ old = SelectObject(dc, font.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetTextColor(dc, ToColorRef(run.color));
    SelectClipRgn(dc, nullptr);
    if (!run.covered.Empty()) {
      const HRGN covered = ToRegion(run.covered);
      ExtSelectClipRgn(dc, covered, RGN_DIFF);
      DeleteObject(covered);
    }
    int y = ToDevice(run.y);
    for (const std::wstring& line : Lines(run.text)) {
      TextOutW(dc, ToDevice(run.x), y, line.c_str(), static_cast<int>(line.size()));
      y += metrics.tmHeight;
    }
    SelectObject(dc, old);
  }
  SelectClipRgn(dc, nullptr);
}

// --- User control windows ------------------------------------------------------------------------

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
        const int pointer = control->MousePointer();
        SetCursor(LoadCursorW(nullptr, pointer == forms::kPointerCustom ? IDC_HAND : IDC_ARROW));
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
      const int code = static_cast<int>(wParam);
      const int shift = ShiftMask();
      forms::Dispatch([&] { form.KeyEvent(type, code, shift); });
      return 0;
    }
    case WM_CHAR:
      if (wParam < 0x80 && wParam >= 0x20) {
        forms::Form& form = control->Parent();
        const int character = static_cast<int>(wParam);
        forms::Dispatch([&] { form.KeyEvent(forms::KeyEventType::Press, character, 0); });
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

// The user control windows by their control; a control is hooked while it loads, before its
// form first syncs, so its window is made on demand.
std::map<const forms::UserControl*, HWND>& ControlWindows() {
  static std::map<const forms::UserControl*, HWND> windows;
  return windows;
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
      forms::EventResult result = 0;
      forms::Dispatch([&] {
        result = hook->OnEvent(event, [&]() -> forms::EventResult {
          return DefSubclassProc(window, message, wParam, lParam);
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

HWND CreateControlWindow(forms::UserControl& control, HWND parent) {
  auto* state = new ControlWindowState{&control};
  HWND window = CreateWindowExW(0, kControlClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0,
                                0, 1, 1, parent, nullptr, g_instance, state);
  if (window == nullptr) {
    delete state;
    return nullptr;
  }
  ControlWindows()[&control] = window;
  return window;
}

}  // namespace

COLORREF ToColorRef(forms::OleColor color) {
  return static_cast<COLORREF>(forms::DrawnColor(color) & 0x00FFFFFFu);
}

HRGN ToRegion(const forms::Region& region) {
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  for (const forms::PixelRect& rect : region.Rects()) {
    HRGN part = CreateRectRgn(ToDevice(rect.left), ToDevice(rect.top), ToDevice(rect.right),
                              ToDevice(rect.bottom));
    CombineRgn(result, result, part, RGN_OR);
    DeleteObject(part);
  }
  return result;
}

HICON IconFromPicture(const forms::Bitmap& picture, int size) {
  if (picture.Empty() || size <= 0) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = size;
  header.bV5Height = -size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (color == nullptr) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // Scaled to fit the square with its proportions kept, centred; nearest pixel.
  const int longest = std::max(picture.Width(), picture.Height());
  const int offsetX = (longest - picture.Width()) / 2;
  const int offsetY = (longest - picture.Height()) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sx = x * longest / size - offsetX;
      const int sy = y * longest / size - offsetY;
      std::uint32_t pixel = 0;
      if (picture.Contains(sx, sy) && picture.IsOpaque(sx, sy)) {
        const forms::OleColor c = picture.At(sx, sy);
        pixel = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
      }
      pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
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
  WNDCLASSEXW control{};
  control.cbSize = sizeof control;
  control.style = CS_DBLCLKS;
  control.lpfnWndProc = ControlProc;
  control.hInstance = instance;
  control.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  control.lpszClassName = kControlClass;
  RegisterClassExW(&control);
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

HWND Win32WindowPeer::ControlWindow(forms::Control& control) {
  const auto found = children_.find(&control);
  if (found != children_.end() && found->second.window != nullptr) return found->second.window;
  EnsureWindow();
  if (window_ == nullptr) return nullptr;
  Child child;
  const DWORD common = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
  switch (control.Kind()) {
    case forms::ControlKind::TextBox: {
      const auto& box = static_cast<forms::TextBox&>(control);
      child.multiLine = box.MultiLine();
      DWORD style = common | ES_AUTOHSCROLL;
      if (box.MultiLine()) style = common | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      if (box.MultiLine() && (static_cast<int>(box.GetScrollBars()) & 2) != 0) style |= WS_VSCROLL;
      if (box.GetAlignment() == forms::Alignment::Right) style |= ES_RIGHT;
      if (box.GetAlignment() == forms::Alignment::Center) style |= ES_CENTER;
      child.window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, 0, 0, 1, 1, window_,
                                     nullptr, g_instance, nullptr);
      break;
    }
    case forms::ControlKind::CommandButton:
      child.window = CreateWindowExW(0, L"BUTTON", L"", common | BS_PUSHBUTTON | BS_NOTIFY, 0, 0, 1,
                                     1, window_, nullptr, g_instance, nullptr);
      break;
    case forms::ControlKind::CheckBox:
      child.window = CreateWindowExW(0, L"BUTTON", L"", common | BS_AUTOCHECKBOX | BS_NOTIFY, 0, 0,
                                     1, 1, window_, nullptr, g_instance, nullptr);
      break;
    case forms::ControlKind::ComboBox:
      child.window = CreateWindowExW(0, L"COMBOBOX", L"", common | CBS_DROPDOWNLIST | WS_VSCROLL, 0,
                                     0, 1, 200, window_, nullptr, g_instance, nullptr);
      break;
    case forms::ControlKind::UserControl: {
      auto& userControl = static_cast<forms::UserControl&>(control);
      if (!userControl.HasWindow()) return nullptr;
      const auto existing = ControlWindows().find(&userControl);
      child.window = existing != ControlWindows().end() ? existing->second
                                                        : CreateControlWindow(userControl, window_);
      // A window made before its form had one waited under the program's hidden window.
      if (child.window != nullptr && GetParent(child.window) != window_) {
        SetParent(child.window, window_);
      }
      break;
    }
    default:
      return nullptr;
  }
  if (child.window == nullptr) return nullptr;
  children_[&control] = child;
  return child.window;
}

void Win32WindowPeer::SyncChild(forms::Control& control, Child& child) {
  const RECT place = ToPixels(control.Left(), control.Top(), control.Width(), control.Height());
  RECT now;
  GetWindowRect(child.window, &now);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&now), 2);
  const int height = control.Kind() == forms::ControlKind::ComboBox
                         ? std::max<LONG>(place.bottom - place.top, 200)
                         : place.bottom - place.top;
  if (now.left != place.left || now.top != place.top ||
      now.right - now.left != place.right - place.left || now.bottom - now.top != height) {
    SetWindowPos(child.window, nullptr, place.left, place.top, place.right - place.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (control.Kind() != forms::ControlKind::UserControl &&
      (child.font == nullptr || !(child.fontSpec == control.GetFont()))) {
    if (child.font != nullptr) DeleteObject(child.font);
    child.fontSpec = control.GetFont();
    LOGFONTW spec{};
    GetObjectW(GdiFont(control.GetFont(), true).Get(), sizeof spec, &spec);
    child.font = CreateFontIndirectW(&spec);
    SendMessageW(child.window, WM_SETFONT, reinterpret_cast<WPARAM>(child.font), TRUE);
  }
  const auto setText = [&](const std::string& utf8) {
    const std::wstring text = Wide(utf8);
    if (text == child.text) return;
    child.text = text;
    // The system's text box wants "\r\n" between lines.
    std::wstring shown;
    for (const wchar_t c : text) {
      if (c == L'\n' && (shown.empty() || shown.back() != L'\r')) shown += L'\r';
      shown += c;
    }
    SetWindowTextW(child.window, shown.c_str());
  };
  switch (control.Kind()) {
    case forms::ControlKind::TextBox: {
      const auto& box = static_cast<forms::TextBox&>(control);
      setText(box.Text());
      SendMessageW(child.window, EM_SETREADONLY, box.Locked() ? TRUE : FALSE, 0);
      break;
    }
    case forms::ControlKind::CommandButton:
      setText(static_cast<forms::CommandButton&>(control).Caption());
      break;
    case forms::ControlKind::CheckBox: {
      const auto& box = static_cast<forms::CheckBox&>(control);
      setText(box.Caption());
      SendMessageW(child.window, BM_SETCHECK, box.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    }
    case forms::ControlKind::ComboBox: {
      const auto& box = static_cast<forms::ComboBox&>(control);
      std::wstring joined;
      for (const std::string& item : box.Items()) joined += Wide(item) + L'\n';
      if (joined != child.text) {
        child.text = joined;
        SendMessageW(child.window, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : box.Items()) {
          SendMessageW(child.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
      }
      if (SendMessageW(child.window, CB_GETCURSEL, 0, 0) != box.ListIndex()) {
        SendMessageW(child.window, CB_SETCURSEL, static_cast<WPARAM>(box.ListIndex()), 0);
      }
      break;
    }
    case forms::ControlKind::UserControl: {
      auto& userControl = static_cast<forms::UserControl&>(control);
      const std::optional<forms::Region>& region = userControl.WindowRegion();
      SetWindowRgn(child.window, region ? ToRegion(*region) : nullptr, TRUE);
      InvalidateRect(child.window, nullptr, FALSE);
      break;
    }
    default:
      break;
  }
  const bool visible = control.Visible();
  if (((GetWindowLongW(child.window, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
    ShowWindow(child.window, visible ? SW_SHOWNA : SW_HIDE);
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

void Win32WindowPeer::PaintLabel(HDC dc, const forms::Label& label, bool keyed) {
  RECT area = ToPixels(label.Left(), label.Top(), label.Width(), label.Height());
  if (!label.BackTransparent()) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(form_.BackColor()));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }
  std::wstring text;
  for (const wchar_t c : Wide(label.Caption())) {
    if (c != L'\r') text += c;
  }
  if (text.empty()) return;
  const bool wraps = !label.AutoSize();
  UINT format = DT_NOPREFIX | DT_TOP | (wraps ? DT_WORDBREAK : DT_NOCLIP);
  if (label.GetAlignment() == forms::Alignment::Right) format |= DT_RIGHT;
  if (label.GetAlignment() == forms::Alignment::Center) format |= DT_CENTER;
  const GdiFont font(label.GetFont(), !keyed);
  const HGDIOBJ old = SelectObject(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  const std::optional<forms::OleColor> outline = label.Outline();
  const int ring = outline ? ToDevice(forms::kOutlinePixels) : 0;
  RECT textArea{area.left + ring, area.top + ring, area.right - ring, area.bottom - ring};
  if (wraps) IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  if (outline) {
    // The outline is the text stamped at every offset within the ring's radius.
    SetTextColor(dc, ToColorRef(*outline));
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if ((dx == 0 && dy == 0) || dx * dx + dy * dy > ring * ring + 1) continue;
        RECT shifted = textArea;
        OffsetRect(&shifted, dx, dy);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
      }
    }
  }
  SetTextColor(dc, ToColorRef(label.ForeColor()));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea, format);
  SelectClipRgn(dc, nullptr);
  SelectObject(dc, old);
}

void Win32WindowPeer::PaintFrame(HDC dc, const forms::Frame& frame) {
  // An etched border with the caption set into its top edge, as the system's group box.
  const RECT area = ToPixels(frame.Left(), frame.Top(), frame.Width(), frame.Height());
  const GdiFont font(frame.GetFont(), true);
  const HGDIOBJ old = SelectObject(dc, font.Get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT border = area;
  border.top += metrics.tmHeight / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = Wide(frame.Caption());
  if (!caption.empty()) {
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    const int indent = ToDevice(8);
    RECT label{area.left + indent, area.top, area.left + indent + size.cx + ToDevice(4),
               area.top + metrics.tmHeight};
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ToColorRef(form_.BackColor()));
    SetTextColor(dc, ToColorRef(frame.ForeColor()));
    ExtTextOutW(dc, label.left + ToDevice(2), label.top, ETO_OPAQUE, &label, caption.c_str(),
                static_cast<UINT>(caption.size()), nullptr);
  }
  SelectObject(dc, old);
}

void Win32WindowPeer::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  {
    Canvas canvas(dc, client.right, client.bottom);
    if (canvas.Valid()) {
      // The form's surface: its background colour with its picture at the top-left.
      canvas.Fill(ToColorRef(form_.BackColor()));
      if (form_.Picture()) canvas.Draw(*form_.Picture(), 0, 0);
      const bool keyed = form_.KeyColor().has_value();
      for (const forms::Control* control : form_.Controls()) {
        if (!control->Visible()) continue;
        switch (control->Kind()) {
          case forms::ControlKind::Label:
            PaintLabel(canvas.Dc(), static_cast<const forms::Label&>(*control), keyed);
            break;
          case forms::ControlKind::Frame:
            PaintFrame(canvas.Dc(), static_cast<const forms::Frame&>(*control));
            break;
          case forms::ControlKind::Image: {
            const auto& image = static_cast<const forms::Image&>(*control);
            if (image.Picture()) {
              const RECT at = ToPixels(image.Left(), image.Top(), image.Width(), image.Height());
              GdiFlush();
              canvas.Draw(*image.Picture(), at.left, at.top);
            }
            break;
          }
          default:
            break;
        }
      }
      GdiFlush();
      BitBlt(dc, 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(window_, &paint);
}

void Win32WindowPeer::SendMouse(forms::MouseEventType type, int button, WPARAM /*wParam*/,
                                LPARAM lParam) {
  const int x = ToLogical(GET_X_LPARAM(lParam));
  const int y = ToLogical(GET_Y_LPARAM(lParam));
  const forms::ScreenMetrics m = Metrics();
  const float tx = static_cast<float>(x * m.twipsPerPixelX);
  const float ty = static_cast<float>(y * m.twipsPerPixelY);
  // An image control takes the left button's presses on it and reports a click.
  for (auto it = form_.Controls().rbegin(); it != form_.Controls().rend(); ++it) {
    forms::Control* control = *it;
    if (control->Kind() != forms::ControlKind::Image || !control->Visible() ||
        !control->Contains(tx, ty)) {
      continue;
    }
    if (button == forms::kLeftButton && type == forms::MouseEventType::Down)
      imagePressed_ = control;
    if (button == forms::kLeftButton && type == forms::MouseEventType::Up &&
        std::exchange(imagePressed_, nullptr) == control) {
      auto* image = static_cast<forms::Image*>(control);
      forms::Dispatch([image] { image->Click(); });
    }
    return;
  }
  forms::Form* form = &form_;
  const int shift = ShiftMask();
  forms::Dispatch([&] { form->MouseEvent(type, button, shift, x, y); });
}

void Win32WindowPeer::StartDrag() {
  if (dragging_ || window_ == nullptr || !IsWindowVisible(window_)) return;
  if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0 &&
      GetKeyState(VK_LBUTTON) >= 0) {
    return;
  }
  dragging_ = true;
  GetCursorPos(&dragCursorStart_);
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

void Win32WindowPeer::WriteBackPosition() {
  if (!IsWindowVisible(window_)) return;
  RECT now;
  GetWindowRect(window_, &now);
  const RECT placed = ToPixels(form_.Left(), form_.Top(), 0, 0);
  if (placed.left == now.left && placed.top == now.top) return;
  const forms::ScreenMetrics m = Metrics();
  const int x = ToLogical(now.left) * m.twipsPerPixelX;
  const int y = ToLogical(now.top) * m.twipsPerPixelY;
  forms::Form* form = &form_;
  forms::Dispatch([&] { form->Move(x, y); });
}

void Win32WindowPeer::ForgetControl(forms::Control& control) {
  const auto it = children_.find(&control);
  if (it == children_.end()) return;
  if (it->second.font != nullptr) DeleteObject(it->second.font);
  if (focusApplied_ == &control) focusApplied_ = nullptr;
  children_.erase(it);
}

forms::Control* Win32WindowPeer::ControlOf(HWND window) const {
  for (const auto& [control, child] : children_) {
    if (child.window == window) return control;
  }
  return nullptr;
}

void Win32WindowPeer::OnCommand(WPARAM wParam, LPARAM lParam) {
  forms::Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
  if (control == nullptr || syncing_) return;
  const int code = HIWORD(wParam);
  Child& child = children_[control];
  forms::Form* form = &form_;
  switch (control->Kind()) {
    case forms::ControlKind::TextBox:
      if (code == EN_CHANGE) {
        const int length = GetWindowTextLengthW(child.window);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(child.window, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        std::wstring plain;
        for (const wchar_t c : text) {
          if (c != L'\r') plain += c;
        }
        child.text = plain;
        auto* box = static_cast<forms::TextBox*>(control);
        const std::string utf8 = Utf8(plain);
        forms::Dispatch([box, &utf8] { box->SetText(utf8); });
      } else if (code == EN_SETFOCUS) {
        focusApplied_ = control;
        forms::Dispatch([form, control] { form->SetFocusControl(control); });
      }
      break;
    case forms::ControlKind::CommandButton:
      if (code == BN_CLICKED) {
        auto* button = static_cast<forms::CommandButton*>(control);
        forms::Dispatch([button] { button->Click(); });
      } else if (code == BN_SETFOCUS) {
        focusApplied_ = control;
        forms::Dispatch([form, control] { form->SetFocusControl(control); });
      }
      break;
    case forms::ControlKind::CheckBox:
      if (code == BN_CLICKED) {
        auto* box = static_cast<forms::CheckBox*>(control);
        const bool checked = SendMessageW(child.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        forms::Dispatch([box, checked] { box->SetChecked(checked); });
      } else if (code == BN_SETFOCUS) {
        focusApplied_ = control;
        forms::Dispatch([form, control] { form->SetFocusControl(control); });
      }
      break;
    case forms::ControlKind::ComboBox:
      if (code == CBN_SELCHANGE) {
        auto* box = static_cast<forms::ComboBox*>(control);
        const int index = static_cast<int>(SendMessageW(child.window, CB_GETCURSEL, 0, 0));
        forms::Dispatch([box, index] { box->SetListIndex(index); });
      } else if (code == CBN_SETFOCUS) {
        focusApplied_ = control;
        forms::Dispatch([form, control] { form->SetFocusControl(control); });
      }
      break;
    default:
      break;
  }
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
      SendMouse(forms::MouseEventType::Down, forms::kLeftButton, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      SendMouse(forms::MouseEventType::Down, forms::kRightButton, wParam, lParam);
      return 0;
    case WM_MBUTTONDOWN:
      SendMouse(forms::MouseEventType::Down, forms::kMiddleButton, wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      SendMouse(forms::MouseEventType::Down, forms::kLeftButton, wParam, lParam);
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

bool TranslateFormKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  const bool down = message.message == WM_KEYDOWN;
  const int key = static_cast<int>(message.wParam);
  // Keys on the form's own window (no control has the keyboard) or on one of its controls.
  auto it = Peers().find(message.hwnd);
  const bool onForm = it != Peers().end();
  if (!onForm) it = Peers().find(GetParent(message.hwnd));
  if (it == Peers().end()) return false;
  Win32WindowPeer& peer = *it->second;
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
  forms::Dispatch([&] { form->KeyEvent(type, key, shift); });
  return true;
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

// --- Hooks
// -----------------------------------------------------------------------------------------

namespace {

HWND WindowOf(forms::UserControl& control) {
  const auto it = ControlWindows().find(&control);
  if (it != ControlWindows().end()) return it->second;
  // A control is hooked while it loads, which may be before its form has a window: its own
  // window waits under the program's hidden window until the form's window takes it in.
  Win32WindowPeer* peer = Win32WindowPeer::Of(control.Parent());
  return peer != nullptr ? peer->ControlWindow(control)
                         : CreateControlWindow(control, g_programWindow);
}

}  // namespace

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
