// The program's icon in the notification area: one record, shared by the three routines that add
// the icon, show a balloon from it and delete it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/Form.h"
#include "forms/Tray.h"

namespace tray {

// The icon record. It is never cleared: each routine overwrites only the fields it sets, so
// DeleteTrayIcon names the icon by the owner and number the add left in it.
extern forms::NotifyIconData TrayIconData;

// Adds the icon: the owner's window icon as its picture and `tip` as its tooltip. Mouse actions
// on it reach the owner's OnMouseMove handler (see forms/Tray.h).
void AddTrayIcon(forms::Form& owner, std::string_view tip);
// Shows a balloon from the icon with `text`, `title` and the balloon icon `iconKind`
// (forms::kNiifInfo...); the icon and its tooltip stay as they are.
void ShowTrayBalloon(forms::Form& owner, std::string_view text, std::string_view title,
                     int iconKind);
// Removes the icon that the record names.
void DeleteTrayIcon();

// `text` as a fixed-width text field of `width` bytes in code page 936 holds it: cut, at a
// character boundary, to at most width - 1 bytes (the last byte is the NUL). A character that has
// no form in the code page counts as one byte, the "?" it would become.
std::string FitTextField(std::string_view text, std::size_t width);

}  // namespace tray
