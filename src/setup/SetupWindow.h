// The setup window: the speaker types the talk length and starts the countdown or the count-up.
#pragma once

#include <functional>

#include "forms/Form.h"
#include "skinbutton/SkinButton.h"

namespace setup {

constexpr const char* kBadLengthMessage = "请输入演讲时间的分钟数:0 到 32767 之间的整数。";

// The About link shows the About window: the program hands over how, once at start-up.
void ConnectSetupWindow(std::function<void()> aboutRequested);

class SetupWindow : public forms::Form {
 public:
  SetupWindow();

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
};

SetupWindow& setupWindow();
SetupWindow* setupWindowIfLoaded();
void DiscardSetupWindow();
// Begins decoding the setup window's picture ahead of its loading (resources::DecodeAhead).
void DecodePictureAhead();

}  // namespace setup
