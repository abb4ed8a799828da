#include "tray/OptionsWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "settings/NumberText.h"
#include "settings/ProgramSettings.h"
#include "timer/TimerWindow.h"
#include "timer/Timers.h"
#include "tray/QrPicture.h"

namespace tray {
namespace {

// Rows of the dialog, in twips.
constexpr int kMargin = 240;
constexpr int kRow = 420;
constexpr int kEntryLeft = 3960;
constexpr int kEntryWidth = 900;
constexpr int kWidth = 5340;
constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 390;

constexpr int RowTop(int row) {
  return kMargin + row * kRow;
}

// The links' text box from row 11: two rows for why there are no links, three for the two links
// (each takes a line and a half). Below it the language's row, then the buttons.
constexpr int kLinksHeightWithoutCodes = 2 * kRow - 60;
constexpr int kLinksHeightWithCodes = 3 * kRow - 60;

// The links' QR codes, while there are links: a column of their own at the right of the rows,
// the view link's code at the top, the control link's below it, each in a square box with its
// caption under it. At 96 dpi a box is 148 pixels, 4 pixels a module for a link of this
// computer's address. Beside the rows rather than under them, the dialog stays low enough for a
// screen of 720 pixels (1080 at 150 %).
constexpr int kCodeSide = 2220;
constexpr int kCaptionHeight = 270;
constexpr int kCodesLeft = kWidth;
constexpr int kWidthWithCodes = kCodesLeft + kCodeSide + kMargin;
// The top of code `index` (0 or 1) and of its caption.
constexpr int CodeTop(int index) {
  return kMargin + index * (kCodeSide + 30 + kCaptionHeight + 180);
}
constexpr int CaptionTop(int index) {
  return CodeTop(index) + kCodeSide + 30;
}

void PlaceCodeCaption(forms::Label& caption, int index, std::string text) {
  caption.Move(kCodesLeft, CaptionTop(index), kCodeSide, kCaptionHeight);
  caption.SetAlignment(forms::Alignment::Center);
  caption.SetBackTransparent(true);
  caption.SetCaption(std::move(text));
  caption.SetVisible(false);
}

// Shows `link` as a QR code in box `index`, the picture in the middle of the box; nothing, and no
// caption, when there is no link.
void ShowCode(forms::Image& image, forms::Label& caption, int index, const std::string& link) {
  const int twipsX = forms::screen::TwipsPerPixelX();
  const int twipsY = forms::screen::TwipsPerPixelY();
  auto picture = std::make_shared<forms::Bitmap>(
      QrPicture(link, std::min(kCodeSide / twipsX, kCodeSide / twipsY)));
  const int width = picture->Width() * twipsX;
  const int height = picture->Height() * twipsY;
  image.Move(kCodesLeft + (kCodeSide - width) / 2, CodeTop(index) + (kCodeSide - height) / 2, width,
             height);
  const bool shown = !picture->Empty();
  image.SetPicture(shown ? std::move(picture) : nullptr);
  image.SetVisible(shown);
  caption.SetVisible(shown);
}

void PlaceCheckBox(forms::CheckBox& box, int row, std::string caption) {
  box.Move(kMargin, RowTop(row), kWidth - 2 * kMargin, 330);
  box.SetCaption(std::move(caption));
  box.SetTabIndex(row);
}

void PlaceNumberField(forms::Label& label, forms::TextBox& entry, int row, std::string caption) {
  label.Move(kMargin, RowTop(row) + 60, kEntryLeft - kMargin - 60, 270);
  label.SetBackTransparent(true);
  label.SetCaption(std::move(caption));
  entry.Move(kEntryLeft, RowTop(row), kEntryWidth, 330);
  entry.SetAlignment(forms::Alignment::Right);
  entry.SetTabIndex(row);
}

// The number in a field, when it is a whole number within the key's range.
std::optional<int> NumberIn(const forms::TextBox& entry, const settings::OptionKey& key) {
  const auto value = settings::ToStoredNumber(entry.Text());
  if (!value || *value < key.min || *value > key.max) return std::nullopt;
  return *value;
}

}  // namespace

std::string OutOfRangeMessage(std::string_view field, const settings::OptionKey& key) {
  return forms::Tr("{1}请输入 {2} 到 {3} 之间的整数。",
                   {field, std::to_string(key.min), std::to_string(key.max)});
}

OptionsWindow::OptionsWindow(timer::Timers& timers, settings::ToldProblems& told, PhoneLinks links)
    : forms::Form(forms::Tr("选项")),
      overtimeBox(*this, "overtimeBox"),
      earlyWarningLabel(*this, "earlyWarningLabel"),
      earlyWarningEntry(*this, "earlyWarningEntry"),
      warningLabel(*this, "warningLabel"),
      warningEntry(*this, "warningEntry"),
      countUpReminderBox(*this, "countUpReminderBox"),
      digitSizeLabel(*this, "digitSizeLabel"),
      digitSizeEntry(*this, "digitSizeEntry"),
      outlineBox(*this, "outlineBox"),
      screenLabel(*this, "screenLabel"),
      screenList(*this, "screenList"),
      shortcutsBox(*this, "shortcutsBox"),
      chimeBox(*this, "chimeBox"),
      remoteBox(*this, "remoteBox"),
      remotePortLabel(*this, "remotePortLabel"),
      remotePortEntry(*this, "remotePortEntry"),
      linksText(*this, "linksText"),
      viewCode(*this, "viewCode"),
      viewCodeCaption(*this, "viewCodeCaption"),
      controlCode(*this, "controlCode"),
      controlCodeCaption(*this, "controlCodeCaption"),
      renewButton(*this, "renewButton"),
      languageLabel(*this, "languageLabel"),
      languageList(*this, "languageList"),
      okButton(*this, "okButton"),
      cancelButton(*this, "cancelButton"),
      timers_(timers),
      told_(told),
      links_(std::move(links)) {
  SetBorderStyle(forms::BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetIcon("tray_icon.png");
  // Opened over the floating setup window or the digits, it must come in front of them.
  KeepOnTop();

  PlaceCheckBox(overtimeBox, 0, forms::Tr("倒计时到 00:00 后继续计时,显示超时"));
  PlaceNumberField(earlyWarningLabel, earlyWarningEntry, 1,
                   forms::Tr("剩余几分钟时数字变橙色(0 为不用):"));
  PlaceNumberField(warningLabel, warningEntry, 2, forms::Tr("剩余几分钟时数字变红色(0 为不用):"));
  PlaceCheckBox(countUpReminderBox, 3, forms::Tr("正计时到达输入的分钟数时提醒"));
  PlaceNumberField(digitSizeLabel, digitSizeEntry, 4, forms::Tr("数字字号(磅):"));
  PlaceCheckBox(outlineBox, 5, forms::Tr("数字加描边,在任何幻灯片上都看得清"));
  screenLabel.Move(kMargin, RowTop(6) + 60, 1200, 270);
  screenLabel.SetBackTransparent(true);
  screenLabel.SetCaption(forms::Tr("显示在:"));
  screenList.Move(kMargin + 1200, RowTop(6), kWidth - 2 * kMargin - 1200, 330);
  screenList.SetTabIndex(6);
  PlaceCheckBox(shortcutsBox, 7, forms::Tr("快捷键:Ctrl+Alt+P 暂停/继续,H 隐藏/显示,S 停止"));
  PlaceCheckBox(chimeBox, 8, forms::Tr("提醒出现时播放提示音"));
  PlaceCheckBox(remoteBox, 9, forms::Tr("手机查看与控制(下次启动时生效)"));
  PlaceNumberField(remotePortLabel, remotePortEntry, 10, forms::Tr("远程端口:"));
  // The links, to be read and copied, not edited.
  linksText.Move(kMargin, RowTop(11), kWidth - 2 * kMargin, kLinksHeightWithoutCodes);
  linksText.SetMultiLine(true);
  linksText.SetLocked(true);
  linksText.SetTabIndex(11);
  // Their QR codes, to be read with a phone's camera.
  viewCode.SetVisible(false);
  controlCode.SetVisible(false);
  PlaceCodeCaption(viewCodeCaption, 0, forms::Tr("手机查看"));
  PlaceCodeCaption(controlCodeCaption, 1, forms::Tr("手机控制"));

  languageLabel.SetBackTransparent(true);
  languageLabel.SetCaption(forms::Tr("界面语言(下次启动时生效):"));
  languageList.SetTabIndex(13);

  renewButton.SetCaption(forms::Tr("换新链接"));
  renewButton.SetTabIndex(12);
  renewButton.onClick = [this] { OnRenewClicked(); };
  okButton.SetCaption(forms::Tr("确定"));
  okButton.SetTabIndex(14);
  okButton.onClick = [this] { OnOkClicked(); };
  cancelButton.SetCaption(forms::Tr("取消"));
  cancelButton.SetTabIndex(15);
  cancelButton.onClick = [this] { OnCancelClicked(); };
  // The keys every dialog has: Enter is 确定 and Esc is 取消, wherever the focus is.
  SetDefaultButton(&okButton);
  SetCancelButton(&cancelButton);

  PlaceLowerRows(false);
}

void OptionsWindow::PlaceLowerRows(bool codes) {
  const int linksHeight = codes ? kLinksHeightWithCodes : kLinksHeightWithoutCodes;
  linksText.SetHeight(linksHeight);
  const int languageTop = RowTop(11) + linksHeight + 60;
  languageLabel.Move(kMargin, languageTop + 60, 2880, 270);
  languageList.Move(kMargin + 2880, languageTop, kWidth - 2 * kMargin - 2880, 330);
  // 换新链接 under the links, 确定 and 取消 at the dialog's right edge.
  const int width = codes ? kWidthWithCodes : kWidth;
  const int buttonsTop = languageTop + kRow + 60;
  renewButton.Move(kMargin, buttonsTop, kButtonWidth, kButtonHeight);
  okButton.Move(width - 2 * kButtonWidth - kMargin - 120, buttonsTop, kButtonWidth, kButtonHeight);
  cancelButton.Move(width - kButtonWidth - kMargin, buttonsTop, kButtonWidth, kButtonHeight);
  Move(Left(), Top(), width, buttonsTop + kButtonHeight + kMargin);
}

void OptionsWindow::ShowLinks() {
  const ShownLinks links = links_.shown ? links_.shown() : ShownLinks{};
  linksText.SetText(links.text);
  ShowCode(viewCode, viewCodeCaption, 0, links.view);
  ShowCode(controlCode, controlCodeCaption, 1, links.control);
  PlaceLowerRows(viewCode.Visible() || controlCode.Visible());
}

void OptionsWindow::OnLoad() {
  stored_ = settings::ReadOptions(told_);
  overtimeBox.SetChecked(stored_.overtime);
  earlyWarningEntry.SetText(std::to_string(stored_.earlyWarningMinutes));
  warningEntry.SetText(std::to_string(stored_.warningMinutes));
  countUpReminderBox.SetChecked(stored_.countUpReminder);
  digitSizeEntry.SetText(std::to_string(stored_.digitPoints));
  outlineBox.SetChecked(stored_.outline);
  std::vector<std::string> screens = forms::screen::Descriptions();
  // A stored screen that is gone stays chosen, by number, until the speaker picks another.
  while (static_cast<int>(screens.size()) <= stored_.screen) {
    screens.push_back(std::to_string(screens.size() + 1) + ": " + forms::Tr("(未连接)"));
  }
  screenList.SetItems(std::move(screens));
  screenList.SetListIndex(stored_.screen);
  shortcutsBox.SetChecked(stored_.shortcuts);
  chimeBox.SetChecked(stored_.chime);
  remoteBox.SetChecked(stored_.remote);
  remotePortEntry.SetText(std::to_string(stored_.remotePort));
  ShowLinks();
  storedLanguage_ = settings::StoredLanguage(told_);
  languages_ = forms::AvailableLanguages();
  std::vector<std::string> languageNames{forms::Tr("跟随系统")};
  int chosenLanguage = 0;
  for (const std::string& language : languages_) {
    if (language == storedLanguage_) chosenLanguage = static_cast<int>(languageNames.size());
    languageNames.push_back(forms::LanguageName(language));
  }
  languageList.SetItems(std::move(languageNames));
  languageList.SetListIndex(chosenLanguage);
  Move((forms::screen::Width() - Width()) / 2, (forms::screen::Height() - Height()) / 2);
  // The keyboard starts on the first field, as in any dialog.
  SetFocusControl(&overtimeBox);
}

std::optional<settings::Options> OptionsWindow::OptionsShown() {
  const struct {
    forms::TextBox& entry;
    const settings::OptionKey& key;
    const char* field;
    int settings::Options::*value;
  } numbers[] = {
      {earlyWarningEntry, settings::kKeyEarlyWarning, forms::TrNoop("橙色预警的分钟数:"),
       &settings::Options::earlyWarningMinutes},
      {warningEntry, settings::kKeyWarning, forms::TrNoop("红色警告的分钟数:"),
       &settings::Options::warningMinutes},
      {digitSizeEntry, settings::kKeyDigitPoints, forms::TrNoop("数字字号:"),
       &settings::Options::digitPoints},
      {remotePortEntry, settings::kKeyRemotePort, forms::TrNoop("远程端口:"),
       &settings::Options::remotePort},
  };
  settings::Options shown = stored_;
  for (const auto& number : numbers) {
    const std::optional<int> value = NumberIn(number.entry, number.key);
    if (!value) {
      forms::MsgBox(OutOfRangeMessage(forms::Tr(number.field), number.key),
                    forms::MessageBoxKind::Warning, forms::Tr("提示"));
      number.entry.SetFocus();
      return std::nullopt;
    }
    shown.*number.value = *value;
  }
  shown.overtime = overtimeBox.Checked();
  shown.countUpReminder = countUpReminderBox.Checked();
  shown.outline = outlineBox.Checked();
  shown.screen = std::max(0, screenList.ListIndex());
  shown.shortcuts = shortcutsBox.Checked();
  shown.chime = chimeBox.Checked();
  shown.remote = remoteBox.Checked();
  return shown;
}

void OptionsWindow::OnOkClicked() {
  const std::optional<settings::Options> chosen = OptionsShown();
  if (!chosen) return;
  settings::WriteChangedOptions(told_, stored_, *chosen);
  const int languageIndex = languageList.ListIndex();
  const std::string language =
      languageIndex >= 1 && languageIndex <= static_cast<int>(languages_.size())
          ? languages_[static_cast<std::size_t>(languageIndex - 1)]
          : "";
  if (language != storedLanguage_) {
    settings::WriteIni(told_, settings::kSettingsSection, settings::kKeyLanguage, language,
                       settings::kSettingsFile);
  }
  if (*chosen != stored_) {
    if (timer::TimerWindow* window = timers_.WindowInUseIfLoaded()) window->ApplyOptions(*chosen);
  }
  Unload();
}

void OptionsWindow::OnCancelClicked() {
  Unload();
}

void OptionsWindow::OnRenewClicked() {
  if (!links_.renew) return;
  links_.renew();
  ShowLinks();
}

}  // namespace tray
