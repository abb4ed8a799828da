#include "platform/sim/SimPlatform.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "forms/Runtime.h"
#include "forms/TextLines.h"
#include "forms/Tray.h"

namespace sim {
namespace {

class SimWindowPeer : public forms::WindowPeer {
 public:
  SimWindowPeer(SimPlatform& platform, forms::Form& form) : platform_(platform), form_(form) {}

  void Sync() override {
    // Pictures first: a focus move below can make a control publish another one, which the Sync
    // that publication brings reports after this one.
    NotePictures();
    MoveKeyboardFocus();
    if (record_.shown || !form_.Visible()) return;
    record_.shown = true;
    record_.shapedWhenFirstShown = form_.WindowRegion().has_value();
    record_.leftWhenFirstShown = form_.Left();
    record_.topWhenFirstShown = form_.Top();
    record_.captionWhenFirstShown = form_.Caption();
  }
  void StartDrag() override { platform_.NoteDrag(form_); }
  // Tests answer modal windows by closing them in a later step; showing one does not block.
  void RunModal() override { platform_.NoteModal(); }

  const WindowRecord& Record() const { return record_; }

 private:
  // Every headless window counts as active: the keyboard focus follows the form's focus control
  // at once, and user controls hear it leave and arrive, as a desktop tells them.
  void MoveKeyboardFocus() {
    if (form_.FocusControl() == focus_) return;
    forms::Control* left = std::exchange(focus_, form_.FocusControl());
    if (auto* control = AsUserControl(left)) control->FocusExited();
    if (auto* control = AsUserControl(focus_)) control->FocusEntered();
  }

  // Each published picture is a new object: one the peer has not met yet was published since.
  void NotePictures() {
    for (forms::Control* control : form_.Controls()) {
      const forms::UserControl* userControl = AsUserControl(control);
      if (userControl == nullptr) continue;
      const forms::PictureRef picture = userControl->DisplayedImage();
      // Holding on to the picture keeps a later one from taking its address.
      forms::PictureRef& met = pictures_[userControl];
      if (picture == met) continue;
      met = picture;
      platform_.NotePicture(*userControl, picture);
    }
  }

  static forms::UserControl* AsUserControl(forms::Control* control) {
    if (control == nullptr || control->Kind() != forms::ControlKind::UserControl) return nullptr;
    return static_cast<forms::UserControl*>(control);
  }

  SimPlatform& platform_;
  forms::Form& form_;
  WindowRecord record_;
  forms::Control* focus_ = nullptr;
  std::map<const forms::UserControl*, forms::PictureRef> pictures_;
};

// Bytes of the UTF-8 sequence that starts with `lead`.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

SimPlatform::SimPlatform() : appFolder_(Utf8Path(std::filesystem::temp_directory_path())) {}

SimPlatform::~SimPlatform() = default;

std::unique_ptr<forms::WindowPeer> SimPlatform::CreateWindowPeer(forms::Form& form) {
  return std::make_unique<SimWindowPeer>(*this, form);
}

void SimPlatform::StartTimer(forms::Timer& timer) {
  timers_.Start(timer, std::chrono::milliseconds(nowMs_));
}

void SimPlatform::StopTimer(forms::Timer& timer) {
  timers_.Stop(timer);
}

void SimPlatform::AdvanceBy(std::int64_t ms) {
  const std::int64_t target = nowMs_ + ms;
  RunUiThreadTasks();
  while (const auto tick = timers_.TakeDue(std::chrono::milliseconds(target))) {
    nowMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(tick->due).count();
    tick->timer->Fire();
    forms::CollectUnloadedForms();
    RunUiThreadTasks();
  }
  nowMs_ = target;
}

int SimPlatform::RunUiThreadTasks() {
  int ran = 0;
  while (uiTasks_.HasPending()) ran += uiTasks_.RunPending();
  return ran;
}

std::int64_t SimPlatform::NextDueInMs() const {
  const auto due = timers_.EarliestDue();
  if (!due) return -1;
  return std::chrono::duration_cast<std::chrono::milliseconds>(*due).count() - nowMs_;
}

forms::MessageBoxAnswer SimPlatform::ShowMessageBox(std::string_view text,
                                                    forms::MessageBoxKind kind,
                                                    std::string_view title) {
  messageBoxes_.push_back(MessageBoxCall{std::string(text), kind, std::string(title)});
  if (!whileBoxOpen_.empty()) {
    const std::function<void()> action = std::move(whileBoxOpen_.front());
    whileBoxOpen_.pop_front();
    action();
  }
  if (!answers_.empty()) {
    const forms::MessageBoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // A box with a single OK button needs no script; a question does.
  if (kind == forms::MessageBoxKind::Warning) return forms::MessageBoxAnswer::Ok;
  throw std::logic_error("unexpected question box: " + std::string(text));
}

// Every character cell is as high as the font's pixel size plus a quarter; an ASCII character is
// half as wide as it is tall, any other character a full square. Bold adds a pixel per character.
forms::TextExtent SimPlatform::MeasureText(const forms::Font& font, std::string_view text) {
  const int em = static_cast<int>(std::lround(font.size * 96.0 / 72.0));
  const int lineHeight = em + em / 4;
  const std::vector<std::string> lines = forms::SplitLines(text);
  int widest = 0;
  for (const std::string& line : lines) {
    int width = 0;
    for (std::size_t i = 0; i < line.size();) {
      const int length = Utf8Length(static_cast<unsigned char>(line[i]));
      width += (length == 1 ? em / 2 : em) + (font.bold ? 1 : 0);
      i += static_cast<std::size_t>(length);
    }
    widest = std::max(widest, width);
  }
  return forms::TextExtent{widest, static_cast<int>(lines.size()) * lineHeight};
}

forms::OleColor SimPlatform::SystemColor(forms::SystemColour colour) {
  switch (colour) {
    case forms::SystemColour::Highlight:
      return forms::Rgb(0, 120, 215);
    case forms::SystemColour::ButtonFace:
      return forms::Rgb(240, 240, 240);
    default:
      return forms::kBlack;
  }
}

bool SimPlatform::Press(forms::Control& control, int button, int shift) {
  forms::Form& form = control.Parent();
  const int x = (control.Left() + control.Width() / 2) / screen_.twipsPerPixelX;
  const int y = (control.Top() + control.Height() / 2) / screen_.twipsPerPixelY;
  return PressForm(form, x, y, button, shift);
}

bool SimPlatform::PressForm(forms::Form& form, int xPixels, int yPixels, int button, int shift) {
  if (const auto& region = form.WindowRegion(); region && !region->Contains(xPixels, yPixels)) {
    return false;
  }
  forms::Dispatch([&] {
    form.MouseEvent(forms::MouseEventType::Down, button, shift, xPixels, yPixels);
    if (form.IsLoaded())
      form.MouseEvent(forms::MouseEventType::Up, button, shift, xPixels, yPixels);
  });
  return true;
}

void SimPlatform::MoveMouse(forms::Form& form, int xPixels, int yPixels, int buttons, int shift) {
  forms::Dispatch(
      [&] { form.MouseEvent(forms::MouseEventType::Move, buttons, shift, xPixels, yPixels); });
}

void SimPlatform::Click(forms::CommandButton& button) {
  forms::Dispatch([&] { button.Click(); });
}

void SimPlatform::NoteDrag(forms::Form& form) {
  ++drags_[&form];
  if (!queuedDrags_.empty()) {
    const QueuedDrag drag = queuedDrags_.front();
    queuedDrags_.pop_front();
    // As the desktop's backends do: the window lands on a whole pixel and the form hears it.
    const forms::PixelRect from = form.PixelBounds();
    if (drag.kind == QueuedDrag::Kind::By) {
      form.MovedTo(from.left + drag.x, from.top + drag.y);
    } else {
      form.MovedTo(drag.x, drag.y);
    }
  }
  form.DragEnded();
}

std::vector<forms::PixelRect> SimPlatform::Screens() {
  if (screens_.empty()) return Platform::Screens();
  return screens_;
}

std::vector<forms::PixelRect> SimPlatform::WorkAreas() {
  if (workAreas_.empty()) return Screens();
  return workAreas_;
}

void SimPlatform::SetScreens(std::vector<forms::PixelRect> screens) {
  if (screens.empty() || screens.front().left != 0 || screens.front().top != 0) {
    throw std::logic_error("the primary screen comes first, at 0, 0");
  }
  screen_.widthPixels = screens.front().Width();
  screen_.heightPixels = screens.front().Height();
  screens_ = std::move(screens);
  workAreas_.clear();
}

const WindowRecord* SimPlatform::Record(const forms::Form& form) const {
  const auto* peer = dynamic_cast<const SimWindowPeer*>(form.Peer());
  return peer == nullptr ? nullptr : &peer->Record();
}

void SimPlatform::LogErrorEvent(std::string_view text) {
  eventLog_.emplace_back(text);
  errorEvents_.emplace_back(text);
}

forms::HookResult SimPlatform::HookControlEvents(forms::UserControl& control,
                                                 forms::ControlEventHook& hook) {
  if (!control.HasWindow()) return forms::HookResult{forms::HookStatus::NoSuchWindow, 0};
  std::shared_ptr<forms::ControlHookChain>& chain = hookChains_[&control];
  if (!chain) chain = std::make_shared<forms::ControlHookChain>();
  chain->Add(hook);
  return forms::HookResult{forms::HookStatus::Hooked, 0};
}

void SimPlatform::UnhookControlEvents(forms::UserControl& control, forms::ControlEventHook& hook) {
  const auto it = hookChains_.find(&control);
  if (it != hookChains_.end()) it->second->Remove(hook);
}

void SimPlatform::RequestPointerLeft(forms::UserControl& control) {
  if (!control.HasWindow()) return;
  leaveRequests_.insert(&control);
  ++leaveRequestCount_;
}

void SimPlatform::EndControlWindow(forms::UserControl& control) {
  leaveRequests_.erase(&control);
  const auto it = hookChains_.find(&control);
  if (it == hookChains_.end()) return;
  const std::shared_ptr<forms::ControlHookChain> chain = it->second;
  hookChains_.erase(it);
  chain->End();
}

int SimPlatform::HookCount(const forms::UserControl& control) const {
  const auto it = hookChains_.find(&control);
  return it == hookChains_.end() ? 0 : it->second->Count();
}

forms::EventResult SimPlatform::SendEvent(forms::UserControl& control,
                                          const forms::ControlEvent& event) {
  forms::EventResult result = forms::EventResult::Default;
  forms::Dispatch([&] {
    const auto ownHandling = [&control, &event]() -> forms::EventResult {
      if (event.kind == forms::ControlEventKind::PointerMoved) {
        control.MouseEvent(forms::MouseEventType::Move, event.buttons, event.shift, event.x,
                           event.y);
      }
      return forms::EventResult::Default;
    };
    const auto it = hookChains_.find(&control);
    if (it == hookChains_.end()) {
      result = ownHandling();
      return;
    }
    // The chain stays alive for this event even if the window ends inside it.
    const std::shared_ptr<forms::ControlHookChain> chain = it->second;
    result = chain->Deliver(event, ownHandling);
  });
  return result;
}

void SimPlatform::Click(forms::UserControl& control) {
  const int x = static_cast<int>(control.ScaleWidth()) / 2;
  const int y = static_cast<int>(control.ScaleHeight()) / 2;
  forms::Dispatch([&] {
    SendEvent(control, forms::ControlEvent{forms::ControlEventKind::PointerMoved, 0, 0, x, y});
    control.MouseEvent(forms::MouseEventType::Down, forms::kLeftButton, 0, x, y);
    control.MouseEvent(forms::MouseEventType::Up, forms::kLeftButton, 0, x, y);
    control.Clicked();
  });
}

void SimPlatform::MouseMove(forms::UserControl& control, int x, int y, int buttons, int shift) {
  SendEvent(control,
            forms::ControlEvent{forms::ControlEventKind::PointerMoved, buttons, shift, x, y});
}

void SimPlatform::MouseDown(forms::UserControl& control, int x, int y, int button, int shift) {
  forms::Dispatch([&] { control.MouseEvent(forms::MouseEventType::Down, button, shift, x, y); });
}

void SimPlatform::MouseUp(forms::UserControl& control, int x, int y, int button, int shift) {
  forms::Dispatch([&] { control.MouseEvent(forms::MouseEventType::Up, button, shift, x, y); });
}

void SimPlatform::DoubleClick(forms::UserControl& control) {
  forms::Dispatch([&] { control.DoubleClicked(); });
}

void SimPlatform::Key(forms::UserControl& control, forms::KeyEventType type, forms::Key key,
                      int shift) {
  forms::Dispatch([&] { control.KeyEvent(type, key, shift); });
}

void SimPlatform::Key(forms::Form& form, forms::KeyEventType type, forms::Key key, int shift) {
  forms::Dispatch([&] { form.KeyEvent(type, key, shift); });
}

void SimPlatform::PressKey(forms::Form& form, forms::Key key, int shift) {
  // One dispatch: a key that unloads its form (Esc in a dialog) leaves the form alive until the
  // dispatch ends, and a window that has gone hears no release, as on a desktop.
  forms::Dispatch([&] {
    form.KeyEvent(forms::KeyEventType::Down, key, shift);
    if (form.IsLoaded()) form.KeyEvent(forms::KeyEventType::Up, key, shift);
  });
}

void SimPlatform::FocusIn(forms::UserControl& control) {
  forms::Dispatch([&] { control.FocusEntered(); });
}

void SimPlatform::FocusOut(forms::UserControl& control) {
  forms::Dispatch([&] { control.FocusExited(); });
}

void SimPlatform::PointerOut(forms::UserControl& control) {
  // A request is used up by the one notice it brings.
  if (leaveRequests_.erase(&control) == 0) return;
  SendEvent(control, forms::ControlEvent{forms::ControlEventKind::PointerLeft, 0, 0, 0, 0});
}

void SimPlatform::ResetDesktop() {
  quitRequested_ = false;
  uiTasks_.Reopen();
  exitStatus_ = 0;
  runningCopyAnswer_.reset();
  printedErrors_.clear();
  handedOver_.clear();
  onLaterStart_ = nullptr;
  trayAvailable_ = true;
  balloons_.clear();
  menuChoices_.clear();
  menuPopups_.clear();
  colorAnswers_.clear();
  colorDialogs_.clear();
  openedUrls_.clear();
  keysOfOthers_.clear();
  globalKeysAvailable_ = true;
  sounds_.clear();
}

void SimPlatform::ShowTrayIcon(std::string_view picture, std::string_view tooltip) {
  if (!trayAvailable_) return;
  trayIcon_ = TrayIconRecord{std::string(picture), std::string(tooltip)};
}

void SimPlatform::ShowTrayBalloon(std::string_view title, std::string_view text,
                                  forms::BalloonIcon icon) {
  if (trayIcon_) balloons_.push_back(BalloonCall{std::string(title), std::string(text), icon});
}

void SimPlatform::RemoveTrayIcon() {
  trayIcon_.reset();
}

bool SimPlatform::ClickTray(forms::TrayClick click) {
  if (!trayIcon_) return false;
  forms::Dispatch([&] { forms::TrayClicked(click); });
  return true;
}

forms::Menu* SimPlatform::PopupMenu(forms::Menu& menu) {
  MenuPopupCall call{menu.Name(), {}, {}};
  for (const forms::Menu* item : menu.Items()) {
    if (!item->Visible()) continue;
    call.captions.push_back(item->Caption());
    if (!item->Enabled()) call.disabled.push_back(item->Name());
  }
  menuPopups_.push_back(std::move(call));
  if (menuChoices_.empty()) return nullptr;
  const std::string choice = menuChoices_.front();
  menuChoices_.pop_front();
  if (choice.empty()) return nullptr;
  for (forms::Menu* item : menu.Items()) {
    if (item->Name() == choice && !item->IsSeparator() && item->Visible()) {
      return item->Enabled() ? item : nullptr;
    }
  }
  throw std::logic_error("no item " + choice + " in menu " + menu.Name());
}

std::optional<forms::OleColor> SimPlatform::ChooseColor(forms::OleColor initial) {
  colorDialogs_.push_back(initial);
  if (colorAnswers_.empty()) throw std::logic_error("unexpected colour dialog");
  const std::optional<forms::OleColor> answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  return answer;
}

bool SimPlatform::OpenUrl(std::string_view url) {
  openedUrls_.emplace_back(url);
  return true;
}

forms::GrabResult SimPlatform::GrabGlobalKey(forms::KeyChord chord) {
  if (!globalKeysAvailable_) return forms::GrabResult::Unavailable;
  if (keysOfOthers_.count(chord) != 0) return forms::GrabResult::Taken;
  grabbedKeys_.insert(chord);
  return forms::GrabResult::Granted;
}

void SimPlatform::ReleaseGlobalKey(forms::KeyChord chord) {
  grabbedKeys_.erase(chord);
}

bool SimPlatform::PressGlobalKey(forms::KeyChord chord) {
  if (grabbedKeys_.count(chord) == 0) return false;
  forms::Dispatch([&] { forms::GlobalKeyPressed(chord); });
  return true;
}

int SimPlatform::DragRequests(const forms::Form& form) const {
  auto it = drags_.find(&form);
  return it == drags_.end() ? 0 : it->second;
}

std::optional<forms::HandoverAnswer> SimPlatform::HandToRunningCopy(std::string_view request) {
  handedOver_.emplace_back(request);
  return runningCopyAnswer_;
}

std::optional<forms::HandoverAnswer> SimPlatform::LaterStart(std::string_view bytes) {
  if (!onLaterStart_) return std::nullopt;
  if (bytes.size() > forms::kMaxHandoverBytes) return forms::HandoverAnswer::Refused;
  std::optional<forms::HandoverAnswer> answer;
  forms::Dispatch([&] { answer = onLaterStart_(bytes); });
  return answer;
}

}  // namespace sim
