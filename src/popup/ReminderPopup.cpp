#include "popup/ReminderPopup.h"

#include <memory>
#include <utility>

#include "forms/Resources.h"
#include "forms/Translation.h"
#include "popup/ShapeFromPicture.h"

namespace popup {
namespace {

constexpr forms::OleColor kRed = forms::Rgb(255, 0, 0);

}  // namespace

ReminderPopup::ReminderPopup(int screen)
    : forms::Form(forms::Tr("Form2")),
      title(*this, "title"),
      message(*this, "message"),
      closeTimer(*this, 8000, false),
      flashTimer(*this, 500, true),
      slideTimer(*this, kSlideStepMs, false),
      screen_(screen) {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(false);
  // The popup appears over the speaker's slides: the presentation keeps the keyboard (and with it
  // the clicker).
  SetActivatesOnShow(false);
  SetBackColor(kSignboardKey);
  Move(0, 0, 3285, 1515);
  SetPicture(resources::LoadPicture("signboard.png"));

  title.Move(120, 120, 2835, 255);
  title.SetFont(forms::SongTi(12, true));
  title.SetForeColor(forms::kBlack);
  title.SetBackTransparent(true);
  title.SetCaption(forms::Tr("消息"));
  title.onMouseDown = [this](int button, int shift, float x, float y) {
    OnTitlePressed(button, shift, x, y);
  };

  // Two wrapped lines of message fit.
  message.Move(120, 480, 2835, 495);
  message.SetFont(forms::SongTi(9, true));
  message.SetForeColor(forms::kBlack);
  message.SetBackTransparent(true);
  message.onMouseDown = [this](int button, int shift, float x, float y) {
    OnMessagePressed(button, shift, x, y);
  };

  closeTimer.onTick = [this] { OnCloseTimer(); };
  flashTimer.onTick = [this] { OnFlashTimer(); };
  slideTimer.onTick = [this] { OnSlideStep(); };
}

void ReminderPopup::OnLoad() {
  ShapeFromPicture(*this, kSignboardKey);
  // Right edge on the screen's right edge, the whole window just below the bottom edge.
  const forms::screen::Area screen = forms::screen::AreaOf(screen_);
  Move(screen.right - Width(), screen.bottom);
  // On top from the start, so the rise is seen over a full-screen presentation too.
  KeepOnTop();
  Show();
  slideTimer.SetEnabled(true);
}

void ReminderPopup::SetMessage(std::string text) {
  switch (motion_) {
    case Motion::Rising:
      waitingMessage_ = std::move(text);
      break;
    case Motion::Resting:
      ShowMessage(std::move(text));
      break;
    case Motion::Falling:
      break;  // closing already; Reminder::Show gives the message to a fresh popup
  }
}

void ReminderPopup::ShowMessage(std::string text) {
  closeTimer.SetEnabled(false);
  message.SetCaption(std::move(text));
  closeTimer.SetEnabled(true);
}

void ReminderPopup::OnSlideStep() {
  ++step_;
  if (motion_ == Motion::Rising) {
    Show();
    SetTop(Top() - step_);
  } else {
    SetTop(Top() + step_);
  }
  if (step_ < kSlideSteps) return;
  slideTimer.SetEnabled(false);
  if (motion_ == Motion::Rising) {
    Arrive();
  } else {
    Discard();
  }
}

void ReminderPopup::Arrive() {
  motion_ = Motion::Resting;
  // The flashing starts over as at load, so the message that appears now stays black for its
  // first second instead of turning red a moment after the rise ends. Restarting flashTimer also
  // restarts its stay-on-top rhythm, which begins again here.
  message.SetForeColor(forms::kBlack);
  nextIsRed = false;
  flashTimer.SetEnabled(false);
  flashTimer.SetEnabled(true);
  KeepOnTop();
  if (waitingMessage_) ShowMessage(*std::exchange(waitingMessage_, std::nullopt));
}

void ReminderPopup::OnCloseTimer() {
  Unload();
}

void ReminderPopup::OnFlashTimer() {
  if (nextIsRed) {
    message.SetForeColor(kRed);
    nextIsRed = false;
  } else {
    message.SetForeColor(forms::kBlack);
    nextIsRed = true;
  }
  KeepOnTop();
}

forms::UnloadDecision ReminderPopup::OnUnload() {
  // The last step of the slide-out ends the form; until then it stays loaded.
  if (motion_ == Motion::Falling) return forms::UnloadDecision::Cancel;
  motion_ = Motion::Falling;
  step_ = 0;
  waitingMessage_.reset();
  // The popup is closing: its message no longer flashes or counts down.
  closeTimer.SetEnabled(false);
  flashTimer.SetEnabled(false);
  // From wherever it is now, also part way up or where the user dragged it.
  slideTimer.SetEnabled(false);
  slideTimer.SetEnabled(true);
  return forms::UnloadDecision::Cancel;
}

void ReminderPopup::OnMouseDown(int button, int /*shift*/, float /*x*/, float /*y*/) {
  // While it slides the popup moves itself, and a drag would fight those moves.
  if (button == forms::kLeftButton && motion_ == Motion::Resting) StartDrag();
}

void ReminderPopup::OnDragEnded() {
  MoveOntoNearestScreen();
}

// A press on the title or the message takes the press from the form, so it never drags the popup;
// there is nothing else to do.
void ReminderPopup::OnTitlePressed(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
void ReminderPopup::OnMessagePressed(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

}  // namespace popup
