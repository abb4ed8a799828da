#include "popup/frmTS.h"

#include <memory>
#include <utility>

#include "forms/Resources.h"
#include "popup/modTS.h"
#include "timer/WindowHelpers.h"

namespace popup {
namespace {

forms::FormSlot<FrmTS> gSlot;

constexpr forms::OleColor kRed = forms::Rgb(255, 0, 0);

}  // namespace

FrmTS& frmTS() {
  return gSlot.Get();
}
FrmTS* frmTSIfLoaded() {
  return gSlot.IfLoaded();
}
void DiscardReminder() {
  gSlot.Discard();
}

FrmTS::FrmTS()
    : forms::Form("Form2"),
      Label1(*this, "Label1"),
      Label2(*this, "message"),
      Timer1(*this, 8000, false),
      Timer2(*this, 500, true),
      TmSlide(*this, kSlideStepMs, false) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(false);
  // The popup appears over the speaker's slides: the presentation keeps the keyboard (and with it
  // the clicker).
  SetActivatesOnShow(false);
  SetBackColor(kSignboardKey);
  Move(0, 0, 3285, 1515);
  SetPicture(
      std::make_shared<forms::Bitmap>(forms::DecodePicture(resources::Find("signboard.png"))));

  Label1.Move(120, 120, 2835, 255);
  Label1.SetFont(forms::SongTi(12, true));
  Label1.SetForeColor(forms::kBlack);
  Label1.SetBackTransparent(true);
  Label1.SetCaption("消息");
  Label1.OnMouseDown = [this](int button, int shift, float x, float y) {
    Label1_MouseDown(button, shift, x, y);
  };

  // Two wrapped lines of message fit.
  Label2.Move(120, 480, 2835, 495);
  Label2.SetFont(forms::SongTi(9, true));
  Label2.SetForeColor(forms::kBlack);
  Label2.SetBackTransparent(true);
  Label2.OnMouseDown = [this](int button, int shift, float x, float y) {
    Label2_MouseDown(button, shift, x, y);
  };

  Timer1.OnTimer = [this] { Timer1_Timer(); };
  Timer2.OnTimer = [this] { Timer2_Timer(); };
  TmSlide.OnTimer = [this] { TmSlide_Timer(); };
}

void FrmTS::Form_Load() {
  ShapeForm(*this, kSignboardKey);
  // Right edge on the screen's right edge, the whole window just below the bottom edge.
  Move(forms::screen::Width() - Width(), forms::screen::Height());
  // On top from the start, so the rise is seen over a full-screen presentation too.
  timer::KeepOnTop(*this);
  Show();
  TmSlide.SetEnabled(true);
}

void FrmTS::SetMessage(std::string message) {
  switch (motion_) {
    case Motion::Rising:
      waitingMessage_ = std::move(message);
      break;
    case Motion::Resting:
      ShowMessage(std::move(message));
      break;
    case Motion::Falling:
      break;  // closing already; ShowReminder gives the message to a fresh popup
  }
}

void FrmTS::ShowMessage(std::string message) {
  Timer1.SetEnabled(false);
  Label2.SetCaption(std::move(message));
  Timer1.SetEnabled(true);
}

void FrmTS::TmSlide_Timer() {
  ++step_;
  if (motion_ == Motion::Rising) {
    Show();
    SetTop(Top() - step_);
  } else {
    SetTop(Top() + step_);
  }
  if (step_ < kSlideSteps) return;
  TmSlide.SetEnabled(false);
  if (motion_ == Motion::Rising) {
    Arrive();
  } else {
    Discard();
  }
}

void FrmTS::Arrive() {
  motion_ = Motion::Resting;
  // The flashing starts over as at load, so the message that appears now stays black for its
  // first second instead of turning red a moment after the rise ends. Restarting Timer2 also
  // restarts its stay-on-top rhythm, which begins again here.
  Label2.SetForeColor(forms::kBlack);
  NextIsRed = false;
  Timer2.SetEnabled(false);
  Timer2.SetEnabled(true);
  timer::KeepOnTop(*this);
  if (waitingMessage_) ShowMessage(*std::exchange(waitingMessage_, std::nullopt));
}

void FrmTS::Timer1_Timer() {
  Unload();
}

void FrmTS::Timer2_Timer() {
  if (NextIsRed) {
    Label2.SetForeColor(kRed);
    NextIsRed = false;
  } else {
    Label2.SetForeColor(forms::kBlack);
    NextIsRed = true;
  }
  timer::KeepOnTop(*this);
}

void FrmTS::Form_Unload(int& cancel) {
  cancel = 1;
  if (motion_ == Motion::Falling) return;
  motion_ = Motion::Falling;
  step_ = 0;
  waitingMessage_.reset();
  // The popup is closing: its message no longer flashes or counts down.
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  // From wherever it is now, also part way up or where the user dragged it.
  TmSlide.SetEnabled(false);
  TmSlide.SetEnabled(true);
}

void FrmTS::Form_MouseDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  // While it slides the popup moves itself, and a drag would fight those moves.
  if (button == forms::kLeftButton && motion_ == Motion::Resting) timer::StartDrag(*this);
}

// A press on the title or the message takes the press from the form, so it never drags the popup;
// there is nothing else to do.
void FrmTS::Label1_MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
void FrmTS::Label2_MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

}  // namespace popup
