#include "platform/win32/Win32Convert.h"

#include <algorithm>
#include <cstdint>

#include "forms/Control.h"
#include "platform/win32/Win32Text.h"

namespace win32 {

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

forms::Key ToKey(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return forms::Key::Tab;
    case VK_RETURN:
      return forms::Key::Enter;
    case VK_ESCAPE:
      return forms::Key::Escape;
    case VK_SPACE:
      return forms::Key::Space;
    default:
      return forms::Key::Other;
  }
}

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

}  // namespace win32
