// One form's window on Windows, and the windows of its controls.
//
// Implemented features:
//  [X] Top-level windows with CreateWindowExW: caption, icon, border style (none, fixed single,
//      sizable, fixed dialog), taskbar entry (a window kept out of the taskbar is owned by the
//      program's hidden window; a borderless one is also a tool window).
//  [X] Position and client size in twips, made in device pixels at the screen's DPI (the core's
//      pixels are those of a 96-dpi screen: pictures are drawn pixel for pixel at 100 %, each
//      picture pixel as a block of device pixels above it, text at the real DPI); moves by the
//      user written back.
//  [X] Painting with GDI into a DIB section (Win32WindowPaint.cpp, with Win32Canvas): the form's
//      surface (background and picture, from the core's bitmap), labels (GDI text in the label's
//      font, colour, alignment, word wrap, outline, opaque or transparent background), frames
//      (etched border and caption), image controls.
//  [X] Key colour with the system's colour key (WS_EX_LAYERED + LWA_COLORKEY): those pixels are
//      neither shown nor hit; label text on such a window is drawn without antialiasing. A window
//      region with SetWindowRgn. Never both on one window: a form with a region is shaped by the
//      region alone (the colour key would turn the key area black).
//  [X] Always on top (HWND_TOPMOST); windows that never activate (WS_EX_NOACTIVATE, shown with
//      SW_SHOWNOACTIVATE, MA_NOACTIVATE on clicks).
//  [X] Mouse press, move, release and double click on the body; image clicks; close requests;
//      activation; dragging by the body (the window follows the mouse under capture).
//  [X] Child controls: text boxes (EDIT), command buttons and check boxes (BUTTON), combo boxes
//      (COMBOBOX), user controls (Win32UserControl.h); the user's edits, clicks, choices and focus
//      changes go back to the form (Win32WindowControls.cpp).
//  [X] Keyboard: Tab and Shift+Tab, Esc, Enter outside multi-line text boxes and open lists, and
//      Space on buttons go to the form (Form::KeyEvent); the focus the form names is given to its
//      control's window, and given back on every activation; the focus is always drawn.
//  [X] Modal run in a nested message loop, the opener disabled meanwhile.
//  [X] A trace of label changes for the end-to-end tests (see forms/Trace.h).
//  [ ] Resizing by the user is not written back to the form.
//  [ ] A window moved onto a screen of another DPI keeps the scale of the primary screen
//      (WM_DPICHANGED is not handled).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Platform.h"
#include "forms/Trace.h"

namespace win32 {

// Registers the window classes (the forms' and the user controls'); once, before the first window.
void RegisterWindowClasses(HINSTANCE instance, HWND programWindow);
// The instance and the program's hidden window that RegisterWindowClasses was given: what windows
// are made with, and the owner of the windows kept out of the taskbar.
HINSTANCE WindowInstance();
HWND HiddenProgramWindow();

// Handles the keys the form acts on itself (Tab, Enter, Space on its controls' windows); true if
// `message` was one of them and needs no further handling.
bool TranslateFormKey(const MSG& message);

// The program's visible form window that was active last (else any that can be active): what a
// box or dialog belongs to while the active window is none of the program's visible ones. Null
// when none shows.
HWND LastActivatedFormWindow();

class Win32WindowPeer final : public forms::WindowPeer {
 public:
  explicit Win32WindowPeer(forms::Form& form);
  ~Win32WindowPeer() override;

  void Sync() override;
  void StartDrag() override;
  void RunModal() override;

  HWND Handle() const { return window_; }
  // The window of a control that has one (text box, button, user control...), made if need be.
  HWND ControlWindow(forms::Control& control);
  forms::Form& GetForm() const { return form_; }
  // The control's window has ended (UserControl::Terminate).
  void ForgetControl(forms::Control& control);

  // The peer of a form, if it has a Windows one.
  static Win32WindowPeer* Of(const forms::Form& form);
  // The peer whose window is `window`; null for any other window.
  static Win32WindowPeer* OfWindow(HWND window);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Child {
    HWND window = nullptr;
    HFONT font = nullptr;
    forms::Font fontSpec;
    std::wstring text;
    bool multiLine = false;
  };

  void EnsureWindow();
  void SyncStyles();
  void SyncIcon();
  void SyncGeometry();
  void SyncShape();
  void SyncControls();
  void SyncChild(forms::Control& control, Child& child);
  void SyncVisibility();
  void Paint();
  void PaintLabel(HDC dc, const forms::Label& label, bool keyed);
  void PaintFrame(HDC dc, const forms::Frame& frame);
  RECT ToPixels(int left, int top, int width, int height) const;
  // Notes where a left press on the window was, for a drag it begins.
  void RememberPress(LPARAM lParam);
  void SendMouse(forms::MouseEventType type, int button, WPARAM wParam, LPARAM lParam);
  void FollowMouse();
  void EndDrag();
  void WriteBackPosition();
  void OnCommand(WPARAM wParam, LPARAM lParam);
  forms::Control* ControlOf(HWND window) const;
  // Gives the keyboard to the form's focus control; false when it has no window to take it.
  bool RestoreFocus();

  forms::Form& form_;
  HWND window_ = nullptr;
  std::map<forms::Control*, Child> children_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool syncing_ = false;
  bool resyncWanted_ = false;
  bool dragging_ = false;
  POINT dragCursorStart_{};
  POINT dragWindowStart_{};
  // Where the left button was pressed on this window, on the screen, while it is down. A drag
  // begun by that press keeps the window's offset from it: a busy program may handle the press
  // after the pointer has moved on.
  std::optional<POINT> pressedAt_;
  int topmostRequestsApplied_ = -1;
  std::string iconName_;
  HICON icon_ = nullptr;
  bool iconApplied_ = false;
  std::optional<forms::OleColor> keyApplied_;
  std::optional<forms::Region> regionApplied_;
  bool shapeApplied_ = false;
  forms::Control* focusApplied_ = nullptr;
  bool focusOnActivate_ = false;
  bool inModalLoop_ = false;
  forms::LabelTrace trace_;
};

}  // namespace win32
