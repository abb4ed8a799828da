#include "platform/win32/Win32Text.h"

#include <algorithm>

#include "forms/TextLines.h"

namespace win32 {

std::vector<std::wstring> Lines(std::string_view text) {
  std::vector<std::wstring> lines;
  for (const std::string& line : forms::SplitLines(text)) lines.push_back(Wide(line));
  return lines;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

namespace {

// Division rounding towards minus infinity, for coordinates left of or above the primary screen.
long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int Dpi() {
  static const int dpi = ScreenDpi();
  return dpi;
}

}  // namespace

int ToDevice(int logical) {
  // The first device pixel whose logical pixel is `logical`: ceil(logical × dpi / 96).
  return static_cast<int>(-FloorDiv(-static_cast<long long>(logical) * Dpi(), 96));
}

int ToLogical(int device) {
  return static_cast<int>(FloorDiv(static_cast<long long>(device) * 96, Dpi()));
}

namespace {

// The face to ask GDI for. Windows knows 宋体 under its English name too; asking for that
// one lets a system with English font names (and Wine's font replacements) find it.
std::wstring FaceName(const std::string& name) {
  if (name == "宋体") return L"SimSun";
  return Wide(name);
}

}  // namespace

GdiFont::GdiFont(const forms::Font& font, bool smooth) {
  LOGFONTW spec{};
  // A negative height is the em height: points at the screen's DPI.
  spec.lfHeight = -MulDiv(static_cast<int>(font.size * 100 + 0.5), ScreenDpi(), 7200);
  spec.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  spec.lfItalic = font.italic ? TRUE : FALSE;
  spec.lfUnderline = font.underline ? TRUE : FALSE;
  spec.lfCharSet =
      font.charset == forms::CharacterSet::ChineseSimplified ? GB2312_CHARSET : ANSI_CHARSET;
  spec.lfOutPrecision = OUT_TT_PRECIS;
  spec.lfQuality = smooth ? CLEARTYPE_QUALITY : NONANTIALIASED_QUALITY;
  const std::wstring face = FaceName(font.name).substr(0, LF_FACESIZE - 1);
  std::copy(face.begin(), face.end(), spec.lfFaceName);
  font_ = CreateFontIndirectW(&spec);
}

GdiFont::~GdiFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

forms::TextExtent MeasureText(HDC dc, const forms::Font& font, std::string_view text) {
  const GdiFont gdiFont(font, true);
  const HGDIOBJ old = SelectObject(dc, gdiFont.Get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  forms::TextExtent extent;
  const std::vector<std::wstring> lines = Lines(text);
  for (const std::wstring& line : lines) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    extent.width = std::max(extent.width, static_cast<int>(size.cx));
  }
  extent.height = static_cast<int>(lines.size()) * metrics.tmHeight;
  // In the core's pixels, rounded up so that the text always fits the box laid out for it.
  extent.width = ToLogical(extent.width + ToDevice(1) - 1);
  extent.height = ToLogical(extent.height + ToDevice(1) - 1);
  SelectObject(dc, old);
  return extent;
}

}  // namespace win32
