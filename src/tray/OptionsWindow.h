// The options dialog: a check box or number field per option, the screen to show on, and the
// phone links, as text and as QR codes. 确定 stores what changed and applies it to the running
// timer at once; 取消 changes nothing (new phone links, made at once, stay).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Choices.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "settings/Options.h"

namespace settings {
class ToldProblems;
}
namespace timer {
class Timers;
}

namespace tray {

// The phone links as the dialog shows them.
struct ShownLinks {
  // The two links, one a line, or why there are none.
  std::string text;
  // The view link and the control link, each shown as a QR code too; empty while there are none.
  std::string view;
  std::string control;
};

// What the dialog shows of the phone links and asks of them (the program's web server).
struct PhoneLinks {
  std::function<ShownLinks()> shown;
  // New links: the old ones stop at once.
  std::function<void()> renew;
};

// A number field's refusal: which field and the range it takes.
std::string OutOfRangeMessage(std::string_view field, const settings::OptionKey& key);

class OptionsWindow : public forms::Form {
 public:
  // 确定 stores the options in the settings file (its problems told once through `told`) and
  // hands them to the timer window in use among `timers`.
  OptionsWindow(timer::Timers& timers, settings::ToldProblems& told, PhoneLinks links);

  forms::CheckBox overtimeBox;
  forms::Label earlyWarningLabel;
  forms::TextBox earlyWarningEntry;
  forms::Label warningLabel;
  forms::TextBox warningEntry;
  forms::CheckBox countUpReminderBox;
  forms::Label digitSizeLabel;
  forms::TextBox digitSizeEntry;
  forms::CheckBox outlineBox;
  forms::Label screenLabel;
  forms::ComboBox screenList;
  forms::CheckBox shortcutsBox;
  forms::CheckBox chimeBox;
  forms::CheckBox remoteBox;
  forms::Label remotePortLabel;
  forms::TextBox remotePortEntry;
  forms::TextBox linksText;
  forms::Image viewCode;
  forms::Label viewCodeCaption;
  forms::Image controlCode;
  forms::Label controlCodeCaption;
  forms::CommandButton renewButton;
  // The language of the program's texts from its next start: the system's, or one chosen.
  forms::Label languageLabel;
  forms::ComboBox languageList;
  forms::CommandButton okButton;
  forms::CommandButton cancelButton;

  void OnOkClicked();
  void OnCancelClicked();
  void OnRenewClicked();

 protected:
  void OnLoad() override;

 private:
  // The options as the fields show them; nullopt (after a message) when a number is refused.
  std::optional<settings::Options> OptionsShown();
  // The phone links as they are now, in the text box and as QR codes. The codes and their
  // captions show only while there are links; the dialog is wider for them.
  void ShowLinks();
  // The rows below the port: the links' text box, taller for two links than for the message why
  // there are none; the language; the buttons. The dialog's size follows, wider with `codes`.
  void PlaceLowerRows(bool codes);

  timer::Timers& timers_;
  settings::ToldProblems& told_;
  PhoneLinks links_;
  settings::Options stored_;
  // The languages languageList offers after its first line (the system's): "zh", "en", ...
  std::vector<std::string> languages_;
  std::string storedLanguage_;
};

}  // namespace tray
