#include "tray/TrayWindows.h"

#include <memory>
#include <utility>

#include "tray/AboutWindow.h"
#include "tray/OptionsWindow.h"
#include "tray/TrayMenu.h"

namespace tray {

TrayWindows::TrayWindows(timer::Timers& timers, forms::FormSlot<setup::SetupWindow>& setup,
                         popup::Reminder& reminder, settings::ToldProblems& told,
                         PhoneLinks phoneLinks)
    : timers_(timers),
      setup_(setup),
      reminder_(reminder),
      told_(told),
      phoneLinks_(std::move(phoneLinks)),
      options_([this] { return std::make_unique<OptionsWindow>(timers_, told_, phoneLinks_); }),
      about_([this] { return std::make_unique<AboutWindow>(*this); }) {}

TrayWindows::~TrayWindows() = default;

AboutWindow& TrayWindows::About() {
  return about_.Get();
}
AboutWindow* TrayWindows::AboutIfLoaded() const {
  return about_.IfLoaded();
}
OptionsWindow& TrayWindows::Options() {
  return options_.Get();
}
OptionsWindow* TrayWindows::OptionsIfLoaded() const {
  return options_.IfLoaded();
}
TrayMenu& TrayWindows::Menu() {
  return About().menu;
}

void TrayWindows::Discard() {
  options_.Discard();
  about_.Discard();
}

}  // namespace tray
