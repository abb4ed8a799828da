// The form window's child controls: their windows made and kept in step with the controls, and
// the users' edits, clicks, choices and focus changes sent back to the form.
#include <algorithm>
#include <string>

#include "forms/Choices.h"
#include "forms/Runtime.h"
#include "platform/win32/Win32Convert.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32UserControl.h"
#include "platform/win32/Win32Window.h"

namespace win32 {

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
                                     nullptr, WindowInstance(), nullptr);
      break;
    }
    case forms::ControlKind::CommandButton:
      child.window = CreateWindowExW(0, L"BUTTON", L"", common | BS_PUSHBUTTON | BS_NOTIFY, 0, 0, 1,
                                     1, window_, nullptr, WindowInstance(), nullptr);
      break;
    case forms::ControlKind::CheckBox:
      child.window = CreateWindowExW(0, L"BUTTON", L"", common | BS_AUTOCHECKBOX | BS_NOTIFY, 0, 0,
                                     1, 1, window_, nullptr, WindowInstance(), nullptr);
      break;
    case forms::ControlKind::ComboBox:
      child.window = CreateWindowExW(0, L"COMBOBOX", L"", common | CBS_DROPDOWNLIST | WS_VSCROLL, 0,
                                     0, 1, 200, window_, nullptr, WindowInstance(), nullptr);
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

}  // namespace win32
