// The form window's painting: its surface, labels, frames and image controls, drawn into a canvas.
#include <algorithm>
#include <optional>
#include <string>

#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/LabelLayout.h"
#include "platform/win32/Win32Canvas.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Window.h"

namespace win32 {

void Win32WindowPeer::PaintLabel(HDC dc, const forms::Label& label, bool keyed) {
  RECT area = ToPixels(label.Left(), label.Top(), label.Width(), label.Height());
  if (!label.BackTransparent()) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(form_.BackColor()));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }
  const forms::LabelLayout layout = forms::LayOutLabel(label);
  const std::wstring text = Wide(layout.text);
  if (text.empty()) return;
  UINT format = DT_NOPREFIX | DT_TOP | (layout.wraps ? DT_WORDBREAK : DT_NOCLIP);
  if (layout.alignment == forms::Alignment::Right) format |= DT_RIGHT;
  if (layout.alignment == forms::Alignment::Center) format |= DT_CENTER;
  const GdiFont font(label.GetFont(), !keyed);
  const HGDIOBJ old = SelectObject(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  // The ring in device pixels, as the rectangle.
  const int ring = ToDevice(layout.ring);
  RECT textArea{area.left + ring, area.top + ring, area.right - ring, area.bottom - ring};
  if (layout.wraps) IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  if (layout.outline) {
    SetTextColor(dc, ToColorRef(*layout.outline));
    for (const forms::PixelOffset& stamp : forms::OutlineStamps(ring)) {
      RECT shifted = textArea;
      OffsetRect(&shifted, stamp.dx, stamp.dy);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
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

}  // namespace win32
