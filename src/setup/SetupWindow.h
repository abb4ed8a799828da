// The setup window: the speaker types the talk length and starts the countdown or the count-up.
#pragma once

#include <functional>

#include "forms/Form.h"
#include "forms/Translation.h"
#include "skinbutton/SkinButton.h"

namespace settings {
class ToldProblems;
}
namespace timer {
class Timers;
}

namespace setup {

constexpr const char* kBadLengthMessage =
    forms::TrNoop("请输入演讲时间的分钟数:0 到 32767 之间的整数。");

class SetupWindow : public forms::Form {
 public:
  // A start hands its length to `timers` and shows one of them; the entry's length is kept in the
  // settings file, whose problems `told` says once; the About link calls `aboutRequested`.
  SetupWindow(timer::Timers& timers, settings::ToldProblems& told,
              std::function<void()> aboutRequested);

  forms::Label prompt;
  forms::TextBox lengthEntry;
  forms::Label minutesLabel;
  skinbutton::SkinButton countUpButton;
  skinbutton::SkinButton countdownButton;
  forms::Label aboutLink;
  forms::Label authorLabel;

  void OnCountdownClicked();
  void OnCountUpClicked();
  void OnAboutLinkClicked();

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnMouseMove(int button, int shift, float x, float y) override;

 private:
  timer::Timers& timers_;
  settings::ToldProblems& told_;
  std::function<void()> aboutRequested_;
};

// Begins decoding the setup window's picture ahead of its loading (resources::DecodeAhead).
void DecodePictureAhead();

}  // namespace setup
