#include "app/Program.h"

#include "settings/SettingsFile.h"
#include "setup/SetupWindow.h"
#include "forms/Runtime.h"
#include "popup/ReminderPopup.h"
#include "timer/CountUpWindow.h"
#include "timer/CountdownWindow.h"
#include "tray/AboutWindow.h"

namespace app {

std::int16_t TimerMode = 0;

std::string ReadIni(std::string_view section, std::string_view key, std::string_view file) {
  return settings::ReadIniAt(forms::app::Path(), section, key, file);
}

void WriteIni(std::string_view section, std::string_view key, std::string_view value,
              std::string_view file) {
  if (!settings::WriteIniAt(forms::app::Path(), section, key, value, file)) {
    forms::app::LogEvent("SysSet.ini could not be written; the setting is not remembered");
  }
}

void Main() {
  if (forms::app::PrevInstance()) {
    forms::MsgBox("程序已启动", forms::kMsgExclamation, "错误提示");
    forms::app::End();
    return;
  }
  tray::aboutWindow().Hide();
  setupWindow().Show();
}

void ResetProgram() {
  popup::DiscardReminder();
  timer::DiscardTimerWindows();
  DiscardSetupWindow();
  tray::DiscardAboutWindow();
  forms::CollectUnloadedForms();
  TimerMode = 0;
}

}  // namespace app
