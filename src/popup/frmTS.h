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

class FrmTS : public forms::Form {
 public:
  enum class Motion { Rising, Resting, Falling };

  static constexpr int kSlideSteps = 60;
  static constexpr int kSlideStepMs = 16;
  // 1 + 2 + ... + 60.
  static constexpr int kSlideDistance = kSlideSteps * (kSlideSteps + 1) / 2;

  FrmTS();

  forms::Label Label1;
  forms::Label Label2;
  // Closes the popup 8000 ms after the message was set.
  forms::Timer Timer1;
  // Flashes the message and re-asserts always-on-top every 500 ms from load.
  forms::Timer Timer2;
  // Which colour the next Timer2 tick gives the message.
  bool NextIsRed = false;

  Motion GetMotion() const { return motion_; }
  // Shows `message` and starts the 8000 ms to the close; while the popup is still rising, both
  // wait for its arrival, and a later message replaces a waiting one.
  void SetMessage(std::string message);

  void Label1_MouseDown(int button, int shift, float x, float y);
  void Label2_MouseDown(int button, int shift, float x, float y);
  void Timer1_Timer();
  void Timer2_Timer();

 protected:
  void Form_Load() override;
  void Form_MouseDown(int button, int shift, float x, float y) override;
  // Starts the slide-out and refuses the unload: the last step of the slide ends the form. So
  // Unload returns false here, and the form stays loaded (GetMotion() is Falling) until then.
  void Form_Unload(int& cancel) override;

 private:
  void TmSlide_Timer();
  void Arrive();
  void ShowMessage(std::string message);

  forms::Timer TmSlide;
  Motion motion_ = Motion::Rising;
  int step_ = 0;
  std::optional<std::string> waitingMessage_;
};

// The live popup, loading it (which starts its rise) if needed.
FrmTS& frmTS();
FrmTS* frmTSIfLoaded();
// Ends the popup at once, without the slide-out, as at program end.
void DiscardReminder();

}  // namespace popup
