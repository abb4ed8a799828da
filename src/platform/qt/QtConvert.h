// Conversions between the forms run-time's types and Qt's, in one place.
//
// Implemented features:
//  [X] Colours: OLE 0x00BBGGRR <-> QColor (system colours are resolved by the caller).
//  [X] Strings: UTF-8 <-> QString; QString -> a path's bytes in the local 8-bit encoding.
//  [X] Fonts: forms::Font -> QFont, with installed CJK fallbacks for "宋体" / "SimSun".
//  [X] Bitmaps: forms::Bitmap -> QImage (transparent pixels -> alpha 0).
//  [X] Regions: forms::Region -> QRegion; rectangles: QRect -> forms::PixelRect.
//  [X] Mouse buttons, keyboard modifiers and keys -> the handlers' masks and forms::Key.
//  [X] Text alignments -> Qt::Alignment.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <string>
#include <string_view>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Control.h"
#include "forms/Font.h"
#include "forms/PixelRect.h"
#include "forms/Region.h"

namespace qtplatform {

QColor ToQColor(forms::OleColor color);
forms::OleColor FromQColor(const QColor& color);

QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);
std::string ToPath(const QString& path);

// The families asked for, in order: the form's own face first, then CJK faces that Linux
// desktops install, so Chinese text renders wherever the named face is missing.
QStringList FontFamilies(const std::string& faceName);
// The same font object for the same font asked for, so that Qt finds its engine once.
QFont ToQFont(const forms::Font& font);
// `font` with its glyphs drawn without smoothing, made once for each font.
QFont Unsmoothed(const QFont& font);

QImage ToQImage(const forms::Bitmap& bitmap);
// The bitmap's own pixels seen as a read-only image, without a copy: valid while the bitmap lives
// and is not drawn on.
QImage ImageView(const forms::Bitmap& bitmap);

QRegion ToQRegion(const forms::Region& region);
forms::PixelRect FromQRect(const QRect& rect);

// Left 1, right 2, middle 4.
int ToButtonMask(Qt::MouseButtons buttons);
// Shift 1, Ctrl 2, Alt 4.
int ToShiftMask(Qt::KeyboardModifiers modifiers);
// The forms' name of a Qt key (Backtab is Tab with Shift; the keypad's Enter is Enter).
forms::Key ToKey(int qtKey);

// Text alignment: left, right, centred.
Qt::Alignment ToQtAlignment(forms::Alignment alignment);
// A colour as it is drawn: system colours resolved.
QColor Resolved(forms::OleColor color);

}  // namespace qtplatform
