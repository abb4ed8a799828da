#include "platform/win32/Win32Canvas.h"

#include <algorithm>
#include <memory>

#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"

namespace win32 {

Canvas::Canvas(HDC reference, int width, int height)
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

Canvas::~Canvas() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

void Canvas::Fill(COLORREF color) {
  GdiFlush();
  std::fill(pixels_, pixels_ + static_cast<std::size_t>(width_) * height_, ToDib(color));
}

void Canvas::Draw(const forms::Bitmap& picture, int x, int y) {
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

}  // namespace win32
