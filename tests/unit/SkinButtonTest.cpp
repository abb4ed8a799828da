// SkinButton's properties, their setters' side effects, creation and persistence.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "SkinButtonHost.h"
#include "setup/SetupWindow.h"
#include "skinbutton/SkinButton.h"
#include "timer/Timers.h"

namespace {

using skinbutton::ButtonStyle;
using skinbutton::ColorPreset;
using skinbutton::PicturePlacement;
using skinbutton::SkinButton;
using skinbutton_test::kDesignedButton;
using Log = std::vector<std::string>;

class SkinButtonTest : public skinbutton_test::SkinButtonFixture {};

TEST_F(SkinButtonTest, SettersReportAndRepaintInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(SkinButton&)> before;  // not logged
    std::function<void(SkinButton&)> action;
    Log expected;
    std::function<void(SkinButton&)> check;
  };
  const Log kFiveRepaints = {"PC m_ColorButtonUp", "Shows Normal",         "PC m_ColorButtonHover",
                             "Shows Normal",       "PC m_ColorButtonDown", "Shows Normal",
                             "PC m_ColorBright",   "Shows Normal",         "PC m_ColorScheme",
                             "Shows Normal"};
  const Case cases[] = {
      {"a scheme sets the four colours through their setters", nullptr,
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Navy); }, kFiveRepaints,
       [](SkinButton& b) {
         EXPECT_EQ(b.ColorScheme(), ColorPreset::Navy);
         EXPECT_EQ(b.ColorButtonUp(), 0x800000u);
         EXPECT_EQ(b.ColorButtonHover(), 0xA00000u);
         EXPECT_EQ(b.ColorButtonDown(), 0xF00000u);
         EXPECT_EQ(b.ColorBright(), 0xFF0000u);
       }},
      {"a scheme after a scheme: the first colour setter leaves the old one",
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Navy); },
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Red); },
       {"PC m_ColorScheme", "PC m_ColorButtonUp", "Shows Normal", "PC m_ColorButtonHover",
        "Shows Normal", "PC m_ColorButtonDown", "Shows Normal", "PC m_ColorBright", "Shows Normal",
        "PC m_ColorScheme", "Shows Normal"},
       [](SkinButton& b) {
         EXPECT_EQ(b.ColorScheme(), ColorPreset::Red);
         EXPECT_EQ(b.ColorButtonDown(), 0x0000F0u);
       }},
      {"scheme 9 keeps the colours and is stored as given",
       nullptr,
       [](SkinButton& b) { b.SetColorScheme(static_cast<ColorPreset>(9)); },
       {"PC m_ColorScheme", "Shows Normal"},
       [](SkinButton& b) {
         EXPECT_EQ(b.ColorScheme(), static_cast<ColorPreset>(9));
         EXPECT_EQ(b.ColorButtonUp(), 0xE99950u);
       }},
      {"scheme 0 keeps the colours",
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Green); },
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Custom); },
       {"PC m_ColorScheme", "Shows Normal"},
       [](SkinButton& b) { EXPECT_EQ(b.ColorButtonUp(), 0x008000u); }},
      {"a colour of its own makes the scheme custom",
       [](SkinButton& b) { b.SetColorScheme(ColorPreset::Navy); },
       [](SkinButton& b) { b.SetColorButtonUp(0x123456); },
       {"PC m_ColorScheme", "PC m_ColorButtonUp", "Shows Normal"},
       [](SkinButton& b) { EXPECT_EQ(b.ColorScheme(), ColorPreset::Custom); }},
      {"a colour while the scheme is custom",
       nullptr,
       [](SkinButton& b) { b.SetColorBright(0x123456); },
       {"PC m_ColorBright", "Shows Normal"},
       nullptr},
      {"border brightness is clamped above",
       nullptr,
       [](SkinButton& b) { b.SetBorderBrightness(250); },
       {"PC m_BorderBrightness", "Shows Normal"},
       [](SkinButton& b) { EXPECT_EQ(b.BorderBrightness(), 100); }},
      {"border brightness is clamped below",
       nullptr,
       [](SkinButton& b) { b.SetBorderBrightness(-250); },
       {"PC m_BorderBrightness", "Shows Normal"},
       [](SkinButton& b) { EXPECT_EQ(b.BorderBrightness(), -100); }},
      {"the same style does nothing",
       nullptr,
       [](SkinButton& b) { b.SetStyle(ButtonStyle::Capsule); },
       {},
       nullptr},
      {"another style reshapes and repaints",
       nullptr,
       [](SkinButton& b) { b.SetStyle(ButtonStyle::GlossBand); },
       {"PC Style", "Shows Normal"},
       nullptr},
      {"the same picture alignment does nothing",
       nullptr,
       [](SkinButton& b) { b.SetPictureAlignment(PicturePlacement::AboveCaption); },
       {},
       nullptr},
      {"another picture alignment",
       nullptr,
       [](SkinButton& b) { b.SetPictureAlignment(static_cast<PicturePlacement>(7)); },
       {"PC PictureAlignment", "Shows Normal"},
       [](SkinButton& b) { EXPECT_EQ(b.PictureAlignment(), static_cast<PicturePlacement>(7)); }},
      {"checked shows the checked look before reporting",
       nullptr,
       [](SkinButton& b) { b.SetChecked(true); },
       {"Shows Checked", "PC Checked"},
       nullptr},
      {"unchecked away from the pointer",
       [](SkinButton& b) { b.SetChecked(true); },
       [](SkinButton& b) { b.SetChecked(false); },
       {"Shows Normal", "PC Checked"},
       nullptr},
      {"while checked every repaint is checked",
       [](SkinButton& b) { b.SetChecked(true); },
       [](SkinButton& b) { b.SetCaption("x"); },
       {"PC Caption", "Shows Checked"},
       nullptr},
      {"display hand changes nothing else",
       nullptr,
       [](SkinButton& b) { b.SetDisplayHand(true); },
       {},
       [](SkinButton& b) {
         EXPECT_TRUE(b.DisplayHand());
         EXPECT_EQ(b.MousePointer(), forms::PointerShape::Arrow);
       }},
      {"caption",
       nullptr,
       [](SkinButton& b) { b.SetCaption("倒计时"); },
       {"PC Caption", "Shows Normal"},
       nullptr},
      {"fore colour also colours the canvas text",
       nullptr,
       [](SkinButton& b) { b.SetForeColor(0x0000FF); },
       {"PC ForeColor", "Shows Normal"},
       [](SkinButton& b) {
         // The control's own text colour follows only at load.
         EXPECT_EQ(static_cast<forms::Control&>(b).ForeColor(), forms::kBlack);
       }},
      {"picture",
       nullptr,
       [](SkinButton& b) { b.SetPicture(std::make_shared<forms::Bitmap>(2, 2)); },
       {"PC Picture", "Shows Normal"},
       nullptr},
      {"font",
       nullptr,
       [](SkinButton& b) { b.SetFont(forms::Font{}); },
       {"PC Font", "Shows Normal"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = std::make_unique<skinbutton_test::ButtonHost>();
    LoadButton(skinbutton_test::kButtonWithPressedColor);
    if (c.before) c.before(Button());
    TakeLog();
    c.action(Button());
    EXPECT_EQ(TakeLog(), c.expected);
    if (c.check) c.check(Button());
  }
}

TEST_F(SkinButtonTest, UncheckingWhileThePointerIsOverShowsHover) {
  LoadButton(skinbutton_test::kButtonWithPressedColor);
  Button().SetChecked(true);
  sim_.MouseMove(Button(), 10, 10);
  TakeLog();
  Button().SetChecked(false);
  EXPECT_EQ(TakeLog(), (Log{"Shows Hover", "PC Checked"}));
}

TEST_F(SkinButtonTest, LoadingStoresValuesAsTheyAreWithoutSetters) {
  std::vector<std::string> changed;
  Button().onPropertyChanged = [&](std::string_view key) { changed.emplace_back(key); };
  Button().Load(Bag(std::string(kDesignedButton) + "BorderBrightness = 250\n"
                                                   "ForeColor = &H000000FF&\n"
                                                   "DisplayHand = True\n"
                                                   "ColorScheme = 12\n"));
  SkinButton& b = Button();
  EXPECT_EQ(b.BorderBrightness(), 250);  // no clamp on load
  EXPECT_EQ(b.ColorScheme(), static_cast<ColorPreset>(12));
  EXPECT_EQ(b.Style(), ButtonStyle::Capsule);
  EXPECT_EQ(b.Caption(), "cmdTest");
  EXPECT_EQ(b.ColorButtonHover(), 0xFFC090u);
  EXPECT_EQ(b.GetFont().name, "宋体");
  EXPECT_EQ(b.ForeColor(), 0x0000FFu);
  // The pointer follows DisplayHand and the control's own text colour follows ForeColor.
  EXPECT_EQ(b.MousePointer(), forms::PointerShape::Hand);
  EXPECT_EQ(static_cast<forms::Control&>(b).ForeColor(), 0x0000FFu);
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(b.PropertiesChanged());
}

TEST_F(SkinButtonTest, MissingKeysLoadTheirDefaults) {
  Button().Load(Bag(""));
  SkinButton& b = Button();
  EXPECT_EQ(b.Caption(), "SkinButton");
  EXPECT_EQ(b.Style(), ButtonStyle::Framed);
  EXPECT_EQ(b.ColorButtonHover(), 0xFFC090u);
  EXPECT_EQ(b.ColorButtonUp(), 0xE99950u);
  EXPECT_EQ(b.ColorButtonDown(), 0xE99950u);
  EXPECT_EQ(b.ColorBright(), 0xFFEDB0u);
  EXPECT_EQ(b.GetFont(), b.Ambient().font);
  EXPECT_EQ(b.Picture(), nullptr);
  EXPECT_FALSE(b.Checked());
  EXPECT_EQ(b.MousePointer(), forms::PointerShape::Arrow);
}

TEST_F(SkinButtonTest, LoadingRepaintsForTheResizeAndTheShow) {
  WatchLooks();
  Button().Load(Bag(kDesignedButton));
  EXPECT_EQ(TakeLog(), (Log{"Shows Normal", "Shows Normal"}));
  // The published picture covers the control.
  ASSERT_NE(Button().DisplayedImage(), nullptr);
  EXPECT_EQ(Button().DisplayedImage()->Width(), 93);
  EXPECT_EQ(Button().DisplayedImage()->Height(), 29);

  Button().Move(0, 0, 1500, 450);
  EXPECT_EQ(TakeLog(), Log{"Shows Normal"});
  EXPECT_EQ(Button().DisplayedImage()->Width(), 100);
  Button().Move(15, 15);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(SkinButtonTest, SavingWritesTheKeysInOrderAndLeavesDefaultsOut) {
  LoadButton();
  const std::string saved = Button().Save().ToText();
  EXPECT_EQ(saved,
            "_ExtentX = 2461\n"
            "_ExtentY = 767\n"
            "Caption = \"cmdTest\"\n"
            "Style = 6\n"
            "Checked = False\n"
            "ColorButtonHover = 16760976\n"
            "ColorButtonUp = 15309136\n"
            "ColorButtonDown = 15309136\n"
            "BorderBrightness = 0\n"
            "ColorBright = 16772528\n"
            "DisplayHand = False\n"
            "ColorScheme = 0\n");
}

TEST_F(SkinButtonTest, SavedPropertiesLoadBackTheSame) {
  LoadButton();
  SkinButton& b = Button();
  forms::Font font;
  font.name = "Tahoma";
  font.bold = true;
  b.SetFont(font);
  b.SetForeColor(0x80000008);  // a system colour
  b.SetPicture(std::make_shared<forms::Bitmap>(3, 2, forms::Rgb(9, 8, 7)));
  b.SetPictureAlignment(PicturePlacement::Left);
  b.SetStyle(ButtonStyle::GlossTile);
  b.SetChecked(true);
  b.SetColorScheme(ColorPreset::Olive);
  b.SetBorderBrightness(-40);
  b.SetDisplayHand(true);
  EXPECT_TRUE(b.PropertiesChanged());
  const forms::PropertyBag bag = b.Save();
  EXPECT_FALSE(b.PropertiesChanged());

  skinbutton_test::ButtonHost other;
  other.button.Load(*forms::PropertyBag::FromText(bag.ToText()));
  const SkinButton& c = other.button;
  EXPECT_EQ(c.GetFont(), font);
  EXPECT_EQ(c.ForeColor(), 0x80000008u);
  ASSERT_NE(c.Picture(), nullptr);
  EXPECT_EQ(*c.Picture(), *b.Picture());
  EXPECT_EQ(c.PictureAlignment(), PicturePlacement::Left);
  EXPECT_EQ(c.Style(), ButtonStyle::GlossTile);
  EXPECT_TRUE(c.Checked());
  EXPECT_EQ(c.ColorScheme(), ColorPreset::Olive);
  EXPECT_EQ(c.ColorButtonUp(), 0x008080u);
  EXPECT_EQ(c.ColorBright(), 0x00FFFFu);
  EXPECT_EQ(c.BorderBrightness(), -40);
  EXPECT_TRUE(c.DisplayHand());
  EXPECT_EQ(c.MousePointer(), forms::PointerShape::Hand);
  EXPECT_EQ(c.Caption(), "cmdTest");
}

TEST_F(SkinButtonTest, ACaptionEqualToTheTypeNameIsNotStored) {
  LoadButton();
  Button().SetCaption("SkinButton");
  const forms::PropertyBag bag = Button().Save();
  EXPECT_FALSE(bag.Contains("Caption"));
  skinbutton_test::ButtonHost other;
  other.button.Load(bag);
  EXPECT_EQ(other.button.Caption(), "SkinButton");
}

TEST_F(SkinButtonTest, ANewButtonTakesDesignColoursOnlyInADesigner) {
  struct Case {
    bool userMode;
    forms::OleColor up, down, hover, bright;
  };
  const Case cases[] = {
      {false, 0xE99950, 0xE99950, 0xFFC090, 0xFFEDB0},
      {true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userMode);
    skinbutton_test::ButtonHost host;
    host.button.SetAmbientUserMode(c.userMode);
    host.button.InitNew();
    EXPECT_EQ(host.button.ColorButtonUp(), c.up);
    EXPECT_EQ(host.button.ColorButtonDown(), c.down);
    EXPECT_EQ(host.button.ColorButtonHover(), c.hover);
    EXPECT_EQ(host.button.ColorBright(), c.bright);
    EXPECT_EQ(host.button.Caption(), "cmdTest");
    EXPECT_EQ(host.button.Style(), ButtonStyle::Framed);
    // Only loading starts hover tracking.
    EXPECT_FALSE(host.button.TrackingOn());
  }
}

TEST_F(SkinButtonTest, AnyAmbientChangeGivesBackTheInstanceName) {
  LoadButton(skinbutton_test::kButtonWithPressedColor);
  Button().SetCaption("正计时");
  TakeLog();
  forms::Font font;
  font.size = 12;
  Button().SetAmbientFont(font);
  EXPECT_EQ(Button().Caption(), "cmdTest");
  EXPECT_EQ(TakeLog(), (Log{"PC Caption", "Shows Normal"}));
  Button().SetAmbientUserMode(true);
  EXPECT_EQ(TakeLog(), (Log{"PC Caption", "Shows Normal"}));
}

TEST_F(SkinButtonTest, NothingHappensBeforeTheButtonIsCreated) {
  Listen();
  Button().Move(0, 0, 3000, 600);
  Button().SetAmbientUserMode(false);
  sim_.Click(Button());
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(SkinButtonTest, EndingTheButtonUnhooksItsWindow) {
  LoadButton();
  ASSERT_TRUE(Button().TrackingOn());
  EXPECT_EQ(sim_.HookCount(Button()), 1);
  Button().Terminate();
  EXPECT_EQ(sim_.HookCount(Button()), 0);
  EXPECT_FALSE(Button().Hooks().HookedControls().has_value());
  host_.reset();
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

}  // namespace

namespace {

class SetupWindowButtonsTest : public ProgramTest {};

TEST_F(SetupWindowButtonsTest, ComeFromTheirStoredSettings) {
  StartProgram();
  setup::SetupWindow& form = program_->Setup();
  forms::Font songTi;
  songTi.name = "宋体";
  songTi.size = 9;
  songTi.charset = forms::CharacterSet::ChineseSimplified;
  for (skinbutton::SkinButton* button : {&form.countdownButton, &form.countUpButton}) {
    SCOPED_TRACE(button->Name());
    EXPECT_EQ(button->Style(), ButtonStyle::Capsule);
    EXPECT_EQ(button->ColorScheme(), ColorPreset::Custom);
    EXPECT_EQ(button->ColorButtonUp(), forms::Rgb(80, 153, 233));
    EXPECT_EQ(button->ColorButtonDown(), forms::Rgb(80, 153, 233));
    EXPECT_EQ(button->ColorButtonHover(), forms::Rgb(144, 192, 255));
    EXPECT_EQ(button->ColorBright(), forms::Rgb(176, 237, 255));
    EXPECT_EQ(button->BorderBrightness(), 0);
    EXPECT_FALSE(button->DisplayHand());
    EXPECT_FALSE(button->Checked());
    EXPECT_EQ(button->GetFont(), songTi);
    EXPECT_EQ(button->MousePointer(), forms::PointerShape::Arrow);
    EXPECT_TRUE(button->TrackingOn());
    EXPECT_EQ(button->ScaleWidth(), 93);
    EXPECT_EQ(button->ScaleHeight(), 29);
  }
  EXPECT_TRUE(sim_.MessageBoxes().empty());
}

TEST_F(SetupWindowButtonsTest, HoverAndPressLookThroughTheSetupWindow) {
  StartProgram();
  skinbutton::SkinButton& button = program_->Setup().countdownButton;
  std::vector<std::string> looks;
  skinbutton_test::WatchLooks(sim_, button,
                              [&](const std::string& look) { looks.push_back(look); });
  sim_.MouseMove(button, 40, 10);
  sim_.PointerOut(button);
  EXPECT_EQ(looks, (std::vector<std::string>{"Hover", "Normal"}));
  skinbutton_test::WatchLooks(sim_, button, nullptr);
  sim_.Click(button);
  EXPECT_EQ(program_->Timers().Mode(), timer::TimerMode::Countdown);
}

}  // namespace
