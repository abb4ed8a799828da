#include "skinbutton/SkinButton.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "forms/Platform.h"
#include "skinbutton/RoundRect.h"
#include "skinbutton/StylePainter.h"

namespace skinbutton {
namespace {

struct SchemeRow {
  forms::OleColor up;
  forms::OleColor hover;
  forms::OleColor down;
  forms::OleColor bright;
};

// Rows for ColorPreset::Blue .. ColorPreset::Olive.
constexpr std::array<SchemeRow, 6> kSchemes = {{
    {0xD06720, 0xE99950, 0xA06710, 0xFFEDB0},
    {0xD09060, 0xE06000, 0xA98050, 0xFFFAFA},
    {0x800000, 0xA00000, 0xF00000, 0xFF0000},
    {0x000080, 0x0000A0, 0x0000F0, 0x0000FF},
    {0x008000, 0x00A000, 0x00C000, 0x00FF00},
    {0x008080, 0x00A0A0, 0x00C0C0, 0x00FFFF},
}};

// Colours travel through the bag as signed 32-bit numbers.
std::int32_t AsLong(forms::OleColor color) {
  return static_cast<std::int32_t>(color);
}

std::int32_t ReadLong(const forms::PropertyBag& bag, std::string_view key, std::int32_t fallback) {
  return bag.ReadProperty(key, fallback).ToLong().value_or(fallback);
}

forms::OleColor ReadColor(const forms::PropertyBag& bag, std::string_view key,
                          forms::OleColor fallback) {
  return static_cast<forms::OleColor>(ReadLong(bag, key, AsLong(fallback)));
}

bool ReadBoolean(const forms::PropertyBag& bag, std::string_view key, bool fallback) {
  return bag.ReadProperty(key, fallback).ToBoolean().value_or(fallback);
}

}  // namespace

SkinButton::SkinButton(forms::Form& owner, std::string name)
    : forms::UserControl(owner, std::move(name)) {
  // The control surface's design font, until a font is set or loaded.
  forms::Font tahoma;
  tahoma.name = "Tahoma";
  tahoma.size = 9;
  tahoma.charset = forms::CharacterSet::Western;
  canvas_.SetFont(tahoma);
}

SkinButton::~SkinButton() {
  Terminate();
}

// --- Properties ----------------------------------------------------------------------------------

void SkinButton::ChangedAndRedrawn(std::string_view key) {
  PropertyChanged(key);
  Redraw(VisualState::Normal);
}

void SkinButton::SetDisplayHand(bool value) {
  // The pointer follows at the next load only.
  displayHand_ = value;
}

void SkinButton::SetColorScheme(ColorPreset value) {
  const auto row = static_cast<std::int32_t>(value) - 1;
  if (row >= 0 && row < static_cast<std::int32_t>(kSchemes.size())) {
    const SchemeRow& colors = kSchemes[static_cast<std::size_t>(row)];
    SetColorButtonUp(colors.up);
    SetColorButtonHover(colors.hover);
    SetColorButtonDown(colors.down);
    SetColorBright(colors.bright);
  }
  colorScheme_ = value;
  ChangedAndRedrawn("m_ColorScheme");
}

void SkinButton::SetBorderBrightness(std::int32_t value) {
  borderBrightness_ = Clamp(value, -100, 100);
  ChangedAndRedrawn("m_BorderBrightness");
}

void SkinButton::SetSchemeColor(forms::OleColor& member, forms::OleColor value,
                                std::string_view key) {
  member = value;
  if (colorScheme_ != ColorPreset::Custom) {
    colorScheme_ = ColorPreset::Custom;
    PropertyChanged("m_ColorScheme");
  }
  ChangedAndRedrawn(key);
}

void SkinButton::SetColorBright(forms::OleColor value) {
  SetSchemeColor(colorBright_, value, "m_ColorBright");
}

void SkinButton::SetColorButtonDown(forms::OleColor value) {
  SetSchemeColor(colorButtonDown_, value, "m_ColorButtonDown");
}

void SkinButton::SetColorButtonUp(forms::OleColor value) {
  SetSchemeColor(colorButtonUp_, value, "m_ColorButtonUp");
}

void SkinButton::SetColorButtonHover(forms::OleColor value) {
  SetSchemeColor(colorButtonHover_, value, "m_ColorButtonHover");
}

void SkinButton::SetForeColor(forms::OleColor value) {
  foreColor_ = value;
  canvas_.SetForeColor(value);
  ChangedAndRedrawn("ForeColor");
}

void SkinButton::SetPicture(forms::PictureRef value) {
  picture_ = std::move(value);
  ChangedAndRedrawn("Picture");
}

void SkinButton::SetChecked(bool value) {
  checked_ = value;
  if (value) {
    Redraw(VisualState::Checked);
  } else {
    Redraw(mouseIsOver_ ? VisualState::Hover : VisualState::Normal);
  }
  // Told after the repaint, unlike the other setters.
  PropertyChanged("Checked");
}

void SkinButton::SetStyle(ButtonStyle value) {
  if (value == style_) return;
  style_ = value;
  PropertyChanged("Style");
  ApplyStyleShape();
}

void SkinButton::SetPictureAlignment(PicturePlacement value) {
  if (value == pictureAlignment_) return;
  pictureAlignment_ = value;
  ChangedAndRedrawn("PictureAlignment");
}

void SkinButton::SetCaption(std::string value) {
  caption_ = std::move(value);
  ChangedAndRedrawn("Caption");
}

void SkinButton::SetFont(const forms::Font& font) {
  canvas_.SetFont(font);
  ChangedAndRedrawn("Font");
}

// --- Colour arithmetic ---------------------------------------------------------------------------

RgbChannels SkinButton::GetRGB(forms::OleColor color) const {
  const forms::OleColor t = forms::TranslateColor(color).value_or(0);
  return RgbChannels{static_cast<std::int32_t>(t & 0xFF),
                     static_cast<std::int32_t>((t / 0x100) & 0xFF),
                     static_cast<std::int32_t>((t / 0x10000) & 0xFF)};
}

forms::OleColor SkinButton::BlendColors(forms::OleColor color1, forms::OleColor color2,
                                        std::int32_t percentage) const {
  return BlendRgb(Resolved(color1), Resolved(color2), Clamp(percentage, 0, 100));
}

forms::OleColor SkinButton::Resolved(forms::OleColor color) const {
  const RgbChannels channels = GetRGB(color);
  return forms::Rgb(channels.red, channels.green, channels.blue);
}

// --- Painting ------------------------------------------------------------------------------------

namespace {

// The radius of the rounded window shape for `style` on a w x h pixel control, if the style has
// one.
std::optional<std::int32_t> RoundShapeRadius(ButtonStyle style, std::int32_t w, std::int32_t h) {
  switch (style) {
    case ButtonStyle::GlossBand:
    case ButtonStyle::GlossSteep:
    case ButtonStyle::GlossDome:
      return Clamp(h / 2, 0, w / 2);
    case ButtonStyle::GlossTile:
      return 12;
    case ButtonStyle::Capsule:
      return Clamp(h / 3, 0, w / 3);
    case ButtonStyle::Framed:
    case ButtonStyle::HotTrack:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::int32_t SkinButton::PixelWidth() const {
  return RoundHalfEven(ScaleWidth());
}

std::int32_t SkinButton::PixelHeight() const {
  return RoundHalfEven(ScaleHeight());
}

void SkinButton::Redraw(VisualState state) {
  if (checked_) state = VisualState::Checked;
  switch (style_) {
    case ButtonStyle::Framed:
      DrawFramedStyle(state);
      break;
    case ButtonStyle::HotTrack:
      DrawHotTrackStyle(state);
      break;
    case ButtonStyle::GlossBand:
    case ButtonStyle::GlossTile:
    case ButtonStyle::GlossSteep:
    case ButtonStyle::GlossDome:
      DrawGlossStyle(state);
      break;
    case ButtonStyle::Capsule:
      DrawCapsuleStyle(state);
      break;
  }
  // Any other stored style has no body: the canvas stays cleared.
  DrawIconWCaption(state);
  // The next redraw starts from an empty canvas; the published snapshot keeps its pixels.
  canvas_.Clear();
}

std::optional<forms::OleColor> SkinButton::StateColor(VisualState state) const {
  switch (state) {
    case VisualState::Normal:
    case VisualState::Focused:
      return Resolved(colorButtonUp_);
    case VisualState::Hover:
      return Resolved(colorButtonHover_);
    case VisualState::Pressed:
    case VisualState::Checked:
      return Resolved(colorButtonDown_);
  }
  return std::nullopt;
}

std::pair<std::int32_t, std::int32_t> SkinButton::RoundedBodyExtent(VisualState state) const {
  // The hover look takes its width from the canvas, the others from the control; the two agree
  // once ApplyStyleShape has sized the canvas.
  const std::int32_t w1 =
      state == VisualState::Hover ? canvas_.ScaleWidth() - 1 : RoundHalfEven(ScaleWidth() - 1);
  return {w1, RoundHalfEven(ScaleHeight() - 1)};
}

void SkinButton::DrawGlossStyle(VisualState state) {
  const std::optional<forms::OleColor> face = StateColor(state);
  if (!face) return;
  const auto [w1, h1] = RoundedBodyExtent(state);
  const GlossParams params =
      MakeGlossParams(style_, cornerRadius_, canvas_.ScaleWidth(), ScaleHeight());
  PaintGlossButton(canvas_.Image(), 0, 0, w1, h1, cornerRadius_, *face, Resolved(colorBright_),
                   borderBrightness_, params);
}

void SkinButton::DrawCapsuleStyle(VisualState state) {
  const std::optional<forms::OleColor> face = StateColor(state);
  if (!face) return;
  const auto [w1, h1] = RoundedBodyExtent(state);
  PaintCapsuleButton(canvas_.Image(), 0, 0, w1, h1, cornerRadius_, *face, Resolved(colorBright_));
  // Focused would look exactly like Normal: the mark tells which button Space and Enter press.
  if (state == VisualState::Focused) {
    PaintCapsuleFocusMark(canvas_.Image(), w1, h1, cornerRadius_, Resolved(foreColor_));
  }
}

void SkinButton::DrawFramedStyle(VisualState state) {
  // A parent colour that cannot be translated skips the background fill, as a failed read does.
  PaintFramedButton(canvas_, RoundHalfEven(ScaleWidth() - 1), RoundHalfEven(ScaleHeight() - 1),
                    forms::TranslateColor(Parent().BackColor()), state);
}

void SkinButton::DrawHotTrackStyle(VisualState state) {
  PaintHotTrackButton(canvas_, RoundHalfEven(ScaleWidth() - 1), RoundHalfEven(ScaleHeight() - 1),
                      forms::TranslateColor(Parent().BackColor()), state);
}

void SkinButton::DrawIconWCaption(VisualState state) {
  canvas_.SetForeColor(foreColor_);
  // Picture size (the picture is kept in pixels already).
  const std::int32_t pw = picture_ ? picture_->Width() : 0;
  const std::int32_t ph = picture_ ? picture_->Height() : 0;
  // Caption size in the canvas font.
  std::int32_t tw = 0;
  std::int32_t th = 0;
  if (!caption_.empty()) {
    const forms::TextExtent extent = canvas_.MeasureText(caption_);
    tw = extent.width;
    th = extent.height;
  }
  const std::int32_t W = PixelWidth();
  const std::int32_t H = PixelHeight();
  const std::int32_t M = cornerRadius_ != 0 ? cornerRadius_ : 8;

  // Placement. Each halving applies to the single term written; the caption is centred on the
  // whole control in every arrangement.
  std::int32_t px = 0;
  std::int32_t py = 0;
  const auto placeCaption = [this](std::int32_t x, std::int32_t y) {
    canvas_.SetCurrentX(std::abs(x));
    canvas_.SetCurrentY(std::abs(y));
  };
  switch (pictureAlignment_) {
    case PicturePlacement::AboveCaption:
      px = (W - pw) / 2 + 1;
      py = (H - (ph + th)) / 2;
      placeCaption(W / 2 - tw / 2, ph / 2 + H / 2 - th / 2);
      break;
    case PicturePlacement::BelowCaption:
      px = (W - pw) / 2;
      py = (H - (ph - th)) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - (ph + th) / 2);
      break;
    case PicturePlacement::Left:
      px = M;
      py = (H - ph) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - th / 2);
      break;
    case PicturePlacement::Right:
      px = W - M - pw;
      py = (H - ph) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - th / 2);
      break;
  }
  // Any other stored placement leaves the caption wherever the canvas's current position was
  // left, and the picture at the top left.
  // Pressed moves everything one pixel right and down.
  if (state == VisualState::Pressed) {
    canvas_.SetCurrentX(canvas_.CurrentX() + 1);
    canvas_.SetCurrentY(canvas_.CurrentY() + 1);
    ++px;
    ++py;
  }
  canvas_.Print(caption_);
  // The picture covers the caption where they overlap.
  if (picture_) canvas_.Image().DrawPicture(*picture_, px, py);
  // Publish a snapshot.
  SetDisplayedImage(std::make_shared<const forms::Bitmap>(canvas_.Image()));
}

void SkinButton::ApplyStyleShape() {
  const std::int32_t W = PixelWidth();
  const std::int32_t H = PixelHeight();
  if (const std::optional<std::int32_t> radius = RoundShapeRadius(style_, W, H)) {
    SetRoundRegion(RoundHalfEven(ScaleWidth() - 1), RoundHalfEven(ScaleHeight() - 1), *radius);
  } else {
    // Rectangular again; CornerRadius keeps the last rounded style's value.
    SetWindowRegion(std::nullopt);
  }
  canvas_.Clear();
  canvas_.Resize(W, H);
  Redraw(VisualState::Normal);
}

void SkinButton::SetRoundRegion(std::int32_t width, std::int32_t height, std::int32_t radius) {
  cornerRadius_ = radius;
  SetWindowRegion(RoundRegion(width, height, radius));
}

// --- Host notifications --------------------------------------------------------------------------

void SkinButton::OnInitProperties() {
  if (!Ambient().userMode) {
    colorButtonUp_ = kDesignColorButtonUp;
    colorButtonDown_ = kDesignColorButtonDown;
    colorButtonHover_ = kDesignColorButtonHover;
    colorBright_ = kDesignColorBright;
    canvas_.Clear();
  }
  caption_ = Name();
}

void SkinButton::OnReadProperties(const forms::PropertyBag& bag) {
  const forms::Font& ambientFont = Ambient().font;
  canvas_.SetFont(bag.ReadProperty("Font", ambientFont).ToFont().value_or(ambientFont));
  const std::string typeName(TypeName());
  caption_ = bag.ReadProperty("Caption", typeName).ToText().value_or(typeName);
  foreColor_ = ReadColor(bag, "ForeColor", 0);
  picture_ = bag.ReadProperty("Picture", forms::PictureRef{}).ToPicture().value_or(nullptr);
  pictureAlignment_ = static_cast<PicturePlacement>(ReadLong(bag, "PictureAlignment", 0));
  style_ = static_cast<ButtonStyle>(ReadLong(bag, "Style", 0));
  checked_ = ReadBoolean(bag, "Checked", checked_);
  colorButtonHover_ = ReadColor(bag, "ColorButtonHover", kDesignColorButtonHover);
  colorButtonUp_ = ReadColor(bag, "ColorButtonUp", kDesignColorButtonUp);
  colorButtonDown_ = ReadColor(bag, "ColorButtonDown", kDesignColorButtonDown);
  colorBright_ = ReadColor(bag, "ColorBright", kDesignColorBright);
  borderBrightness_ = ReadLong(bag, "BorderBrightness", 0);
  displayHand_ = ReadBoolean(bag, "DisplayHand", false);
  colorScheme_ = static_cast<ColorPreset>(ReadLong(bag, "ColorScheme", 0));

  SetMousePointer(displayHand_ ? forms::PointerShape::Hand : forms::PointerShape::Arrow);
  forms::UserControl::SetForeColor(foreColor_);
  if (Ambient().userMode) StartHoverTracking();
}

void SkinButton::OnWriteProperties(forms::PropertyBag& bag) {
  bag.WriteProperty("Font", canvas_.GetFont(), Ambient().font);
  bag.WriteProperty("Caption", caption_, std::string(TypeName()));
  bag.WriteProperty("ForeColor", AsLong(foreColor_), std::int32_t{0});
  bag.WriteProperty("Picture", picture_, forms::PictureRef{});
  bag.WriteProperty("PictureAlignment", static_cast<std::int32_t>(pictureAlignment_),
                    std::int16_t{0});
  bag.WriteProperty("Style", static_cast<std::int32_t>(style_), std::int16_t{0});
  bag.WriteProperty("Checked", checked_);
  bag.WriteProperty("ColorButtonHover", AsLong(colorButtonHover_));
  bag.WriteProperty("ColorButtonUp", AsLong(colorButtonUp_));
  bag.WriteProperty("ColorButtonDown", AsLong(colorButtonDown_));
  bag.WriteProperty("BorderBrightness", borderBrightness_);
  bag.WriteProperty("ColorBright", AsLong(colorBright_));
  bag.WriteProperty("DisplayHand", displayHand_);
  bag.WriteProperty("ColorScheme", static_cast<std::int32_t>(colorScheme_));
}

void SkinButton::OnShow() {
  Redraw(VisualState::Normal);
}

void SkinButton::OnResize() {
  ApplyStyleShape();
}

void SkinButton::OnAmbientChanged(std::string_view /*propertyName*/) {
  SetCaption(Name());
}

void SkinButton::OnTerminate() {
  hooks_.UnhookAll();
}

// --- Hover tracking ------------------------------------------------------------------------------

void SkinButton::StartHoverTracking() {
  trackingOn_ = true;
  // A failed hook is reported by the engine; the button goes on without hover.
  hooks_.Hook(*this, *this);
  hooks_.Watch(*this, forms::ControlEventKind::PointerMoved, HookWhen::After);
  hooks_.Watch(*this, forms::ControlEventKind::PointerLeft, HookWhen::After);
}

void SkinButton::ArmLeaveTracking() {
  if (trackingOn_) forms::GetPlatform().RequestPointerLeft(*this);
}

void SkinButton::OnHookedEvent(HookWhen /*when*/, forms::UserControl& /*control*/,
                               const forms::ControlEvent& event, bool& /*handled*/,
                               forms::EventResult& /*result*/) {
  switch (event.kind) {
    case forms::ControlEventKind::PointerMoved:
      PointerMoved(event);
      break;
    case forms::ControlEventKind::PointerLeft:
      PointerLeft();
      break;
  }
}

void SkinButton::PointerMoved(const forms::ControlEvent& event) {
  // The left button alone, with neither Shift nor Ctrl: a press that started elsewhere is being
  // dragged across.
  const bool leftButtonAlone = event.buttons == forms::kLeftButton &&
                               (event.shift & (forms::kShiftMask | forms::kCtrlMask)) == 0;
  if (leftButtonAlone || mouseIsOver_) return;
  // Strictly inside: the first row and column do not count yet.
  if (event.x < ScaleWidth() && event.y < ScaleHeight() && event.x > 0 && event.y > 0) {
    mouseIsOver_ = true;
    ArmLeaveTracking();
    if (onMouseEnter) onMouseEnter();
    Redraw(VisualState::Hover);
  }
}

void SkinButton::PointerLeft() {
  mouseIsOver_ = false;
  if (onMouseLeave) onMouseLeave();
  if (!checked_) Redraw(hasFocus_ ? VisualState::Focused : VisualState::Normal);
}

// --- Input ---------------------------------------------------------------------------------------

void SkinButton::MouseDownSteps(int button, int shift, float x, float y) {
  hasFocus_ = true;
  Redraw(VisualState::Pressed);
  if (onMouseDown) onMouseDown(button, shift, x, y);
}

void SkinButton::MouseUpSteps(int button, int shift, float x, float y) {
  if (!checked_) {
    if (mouseIsOver_) {
      Redraw(VisualState::Hover);
    } else if (hasFocus_) {
      Redraw(VisualState::Focused);
    }
  }
  if (onMouseUp) onMouseUp(button, shift, x, y);
}

void SkinButton::OnMouseDown(int button, int shift, float x, float y) {
  MouseDownSteps(button, shift, x, y);
}

void SkinButton::OnMouseMove(int button, int shift, float x, float y) {
  // The handler gets the button's own variables: the test below uses what it left in them.
  if (onMouseMove) onMouseMove(button, shift, x, y);
  // Dragged out with the left button alone: the edge pixels themselves still count as inside.
  const bool outside = x < 0 || x > ScaleWidth() || y < 0 || y > ScaleHeight();
  if (outside && button == forms::kLeftButton) {
    mouseIsOver_ = false;
    Redraw(VisualState::Normal);
  }
}

void SkinButton::OnMouseUp(int button, int shift, float x, float y) {
  MouseUpSteps(button, shift, x, y);
}

void SkinButton::OnClick() {
  if (onClick) onClick();
}

void SkinButton::OnDblClick() {
  Redraw(VisualState::Pressed);
  if (onDblClick) onDblClick();
}

// Enter animates the button as a left press and release at (0, 0) would, without a click.
void SkinButton::OnKeyDown(forms::Key key, int /*shift*/) {
  if (key == forms::Key::Enter) MouseDownSteps(forms::kLeftButton, 0, 0, 0);
}

void SkinButton::OnKeyUp(forms::Key key, int /*shift*/) {
  if (key == forms::Key::Enter) MouseUpSteps(forms::kLeftButton, 0, 0, 0);
}

void SkinButton::OnEnterFocus() {
  hasFocus_ = true;
  if (!checked_ && !mouseIsOver_) Redraw(VisualState::Focused);
}

void SkinButton::OnExitFocus() {
  hasFocus_ = false;
  if (!checked_) Redraw(VisualState::Normal);
}

}  // namespace skinbutton
