// The setup window: the speaker types the talk length and starts the countdown or the count-up.
#pragma once

#include "forms/Form.h"
#include "skinbutton/SkinButton.h"

namespace app {

constexpr const char* kBadLengthMessage =
    "请输入演讲时间的分钟数:0 到 32767 之间的整数。";

class FrmMain : public forms::Form {
 public:
  FrmMain();

  forms::Label Label2;
  forms::TextBox txtSetTime;
  forms::Label Label3;
  skinbutton::SkinButton cmdOK2;
  skinbutton::SkinButton cmdOK;
  forms::Label lblaAbout;
  forms::Label Label1;

  void cmdOK_Click();
  void cmdOK2_Click();
  void lblaAbout_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_MouseMove(int button, int shift, float x, float y) override;
};

FrmMain& frmMain();
FrmMain* frmMainIfLoaded();
void DiscardMainWindow();

}  // namespace app
