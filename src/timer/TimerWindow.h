// What the countdown and the count-up window share: borderless see-through digits at the top
// right of the screen, ticking once a second, dragged with the left button and stopped with the
// right one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Form.h"
#include "forms/Translation.h"
#include "settings/Options.h"

namespace timer {

// The digits' colour unless the settings file holds another.
constexpr forms::OleColor kDesignDigitColor = forms::Rgb(0, 0, 192);
// What digits asked to be in the see-through key colour are drawn in.
constexpr forms::OleColor kNearestToKey = forms::Rgb(0, 0, 254);
// The colours that tell the speaker something: time is getting short, or is over.
constexpr forms::OleColor kEarlyWarningColor = forms::Rgb(255, 165, 0);
constexpr forms::OleColor kAlarmColor = forms::Rgb(255, 0, 0);

// What the reminder says when the talk time is up.
constexpr const char* kTimeUpMessage = forms::TrNoop("您的演讲时间已到,请注意控制演讲时间!");
// The sound of the chime option, from the program's resources.
constexpr const char* kChimeSound = "chime.wav";

// The outline that reads on any slide around digits of `color`: white around dark digits, black
// around light ones.
forms::OleColor OutlineColorFor(forms::OleColor color);

// The digits' font: bold 宋体 at `points`.
forms::Font DigitFont(int points);
// The size in points to draw the digits' `text` in: `points`, or where the text (with
// `ringPixels` more on each axis, an outline's ring) would not fit in `area` at that size, the
// largest size at which it does; 1 at least.
int FittingDigitPoints(int points, std::string_view text, int ringPixels,
                       const forms::PixelRect& area);

// "07" for 7, "42" for 42, "100" for 100.
std::string TwoDigits(int value);
// "mm:ss" while hours is 0, "hh:mm:ss" otherwise.
std::string FormatTime(int hours, int minutes, int seconds);

class TimerWindow;
class Timers;

// What the timer windows need from the program around them, handed over once at start-up.
struct TimerWindowLinks {
  // A right press on the digits: the stop command, with its question.
  std::function<void()> stopRequested;
  // A middle press on the digits: the tray menu, where the desktop has no tray.
  std::function<void()> menuRequested;
  // A timer that has ended where no tray icon leads back to the program: the setup window again.
  std::function<void()> backToSetup;
  // The stored digit colour, read each time a timer window loads; nullopt keeps the design colour.
  std::function<std::optional<forms::OleColor>()> storedDigitColor;
  // The speaker's options, read each time a timer window loads; without them all are off.
  std::function<settings::Options()> options;
  // A timer window has loaded or taken new options (the window), or is unloading (nullptr):
  // what lasts as long as a timer runs (the global shortcuts) follows.
  std::function<void(const TimerWindow* running)> runningChanged;
  // What a timer window says of its end (EndInView) may have changed: a tick, a pause, a minute
  // more or less, time-up; nullptr when the window unloads. Called often: the receiver compares.
  std::function<void(const TimerWindow* window)> endChanged;
};

class TimerWindow : public forms::Form {
 public:
  TimerWindow(Timers& timers, std::string caption);

  forms::Label digits;
  forms::Timer tickTimer;
  // The time shown at the next tick; one second ahead of the text.
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  // Hours:Minutes:Seconds as a number of seconds.
  int TotalSeconds() const { return Hours * 3600 + Minutes * 60 + Seconds; }
  // Hours:Minutes:Seconds from a number of seconds.
  void SetTotalSeconds(int seconds);

  // A paused timer does not tick; the tray menu's pause item and its shortcut switch it.
  bool Paused() const { return !tickTimer.Enabled(); }
  void SetPaused(bool paused);
  // A minute more or less (or any number of seconds, negative for less) for the talk: a
  // countdown gains or loses the time, a count-up's target moves. Never below 00:00.
  virtual void AdjustBy(int /*seconds*/) {}
  // What the speaker is told of the end in the tray's tooltip: "结束于 14:32", "超时 3 分钟";
  // empty when there is nothing to say (a count-up, a window not started).
  virtual std::string EndInView() const { return {}; }

  // The user's colour for the digits, shown whenever no warning colour applies. The see-through
  // key colour itself would make them vanish for good, so it becomes the nearest colour that is
  // not the key.
  void SetDigitColor(forms::OleColor color);
  // The user's colour as set (the key colour included), whatever warning colour shows now.
  forms::OleColor DigitColor() const { return userColor_; }
  // Fits the window to the digits and puts it 300 twips from the top and 500 twips from the right
  // edge of the chosen screen (the primary one when that screen is gone), or as near to there as
  // that screen's work area allows.
  void PlaceWindow();
  void OnDigitsPressed(int button, int shift, float x, float y);
  // Ends this timer and shows the setup window (TimerWindowLinks::backToSetup).
  void BackToSetup();

  const settings::Options& Options() const { return options_; }
  // Counts on with new options: the digits take their size and outline at once, keeping the
  // window's right edge where it is, and the global shortcuts come or go.
  void ApplyOptions(const settings::Options& options);

 protected:
  // The run's timers, which this window is one of.
  Timers& timers_;

  // Sets the background to the key colour, puts the window on top and reads the options.
  void PrepareWindow();
  // Makes the stored digit colour the digits' colour; without one the design colour stays.
  void ApplyStoredColor();
  // A colour that overrides the user's while it is set (a warning, the overtime, a target
  // reached); nullopt gives the user's colour back.
  void SetSignalColor(std::optional<forms::OleColor> color);
  // Shows `text` as the digits, at the size that fits their screen (see FitDigitSize); when that
  // size changes, the window fits the digits anew.
  void ShowTime(std::string text);
  // Widens or narrows the window to its digits, keeping its right edge where the work area of its
  // screen allows.
  void FitToDigits();
  // Moves the window as little as possible into the work area of the screen it is on.
  void KeepInWorkArea();
  // The talk time is up (or the count-up target reached): the reminder rises, with the chime if
  // the speaker wants one.
  void RaiseReminder();
  // The options changed: the subclass brings its colours up to date.
  virtual void OptionsChanged() {}
  // The timer was paused or continued.
  virtual void PausedChanged() {}
  // Tells the program that EndInView may say something new (TimerWindowLinks::endChanged).
  void NotifyEndChanged();
  // Digits let go partly off the screen come back onto it, so they can be seen and grabbed.
  void OnDragEnded() override;
  virtual void Tick() = 0;
  forms::UnloadDecision OnUnload() override;

 private:
  void ShowDigitColor();
  // The work area of the screen that holds the window.
  forms::PixelRect WorkArea() const;
  // Gives the digits the speaker's size, or where their text would not fit in `area` at it, the
  // largest size that does. The size stays while the text keeps its length and still fits, so
  // the digits do not change size from one second to the next. True if the size changed.
  bool FitDigitSize(const forms::PixelRect& area);

  // What the digits' size was last fitted to: the length of the text and the area.
  struct FittedFor {
    std::size_t length = 0;
    forms::PixelRect area;
  };
  std::optional<FittedFor> fittedFor_;
  settings::Options options_;
  forms::OleColor userColor_ = kDesignDigitColor;
  std::optional<forms::OleColor> signalColor_;
};

}  // namespace timer
