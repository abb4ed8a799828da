#include "platform/qt/QtConvert.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "forms/Control.h"

namespace qtplatform {

QColor ToQColor(forms::OleColor color) {
  return QColor(forms::RedOf(color), forms::GreenOf(color), forms::BlueOf(color));
}

forms::OleColor FromQColor(const QColor& color) {
  return forms::Rgb(color.red(), color.green(), color.blue());
}

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QStringList FontFamilies(const std::string& faceName) {
  const QStringList cjkFallbacks = {"SimSun",
                                    "宋体",
                                    "Noto Serif CJK SC",
                                    "Noto Sans CJK SC",
                                    "WenQuanYi Zen Hei",
                                    "WenQuanYi Micro Hei"};
  const QString face = ToQString(faceName);
  if (face.isEmpty() || face == "宋体" || face.compare("SimSun", Qt::CaseInsensitive) == 0) {
    return cjkFallbacks;
  }
  QStringList families = {face};
  families.append(cjkFallbacks);
  return families;
}

namespace {

// Fonts made once and shared by every later copy. A QFont made anew looks its font engine up in
// Qt's font database again (its family names lowercased and substituted) the first time it is
// drawn or measured: each second, for the digits. A copy shares the engine already found.
// Kept until the application ends, which releases them while the font engines still exist.
template <class Asked>
class KeptFonts {
 public:
  template <class Make>
  QFont Find(const Asked& asked, Make make) {
    for (const auto& [known, font] : fonts_) {
      if (known == asked) return font;
    }
    if (fonts_.empty()) qAddPostRoutine([] { Kept().fonts_.clear(); });
    // A handful of fonts in all: a bound only against a program that asks for many.
    if (fonts_.size() >= kMostKept) fonts_.erase(fonts_.begin());
    return fonts_.emplace_back(asked, make()).second;
  }

  static KeptFonts& Kept() {
    static KeptFonts kept;
    return kept;
  }

 private:
  static constexpr std::size_t kMostKept = 16;
  std::vector<std::pair<Asked, QFont>> fonts_;
};

}  // namespace

QFont ToQFont(const forms::Font& font) {
  // A face without a bold style of its own (宋体, WenQuanYi Zen Hei) is emboldened by Qt's
  // FreeType engine, but only below 64 pixels: bigger digits came out in the regular weight. The
  // engine reads this switch as it makes each font, so it is set before the first one.
  static const bool kBoldAtEverySize = [] {
    if (!qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT")) {
      qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
    }
    return true;
  }();
  static_cast<void>(kBoldAtEverySize);
  return KeptFonts<forms::Font>::Kept().Find(font, [&] {
    QFont result;
    result.setFamilies(FontFamilies(font.name));
    result.setPointSizeF(font.size > 0 ? font.size : 9.0);
    result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
  });
}

QFont Unsmoothed(const QFont& font) {
  return KeptFonts<QFont>::Kept().Find(font, [&] {
    QFont result = font;
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
  });
}

QImage ToQImage(const forms::Bitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::span<const std::uint32_t> row = bitmap.Row(y);
    // 0xFFBBGGRR to 0xFFRRGGBB; a transparent pixel is 0.
    std::transform(row.begin(), row.end(), line, [](std::uint32_t p) -> QRgb {
      return (p >> 24) != 0 ? (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu) : 0;
    });
  }
  return image;
}

QImage ImageView(const forms::Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  // A stored 0xFFBBGGRR lies in memory as the bytes R, G, B, 0xFF; a transparent pixel is 0.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Row(0).data()), bitmap.Width(),
                bitmap.Height(), static_cast<qsizetype>(bitmap.Width()) * 4,
                QImage::Format_RGBA8888);
#else
  return ToQImage(bitmap);
#endif
}

QRegion ToQRegion(const forms::Region& region) {
  // The rectangles come in bands sorted top to bottom and left to right, the form setRects takes.
  std::vector<QRect> rects;
  for (const forms::PixelRect& r : region.Rects()) {
    rects.emplace_back(r.left, r.top, r.Width(), r.Height());
  }
  QRegion result;
  result.setRects(rects.data(), static_cast<int>(rects.size()));
  return result;
}

forms::PixelRect FromQRect(const QRect& rect) {
  return forms::PixelRect{rect.left(), rect.top(), rect.left() + rect.width(),
                          rect.top() + rect.height()};
}

int ToButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= forms::kLeftButton;
  if (buttons & Qt::RightButton) mask |= forms::kRightButton;
  if (buttons & Qt::MiddleButton) mask |= forms::kMiddleButton;
  return mask;
}

int ToShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= 1;
  if (modifiers & Qt::ControlModifier) mask |= 2;
  if (modifiers & Qt::AltModifier) mask |= 4;
  return mask;
}

forms::Key ToKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return forms::Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return forms::Key::Enter;
    case Qt::Key_Escape:
      return forms::Key::Escape;
    case Qt::Key_Space:
      return forms::Key::Space;
    default:
      return forms::Key::Other;
  }
}

Qt::Alignment ToQtAlignment(forms::Alignment alignment) {
  switch (alignment) {
    case forms::Alignment::Right:
      return Qt::AlignRight;
    case forms::Alignment::Center:
      return Qt::AlignHCenter;
    case forms::Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

QColor Resolved(forms::OleColor color) {
  return ToQColor(forms::DrawnColor(color));
}

}  // namespace qtplatform
