// The window of a user control (a control the program paints itself) on a form's window: a window
// class of ours, and the hooks put on it.
//
// Implemented features:
//  [X] The control's picture and text runs, its region (set by the form's sync), its pointer (the
//      custom pointer is a hand).
//  [X] Mouse press, move, release, click and double click, in pixels relative to the control;
//      keys (down and up, and the characters they type) through the form (Form::KeyEvent,
//      Form::CharacterTyped); focus in and out. Clicks do not activate a window that never
//      activates.
//  [X] Hooks by real window subclassing (SetWindowSubclass): pointer moves and departures run
//      through the control's hooks, with the window's own handling as DefSubclassProc; the "no
//      such window" and "another process" checks; pointer departures with TrackMouseEvent.
//  [X] A control hooked before its form has a window gets its window under the program's hidden
//      window; the form's window takes it in later.
#pragma once

#include <windows.h>

#include <map>

#include "forms/ControlEvents.h"
#include "forms/UserControl.h"

namespace win32 {

// Registers the user controls' window class (part of RegisterWindowClasses).
void RegisterControlClass(HINSTANCE instance);

// The user control windows by their control; a control is hooked while it loads, before its
// form first syncs, so its window is made on demand.
std::map<const forms::UserControl*, HWND>& ControlWindows();
// Makes the window of `control` under `parent`; null if the system refuses.
HWND CreateControlWindow(forms::UserControl& control, HWND parent);

// Hooks on user controls' windows (Platform::HookControlEvents and its kin).
forms::HookResult HookControlWindow(forms::UserControl& control, forms::ControlEventHook& hook);
void UnhookControlWindow(forms::UserControl& control, forms::ControlEventHook& hook);
void RequestPointerLeft(forms::UserControl& control);
void EndControlWindow(forms::UserControl& control);

}  // namespace win32
