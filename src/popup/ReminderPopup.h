// The reminder popup: a signboard-shaped window that rises from the bottom right corner of the
// screen, shows a flashing message, keeps itself above every other window and slides back down
// eight seconds after the message was set. It never takes the keyboard focus.
//
// The rise and the fall each take 60 growing steps (1, 2, ... 60 twips, 1830 in all), one every
// kSlideStepMs, so each lasts about a second whatever the machine's speed.
#pragma once

#include <optional>
#include <string>

#include "forms/Form.h"

namespace popup {

// The colour around the signboard picture that the popup's shape cuts away.
constexpr forms::OleColor kSignboardKey = forms::Rgb(41, 81, 115);

class ReminderPopup : public forms::Form {
 public:
  enum class Motion { Rising, Resting, Falling };

  static constexpr int kSlideSteps = 60;
  static constexpr int kSlideStepMs = 16;
  // 1 + 2 + ... + 60.
  static constexpr int kSlideDistance = kSlideSteps * (kSlideSteps + 1) / 2;

  // `screen` (0 is the primary) is the one whose bottom right corner the popup rises from.
  explicit ReminderPopup(int screen = 0);

  forms::Label title;
  forms::Label message;
  // Closes the popup 8000 ms after the message was set.
  forms::Timer closeTimer;
  // Flashes the message and re-asserts always-on-top every 500 ms from load.
  forms::Timer flashTimer;
  // Which colour the next flashTimer tick gives the message.
  bool nextIsRed = false;

  Motion GetMotion() const { return motion_; }
  // Shows `message` and starts the 8000 ms to the close; while the popup is still rising, both
  // wait for its arrival, and a later message replaces a waiting one.
  void SetMessage(std::string text);

  void OnTitlePressed(int button, int shift, float x, float y);
  void OnMessagePressed(int button, int shift, float x, float y);
  void OnCloseTimer();
  void OnFlashTimer();

 protected:
  void OnLoad() override;
  void OnMouseDown(int button, int shift, float x, float y) override;
  // A popup let go partly off the screen comes back onto it, message and all.
  void OnDragEnded() override;
  // Starts the slide-out and refuses the unload: the last step of the slide ends the form. So
  // Unload returns false here, and the form stays loaded (GetMotion() is Falling) until then.
  forms::UnloadDecision OnUnload() override;

 private:
  void OnSlideStep();
  void Arrive();
  void ShowMessage(std::string text);

  forms::Timer slideTimer;
  int screen_;
  Motion motion_ = Motion::Rising;
  int step_ = 0;
  std::optional<std::string> waitingMessage_;
};

}  // namespace popup
