#include "app/frmMain.h"

#include <cassert>
#include <memory>

#include "app/Convert.h"
#include "app/modSystem.h"
#include "forms/PropertyBag.h"
#include "forms/Resources.h"
#include "timer/WindowHelpers.h"
#include "timer/frmAddTime.h"
#include "timer/frmTime.h"
#include "tray/frmAbout.h"

namespace app {
namespace {

forms::FormSlot<FrmMain> gSlot;

// The stored settings of the two buttons, as the designer left them.
constexpr const char* kCmdOK2Data = R"(_ExtentX = 2461
_ExtentY = 767
Font = Font { Name = "宋体", Size = 9, Weight = 400, Charset = 134 }
Caption = "cmdOK2"
Style = 6
Checked = False
ColorButtonHover = &H00FFC090&
ColorButtonUp = &H00E99950&
ColorButtonDown = &H00E99950&
ColorBright = &H00FFEDB0&
BorderBrightness = 0
DisplayHand = False
ColorScheme = 0
)";

constexpr const char* kCmdOKData = R"(_ExtentX = 2461
_ExtentY = 767
Font = Font { Name = "宋体", Size = 9, Weight = 400, Charset = 134 }
Caption = "cmdOK"
Style = 6
Checked = False
ColorButtonHover = &H00FFC090&
ColorButtonUp = &H00E99950&
ColorButtonDown = &H00E99950&
ColorBright = &H00FFEDB0&
BorderBrightness = 0
DisplayHand = False
ColorScheme = 0
)";

forms::PropertyBag StoredSettings(const char* data) {
  auto bag = forms::PropertyBag::FromText(data);
  assert(bag && "The setup window's stored button settings do not read");
  return bag.value_or(forms::PropertyBag{});
}

// A tray command given while no timer was on screen loads the timer window it acts on, hidden
// (and counting). A start never takes over such a window: each start begins fresh.
void StartFresh(forms::Form* hiddenTimerWindow) {
  if (hiddenTimerWindow != nullptr) hiddenTimerWindow->Unload();
}

}  // namespace

FrmMain& frmMain() {
  return gSlot.Get();
}
FrmMain* frmMainIfLoaded() {
  return gSlot.IfLoaded();
}
void DiscardMainWindow() {
  gSlot.Discard();
}

FrmMain::FrmMain()
    : forms::Form("MaredoCorvaskBY:Lindqvar"),
      Label2(*this, "Label2"),
      txtSetTime(*this, "txtSetTime"),
      Label3(*this, "Label3"),
      cmdOK2(*this, "cmdOK2"),
      cmdOK(*this, "cmdOK"),
      lblaAbout(*this, "lblaAbout"),
      Label1(*this, "Label1") {
  SetBorderStyle(forms::BorderStyle::None);
  SetShowInTaskbar(true);
  SetIcon("app_icon.png");
  SetWidth(6045);
  SetHeight(3780);
  SetPicture(std::make_shared<forms::Bitmap>(
      forms::DecodePicture(resources::Find("setup_background.png"))));

  Label2.Move(480, 720, 2595, 315);
  Label2.SetFont(forms::SongTi(15.75, true));
  Label2.SetBackTransparent(true);
  Label2.SetAutoSize(true);
  Label2.SetCaption("请输入演讲时间:");
  Label2.SetTabIndex(1);

  txtSetTime.Move(2160, 1740, 1215, 495);
  txtSetTime.SetFont(forms::SongTi(21.75, true));
  txtSetTime.SetAlignment(forms::Alignment::Center);
  txtSetTime.SetText("10");
  txtSetTime.SetTabIndex(0);

  Label3.Move(3600, 1800, 930, 435);
  Label3.SetFont(forms::SongTi(21.75, true));
  Label3.SetBackTransparent(true);
  Label3.SetAutoSize(true);
  Label3.SetCaption("分钟");
  Label3.SetTabIndex(2);

  cmdOK2.Move(1020, 2580, 1395, 435);
  cmdOK2.SetTabIndex(5);
  cmdOK2.Load(StoredSettings(kCmdOK2Data));
  cmdOK2.OnClick = [this] { cmdOK2_Click(); };

  cmdOK.Move(3600, 2580, 1395, 435);
  cmdOK.SetTabIndex(6);
  cmdOK.Load(StoredSettings(kCmdOKData));
  cmdOK.OnClick = [this] { cmdOK_Click(); };

  lblaAbout.Move(360, 3180, 915, 195);
  forms::Font link = forms::SongTi(9);
  link.underline = true;
  lblaAbout.SetFont(link);
  lblaAbout.SetForeColor(forms::kColorHighlight);
  lblaAbout.SetBackTransparent(true);
  lblaAbout.SetCaption("本程序说明");
  lblaAbout.SetTabIndex(4);
  lblaAbout.OnClick = [this] { lblaAbout_Click(); };

  Label1.Move(4860, 3300, 720, 180);
  Label1.SetFont(forms::SongTi(9));
  Label1.SetForeColor(forms::Rgb(128, 0, 0));
  Label1.SetBackTransparent(true);
  Label1.SetAutoSize(true);
  Label1.SetCaption("By:Halvek");
  Label1.SetTabIndex(3);
}

void FrmMain::Form_Load() {
  SetBackColor(timer::kKeyColor);
  txtSetTime.SetBackColor(forms::kWhite);
  const std::string stored = ReadIni(kSettingsSection, kKeyTalkLength, kSettingsFile);
  if (stored != kNotSet) txtSetTime.SetText(stored);
  timer::MakeKeyTransparent(*this);
  timer::KeepOnTop(*this);
  Move((forms::screen::Width() - Width()) / 2, (forms::screen::Height() - Height()) / 2);
  txtSetTime.SetFocus();
}

void FrmMain::Form_Activate() {
  cmdOK.SetCaption("倒计时");
  cmdOK2.SetCaption("正计时");
}

void FrmMain::Form_MouseMove(int button, int /*shift*/, float /*x*/, float /*y*/) {
  if (button == forms::kLeftButton) timer::StartDrag(*this);
}

void FrmMain::cmdOK_Click() {
  // An entry that is not a number of minutes would count nonsense: ask again instead.
  if (!ToMinutes(txtSetTime.Text())) {
    forms::MsgBox(kBadLengthMessage, forms::kMsgExclamation, "提示");
    txtSetTime.SetFocus();
    return;
  }
  WriteIni(kSettingsSection, kKeyTalkLength, txtSetTime.Text(), kSettingsFile);
  Hide();
  TimerMode = 1;
  StartFresh(timer::frmTimeIfLoaded());
  timer::frmTime().Show();
}

void FrmMain::cmdOK2_Click() {
  Hide();
  TimerMode = 2;
  StartFresh(timer::frmAddTimeIfLoaded());
  timer::frmAddTime().Show();
}

void FrmMain::lblaAbout_Click() {
  tray::frmAbout().Show(forms::ShowMode::Modal);
}

}  // namespace app
