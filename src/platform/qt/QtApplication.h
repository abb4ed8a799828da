// The program's start on the Qt desktop. This header is free of Qt types, so the entry point
// needs no toolkit header.
//
// Implemented features:
//  [X] The X11 platform plugin on Wayland sessions unless the user chose one.
//  [X] The application object, kept alive while no window is visible (the tray keeps the program).
//  [X] The Qt backend installed for the forms run-time; the entry routine run inside Dispatch.
//  [X] The event loop, skipped when the entry routine already asked to quit.
//  [X] Memory freed by start-up work and by hidden windows given back to the system (glibc).
#pragma once

#include <functional>

namespace qtplatform {

// Runs `entry` and then the event loop until the program quits; `teardown` runs after the loop
// while the backend is still installed (it should unload every form). Returns the exit status.
int RunApplication(int& argc, char** argv, const std::function<void()>& entry,
                   const std::function<void()>& teardown);

// Gives the heap's free memory back to the system, where the C library can: after work that
// freed much of it (start-up, a window that hides for long), so a program that counts for an hour
// does not hold it all that time.
void GiveBackFreedMemory();

}  // namespace qtplatform
