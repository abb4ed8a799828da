// A form holding one SkinButton on the headless backend, with a log of what the button does:
// "PC <key>" for PropertyChanged, "Redraw <look>", and the events it raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/PropertyBag.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"
#include "skinbutton/SkinButton.h"

namespace skinbutton_test {

// The stored settings of the setup window's buttons, as the designer left them.
inline constexpr const char* kDesignedButton =
    "_ExtentX = 2461\n"
    "_ExtentY = 767\n"
    "Font = Font { Name = \"宋体\", Size = 9, Weight = 400, Charset = 134 }\n"
    "Caption = \"cmdTest\"\n"
    "Style = 6\n"
    "Checked = False\n"
    "ColorButtonHover = &H00FFC090&\n"
    "ColorButtonUp = &H00E99950&\n"
    "ColorButtonDown = &H00E99950&\n"
    "ColorBright = &H00FFEDB0&\n"
    "BorderBrightness = 0\n"
    "DisplayHand = False\n"
    "ColorScheme = 0\n";

// The style stored in a property bag as number `n` (tables of styles go by their numbers).
inline skinbutton::ButtonStyle StoredStyle(std::int32_t n) {
  return static_cast<skinbutton::ButtonStyle>(n);
}

inline const char* LookName(skinbutton::VisualState state) {
  switch (state) {
    case skinbutton::VisualState::Normal:
      return "Normal";
    case skinbutton::VisualState::Pressed:
      return "Pressed";
    case skinbutton::VisualState::Focused:
      return "Focused";
    case skinbutton::VisualState::Hover:
      return "Hover";
    case skinbutton::VisualState::Checked:
      return "Checked";
  }
  return "?";
}

inline std::string MouseText(const char* event, int button, int shift, float x, float y) {
  return std::string(event) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
         std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

class ButtonHost : public forms::Form {
 public:
  ButtonHost() : forms::Form("host"), button(*this, "cmdTest") {
    // 93 x 29 pixels, as the setup window's buttons.
    button.Move(0, 0, 1395, 435);
  }
  skinbutton::SkinButton button;
};

class SkinButtonFixture : public ::testing::Test {
 protected:
  skinbutton::SkinButton& Button() { return host_->button; }

  forms::PropertyBag Bag(const std::string& text) {
    auto bag = forms::PropertyBag::FromText(text);
    EXPECT_TRUE(bag.has_value()) << text;
    return bag.value_or(forms::PropertyBag{});
  }

  // Creates the button from stored settings and starts the log.
  void LoadButton(const std::string& text = kDesignedButton) {
    Button().Load(Bag(text));
    Listen();
  }

  void Listen() {
    skinbutton::SkinButton& b = Button();
    b.onPropertyChanged = [this](std::string_view key) {
      if (logProperties_) log_.push_back("PC " + std::string(key));
    };
    b.onRedraw = [this](skinbutton::VisualState state) {
      log_.push_back(std::string("Redraw ") + LookName(state));
    };
    b.onClick = [this] { log_.push_back("Click"); };
    b.onDblClick = [this] { log_.push_back("DblClick"); };
    b.onMouseEnter = [this] { log_.push_back("MouseEnter"); };
    b.onMouseLeave = [this] { log_.push_back("MouseLeave"); };
    b.onMouseDown = [this](int& button, int& shift, float& x, float& y) {
      log_.push_back(MouseText("MouseDown", button, shift, x, y));
    };
    b.onMouseUp = [this](int& button, int& shift, float& x, float& y) {
      log_.push_back(MouseText("MouseUp", button, shift, x, y));
    };
  }

  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  sim::SimPlatform sim_;
  forms::PlatformInstall install_{sim_};
  std::vector<std::string> log_;
  bool logProperties_ = true;
  std::unique_ptr<ButtonHost> host_ = std::make_unique<ButtonHost>();
};

}  // namespace skinbutton_test
