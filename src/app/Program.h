// The program's start-up: refuses a second copy, loads the hidden About window (which adds the
// tray icon) and shows the setup window.
#pragma once

namespace app {

// The program's entry, run by the backend once its event loop is ready.
void Main();

// Discards every form and forgets the timer in use, so a test starts from a fresh program.
void ResetProgram();

}  // namespace app
