// The program's start-up: refuses a second copy, loads the hidden About window (which adds the
// tray icon) and shows the setup window.
#pragma once

#include "app/CommandLine.h"

namespace app {

// The program's entry, run by the backend once its event loop is ready: the setup window, or a
// timer started at once when the command line asks for one.
void Main(const StartRequest& request = {});

// Start-up work that needs no window system, begun on another core before the backend starts its
// own: the setup window's picture.
void PrepareAhead();

// Discards every form and forgets the timer in use, so a test starts from a fresh program.
void ResetProgram();

}  // namespace app
