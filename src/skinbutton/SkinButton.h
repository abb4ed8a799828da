// SkinButton: the program's own push button. It paints itself in software, offers preset colour
// schemes, keeps its properties in the host's property bag, and hooks its own window to learn when
// the pointer arrives and leaves.
//
// Every look change is one call of Redraw with the look wanted; while Checked is set every redraw
// shows the Checked look. Redraw paints the body of the current Style on the hidden canvas
// (StylePainter.h), lays out and prints the caption and draws the picture on top
// (DrawIconWCaption), publishes a snapshot of the canvas as the control's displayed image (its
// caption travels with it as a text run, see Bitmap.h), and clears the canvas. The rounded styles
// also cut the control's window to the rounded rectangle their body fills (ApplyStyleShape).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/Bitmap.h"
#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/UserControl.h"
#include "skinbutton/ButtonStyle.h"
#include "skinbutton/Canvas.h"
#include "skinbutton/HookEngine.h"
#include "skinbutton/PaintMath.h"
#include "skinbutton/VisualState.h"

namespace skinbutton {

// Where the picture goes relative to the caption (the PictureAlignment property). The caption is
// centred on the whole button in every placement; a stored number outside the list is kept and
// leaves the caption where the body painter left the canvas's current position.
enum class PicturePlacement : std::int32_t {
  AboveCaption = 0,
  BelowCaption = 1,
  Left = 2,
  Right = 3,
};

// The preset colour schemes (the ColorScheme property). Custom: the four colours were set one by
// one. A stored number outside the list is kept and changes no colour.
enum class ColorPreset : std::int32_t {
  Custom = 0,
  Blue = 1,
  Steel = 2,
  Navy = 3,
  Red = 4,
  Green = 5,
  Olive = 6,
};

// A colour split into its channels, each 0..255.
struct RgbChannels {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  friend bool operator==(const RgbChannels&, const RgbChannels&) = default;
};

// Colours of a button placed in a designer, and the defaults when its saved colours are missing.
constexpr forms::OleColor kDesignColorButtonUp = 0xE99950;
constexpr forms::OleColor kDesignColorButtonDown = 0xE99950;
constexpr forms::OleColor kDesignColorButtonHover = 0xFFC090;
constexpr forms::OleColor kDesignColorBright = 0xFFEDB0;

class SkinButton final : public forms::UserControl, private HookCallback {
 public:
  SkinButton(forms::Form& owner, std::string name);
  ~SkinButton() override;

  std::string_view TypeName() const override { return "SkinButton"; }
  // Its form clicks it for Space or Enter; the button itself only animates Enter.
  bool IsPushButton() const override { return true; }

  // --- Properties ----------------------------------------------------------------------------
  ButtonStyle Style() const { return style_; }
  void SetStyle(ButtonStyle value);
  PicturePlacement PictureAlignment() const { return pictureAlignment_; }
  void SetPictureAlignment(PicturePlacement value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string value);
  const forms::PictureRef& Picture() const { return picture_; }
  void SetPicture(forms::PictureRef value);
  forms::OleColor ColorButtonHover() const { return colorButtonHover_; }
  void SetColorButtonHover(forms::OleColor value);
  forms::OleColor ColorButtonUp() const { return colorButtonUp_; }
  void SetColorButtonUp(forms::OleColor value);
  forms::OleColor ColorButtonDown() const { return colorButtonDown_; }
  void SetColorButtonDown(forms::OleColor value);
  forms::OleColor ColorBright() const { return colorBright_; }
  void SetColorBright(forms::OleColor value);
  // The caption colour (the control's own text colour follows it only at load).
  forms::OleColor ForeColor() const { return foreColor_; }
  void SetForeColor(forms::OleColor value);
  bool DisplayHand() const { return displayHand_; }
  void SetDisplayHand(bool value);
  std::int32_t BorderBrightness() const { return borderBrightness_; }
  void SetBorderBrightness(std::int32_t value);
  ColorPreset ColorScheme() const { return colorScheme_; }
  void SetColorScheme(ColorPreset value);
  // The caption font: the canvas's font.
  const forms::Font& GetFont() const { return canvas_.GetFont(); }
  void SetFont(const forms::Font& font);

  // --- Methods -------------------------------------------------------------------------------
  // Moves each channel of `color1` `percentage` per cent of the way to `color2` (the percentage
  // bounded to 0..100, the step truncated toward zero). System colours are resolved first.
  forms::OleColor BlendColors(forms::OleColor color1, forms::OleColor color2,
                              std::int32_t percentage) const;
  // Splits a colour into its channels; system colours are resolved, a colour that cannot be
  // translated gives black.
  RgbChannels GetRGB(forms::OleColor color) const;
  // Draws caption and picture for `state` onto the canvas and publishes the canvas.
  void DrawIconWCaption(VisualState state);
  // Repaints in `state` (Checked whenever the Checked property is set): body, caption and
  // picture, publish, clear the canvas. Every repaint goes through here.
  void Redraw(VisualState state);

  // --- Input state ---------------------------------------------------------------------------
  bool MouseIsOver() const { return mouseIsOver_; }
  bool HasFocus() const { return hasFocus_; }
  // The button hooks its window and follows the pointer over it (only outside a designer).
  bool TrackingOn() const { return trackingOn_; }
  std::int32_t CornerRadius() const { return cornerRadius_; }
  const HookEngine& Hooks() const { return hooks_; }

  // --- Events raised to the host (Click is the inherited onClick) -------------------------------
  // The arguments are the button's own variables, passed by reference on purpose: what a
  // MouseMove handler changes, the button goes on with (a handler that moves the point outside
  // while the left button is held makes the button drop its look).
  using MouseEventHandler = std::function<void(int& button, int& shift, float& x, float& y)>;
  std::function<void()> onDblClick;
  std::function<void()> onMouseEnter;
  std::function<void()> onMouseLeave;
  MouseEventHandler onMouseMove;
  MouseEventHandler onMouseUp;
  MouseEventHandler onMouseDown;

  // What the canvas holds between redraws (empty, apart from its size and current position).
  const Canvas& Surface() const { return canvas_; }

 protected:
  void OnInitProperties() override;
  void OnReadProperties(const forms::PropertyBag& bag) override;
  void OnWriteProperties(forms::PropertyBag& bag) override;
  void OnShow() override;
  void OnResize() override;
  void OnAmbientChanged(std::string_view propertyName) override;
  void OnTerminate() override;
  void OnMouseDown(int button, int shift, float x, float y) override;
  void OnMouseMove(int button, int shift, float x, float y) override;
  void OnMouseUp(int button, int shift, float x, float y) override;
  void OnClick() override;
  void OnDblClick() override;
  void OnKeyDown(forms::Key key, int shift) override;
  void OnKeyUp(forms::Key key, int shift) override;
  void OnEnterFocus() override;
  void OnExitFocus() override;

 private:
  // The hook on the button's own window: pointer movement and departure, after the window's
  // own handling.
  void OnHookedEvent(HookWhen when, forms::UserControl& control, const forms::ControlEvent& event,
                     bool& handled, forms::EventResult& result) override;
  void PointerMoved(const forms::ControlEvent& event);
  void PointerLeft();

  void ApplyStyleShape();
  void SetRoundRegion(std::int32_t width, std::int32_t height, std::int32_t radius);
  void DrawGlossStyle(VisualState state);
  void DrawCapsuleStyle(VisualState state);
  void DrawFramedStyle(VisualState state);
  void DrawHotTrackStyle(VisualState state);
  // The colour of the body for `state` in the rounded styles, resolved; none for an unknown look.
  std::optional<forms::OleColor> StateColor(VisualState state) const;
  // A colour as the painters take it: system colours resolved, untranslatable ones black.
  forms::OleColor Resolved(forms::OleColor color) const;
  // The control's client size in whole pixels.
  std::int32_t PixelWidth() const;
  std::int32_t PixelHeight() const;
  void StartHoverTracking();
  // Asks for one departure notice.
  void ArmLeaveTracking();
  void MouseDownSteps(int button, int shift, float x, float y);
  void MouseUpSteps(int button, int shift, float x, float y);
  // Tells the host that a saved property changed and repaints in the Normal look: what most
  // setters end with.
  void ChangedAndRedrawn(std::string_view key);
  // The setter of one of the four scheme colours: a colour set on its own makes the scheme custom.
  void SetSchemeColor(forms::OleColor& member, forms::OleColor value, std::string_view key);
  // The last column and row the rounded painters work to in `state`.
  std::pair<std::int32_t, std::int32_t> RoundedBodyExtent(VisualState state) const;

  ButtonStyle style_ = ButtonStyle::Framed;
  PicturePlacement pictureAlignment_ = PicturePlacement::AboveCaption;
  bool checked_ = false;
  std::string caption_;
  forms::PictureRef picture_;
  forms::OleColor colorButtonHover_ = 0;
  forms::OleColor colorButtonUp_ = 0;
  forms::OleColor colorButtonDown_ = 0;
  forms::OleColor colorBright_ = 0;
  forms::OleColor foreColor_ = 0;
  bool displayHand_ = false;
  std::int32_t borderBrightness_ = 0;
  ColorPreset colorScheme_ = ColorPreset::Custom;
  bool mouseIsOver_ = false;
  bool hasFocus_ = false;
  bool trackingOn_ = false;
  std::int32_t cornerRadius_ = 0;
  // The hidden canvas the button paints on; only its snapshot is ever shown.
  Canvas canvas_;
  HookEngine hooks_{"SkinButton"};
};

}  // namespace skinbutton
