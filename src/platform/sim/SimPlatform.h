// Headless backend for tests.
//
// Implemented features:
//  [X] Virtual clock: AdvanceBy runs every timer tick due within the step, in time order.
//  [X] Scripted message-box answers, with a record of every box shown.
//  [X] Deterministic text metrics (see MeasureText).
//  [X] Injected mouse presses on forms and controls, button clicks.
//  [X] Settable screen size, application folder, previous-instance answer; event log.
//  [ ] Pixels of text: windows are inspected through their forms' state, not rendered.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/Platform.h"

namespace sim {

struct MessageBoxCall {
  std::string text;
  int style = 0;
  std::string title;
};

class SimPlatform : public forms::Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  // --- Platform ------------------------------------------------------------------------------
  std::unique_ptr<forms::WindowPeer> CreateWindowPeer(forms::Form& form) override;
  void StartTimer(forms::Timer& timer) override;
  void StopTimer(forms::Timer& timer) override;
  int ShowMessageBox(std::string_view text, int style, std::string_view title) override;
  forms::TextExtent MeasureText(const forms::Font& font, std::string_view text) override;
  forms::ScreenMetrics Screen() override { return screen_; }
  forms::OleColor SystemColor(int index) override;
  void DoEvents() override { ++doEventsCalls_; }
  void Quit() override { quitRequested_ = true; }
  std::filesystem::path AppFolder() override { return appFolder_; }
  bool PrevInstance() override { return prevInstance_; }
  void LogEvent(std::string_view text) override { eventLog_.emplace_back(text); }

  // --- Time ----------------------------------------------------------------------------------
  std::int64_t NowMs() const { return nowMs_; }
  // Moves the clock forward by `ms`, firing every tick that falls due on the way in order.
  void AdvanceBy(std::int64_t ms);
  // Milliseconds until the next tick is due, or -1 when no timer runs.
  std::int64_t NextDueInMs() const;
  bool IsScheduled(const forms::Timer& timer) const { return timers_.count(&timer) != 0; }

  // --- Dialogs -------------------------------------------------------------------------------
  void QueueAnswer(int result) { answers_.push_back(result); }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }
  void ClearMessageBoxes() { messageBoxes_.clear(); }

  // --- Input ---------------------------------------------------------------------------------
  // Presses and releases `button` in the middle of a label (or at a form pixel).
  void Press(forms::Control& control, int button, int shift = 0);
  void PressForm(forms::Form& form, int xPixels, int yPixels, int button, int shift = 0);
  void MoveMouse(forms::Form& form, int xPixels, int yPixels, int buttons, int shift = 0);
  void Click(forms::CommandButton& button);
  int DragRequests(const forms::Form& form) const;

  // --- Environment ---------------------------------------------------------------------------
  void SetScreen(forms::ScreenMetrics screen) { screen_ = screen; }
  void SetAppFolder(std::filesystem::path folder) { appFolder_ = std::move(folder); }
  void SetPrevInstance(bool running) { prevInstance_ = running; }
  const std::vector<std::string>& EventLog() const { return eventLog_; }
  void ClearEventLog() { eventLog_.clear(); }
  bool QuitRequested() const { return quitRequested_; }
  int ModalRuns() const { return modalRuns_; }
  int DoEventsCalls() const { return doEventsCalls_; }

  // Called by the window peers.
  void NoteDrag(const forms::Form& form) { ++drags_[&form]; }
  void NoteModal() { ++modalRuns_; }

 private:
  struct Schedule {
    std::int64_t dueMs;
    std::uint64_t order;  // ties fire in the order the timers were started
  };

  std::int64_t nowMs_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<const forms::Timer*, Schedule> timers_;
  std::deque<int> answers_;
  std::vector<MessageBoxCall> messageBoxes_;
  forms::ScreenMetrics screen_;
  std::filesystem::path appFolder_;
  bool prevInstance_ = false;
  bool quitRequested_ = false;
  int modalRuns_ = 0;
  int doEventsCalls_ = 0;
  std::vector<std::string> eventLog_;
  std::map<const forms::Form*, int> drags_;
};

}  // namespace sim
