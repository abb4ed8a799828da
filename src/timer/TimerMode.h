// Which timer window the tray commands act on. Each start sets it; nothing resets it, so after a
// stop the commands still act on the window of the last start.
#pragma once

namespace timer {

enum class TimerMode { None, Countdown, CountUp };

TimerMode CurrentMode();
void SetCurrentMode(TimerMode mode);

class TimerWindow;
// The window the tray commands act on: the countdown window in countdown mode, the count-up
// window otherwise (also before any start). A window that is not loaded is loaded, hidden.
TimerWindow& WindowInUse();
// The same window if it is loaded; nullptr otherwise.
TimerWindow* WindowInUseIfLoaded();
// The window of the timer that runs: the window in use, loaded and on screen (its digits may be
// hidden, or paused); nullptr before a start, after a stop, and while a command has only loaded
// it hidden.
TimerWindow* RunningTimer();

}  // namespace timer
