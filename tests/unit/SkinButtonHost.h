// A form holding one SkinButton on the headless backend, with a log of what the button does:
// "PC <key>" for PropertyChanged, "Shows <look>" for each picture it publishes, and the events it
// raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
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

// The designed button with a pressed colour of its own (a darker blue). As designed, the pressed
// colour is the face colour, so the Checked look is the Normal one pixel for pixel and a picture
// could not tell them apart.
// (A later line of a stored text overrides an earlier one.)
inline const std::string kButtonWithPressedColor =
    std::string(kDesignedButton) + "ColorButtonDown = &H00A06710&\n";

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

// An FNV-1a digest of all a published picture shows: its size, its pixels with their
// transparency, and the text printed on it (place, text, font, colour and the pixels over it).
inline std::uint64_t PictureDigest(const forms::Bitmap& picture) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  const auto add = [&digest](std::uint64_t value) { digest = (digest ^ value) * 0x100000001B3u; };
  const auto addText = [&add](const std::string& text) {
    add(text.size());
    for (const char c : text) add(static_cast<unsigned char>(c));
  };
  add(static_cast<std::uint64_t>(picture.Width()));
  add(static_cast<std::uint64_t>(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y) {
    for (const std::uint32_t pixel : picture.Row(y)) add(pixel);
  }
  for (const forms::TextRun& run : picture.TextRuns()) {
    add(static_cast<std::uint64_t>(run.x));
    add(static_cast<std::uint64_t>(run.y));
    addText(run.text);
    addText(run.font.name);
    std::uint64_t size = 0;
    static_assert(sizeof size == sizeof run.font.size);
    std::memcpy(&size, &run.font.size, sizeof size);
    add(size);
    add(run.font.bold);
    add(run.font.italic);
    add(run.font.underline);
    add(static_cast<std::uint64_t>(run.font.charset));
    add(run.color);
    for (const forms::PixelRect& rect : run.covered.Rects()) {
      add(static_cast<std::uint64_t>(rect.left));
      add(static_cast<std::uint64_t>(rect.top));
      add(static_cast<std::uint64_t>(rect.right));
      add(static_cast<std::uint64_t>(rect.bottom));
    }
  }
  return digest;
}

// The pictures the tests' buttons publish, by digest, with the look each one shows. A changed
// paint changes the digest, and the picture then shows as "?"; a new golden takes its digest from
// PictureDigest.
struct GoldenLook {
  std::uint64_t digest;
  const char* look;
};
inline constexpr GoldenLook kGoldenLooks[] = {
    // kButtonWithPressedColor, 93 x 29 pixels. Normal is also the designed button's: that look
    // has no pressed colour in it.
    {0xef2978402a5a54d4u, "Normal"},
    {0x4329ff3228f55754u, "Focused"},
    {0xfdd13867964fe09au, "Hover"},
    {0x3ee3d095c2c8aa4au, "Pressed"},
    {0x29ee89972151b08cu, "Checked"},
    // The designed button at 100 x 30 pixels.
    {0x1a0b3fa09c71e8deu, "Normal"},
    // The setup window's countdown button; its Normal look is also that of
    // kButtonWithPressedColor captioned "倒计时".
    {0xe1575112664a003eu, "Normal"},
    {0x3d17c13fbc31ce44u, "Hover"},
    // kButtonWithPressedColor changed by one setter or scheme after another:
    // the navy scheme's face colour, then its bright colour too;
    {0x8dc17e2046a844dau, "Normal"},
    {0x030d8c25302455fdu, "Normal"},
    // from the navy scheme, the red scheme's face colour, then its bright colour too;
    {0xa2ab6fc25d5e15bau, "Normal"},
    {0x911e151e03e54f48u, "Normal"},
    // the green scheme;
    {0x7ac1b545b48864fdu, "Normal"},
    // from the navy scheme, face colour 0x123456;
    {0xa696c4324ccf94e4u, "Normal"},
    // bright colour 0x123456;
    {0xb3188d2c367e3596u, "Normal"},
    // style GlossBand;
    {0x3c583af48790e211u, "Normal"},
    // picture alignment 7;
    {0xe37c84762a5a4b92u, "Normal"},
    // caption "x", while checked;
    {0x5c39b12305a9d634u, "Checked"},
    // caption colour 0x0000FF;
    {0xef28bf402a591a79u, "Normal"},
    // a 2 x 2 black picture above the caption.
    {0x548eb856a14e7903u, "Normal"},
};

// The look a published picture shows; "?" for a picture of no known look (a wrong paint).
inline std::string LookShown(const forms::PictureRef& picture) {
  if (picture == nullptr) return "?";
  const std::uint64_t digest = PictureDigest(*picture);
  for (const GoldenLook& golden : kGoldenLooks) {
    if (golden.digest == digest) return golden.look;
  }
  return "?";
}

// Tells `shown` the look of each picture `button` publishes, as the window peer of its form gets
// it; an empty function stops it. The desktop has one watcher at a time: this replaces any other.
inline void WatchLooks(sim::SimPlatform& desktop, const skinbutton::SkinButton& button,
                       std::function<void(const std::string& look)> shown) {
  if (!shown) {
    desktop.WatchPictures(nullptr);
    return;
  }
  desktop.WatchPictures([&button, shown = std::move(shown)](const forms::UserControl& control,
                                                            const forms::PictureRef& picture) {
    if (&control == &button) shown(LookShown(picture));
  });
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
    // Loaded, so that its window's peer gets every picture the button publishes.
    Load(nullptr);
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

  // Logs the look of each picture the button publishes.
  void WatchLooks() {
    skinbutton_test::WatchLooks(
        sim_, Button(), [this](const std::string& look) { log_.push_back("Shows " + look); });
  }

  void Listen() {
    WatchLooks();
    skinbutton::SkinButton& b = Button();
    b.onPropertyChanged = [this](std::string_view key) {
      if (logProperties_) log_.push_back("PC " + std::string(key));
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
