// Later starts of the program on Windows: a later copy finds the running copy's program window by
// its class and sends it the request in a WM_COPYDATA message; the message's result is the
// answer. Each side makes sure the other process runs as the same user.
//
// Implemented features:
//  [X] The running copy is found among the windows of the program class, skipping this process's
//      own; a window of another user's process is never sent to.
//  [X] Requests from another user's window, with another tag, or longer than
//      forms::kMaxHandoverBytes are refused without reaching the program, and logged.
//  [X] The answer goes back (ReplyMessage) before anything the program deferred runs, so a
//      question it asks never keeps the later copy waiting.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "forms/Platform.h"

namespace win32 {

using LaterStartHandler = std::function<forms::HandoverAnswer(std::string_view)>;

// In a later start: hands `request` to the running copy's window of class `programClass`.
// `self` is this copy's program window, which the running copy checks the sender by.
std::optional<forms::HandoverAnswer> HandToWindowOfClass(const wchar_t* programClass, HWND self,
                                                         std::string_view request);

// In the running copy: a WM_COPYDATA that reached the program window. Returns the message's
// result.
LRESULT ReceiveLaterStart(WPARAM sender, LPARAM data, const LaterStartHandler& onRequest);

}  // namespace win32
