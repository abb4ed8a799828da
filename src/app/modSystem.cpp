#include "app/modSystem.h"

#include "app/SettingsFile.h"
#include "app/frmMain.h"
#include "forms/Runtime.h"
#include "popup/frmTS.h"
#include "timer/frmAddTime.h"
#include "timer/frmTime.h"
#include "tray/frmAbout.h"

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
  tray::frmAbout().Hide();
  frmMain().Show();
}

void ResetProgram() {
  popup::DiscardReminder();
  timer::DiscardTimerWindows();
  DiscardMainWindow();
  tray::DiscardAboutWindow();
  forms::CollectUnloadedForms();
  TimerMode = 0;
}

}  // namespace app
