#include "skinbutton/SkinButton.h"

#include <array>
#include <cstdlib>
#include <memory>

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

// Rows for csBlue .. csOlive.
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
  tahoma.charset = 0;
  Picture1.SetFont(tahoma);
}

SkinButton::~SkinButton() {
  Terminate();
}

// --- Properties ----------------------------------------------------------------------------------

void SkinButton::SetDisplayHand(bool value) {
  // The pointer follows at the next load only.
  displayHand_ = value;
}

void SkinButton::SetColorScheme(std::int32_t value) {
  if (value >= csBlue && value <= csOlive) {
    const SchemeRow& row = kSchemes[static_cast<std::size_t>(value - 1)];
    SetColorButtonUp(row.up);
    SetColorButtonHover(row.hover);
    SetColorButtonDown(row.down);
    SetColorBright(row.bright);
  }
  colorScheme_ = value;
  PropertyChanged("m_ColorScheme");
  Redraw(VisualState::Normal);
}

void SkinButton::SetBorderBrightness(std::int32_t value) {
  borderBrightness_ = Clamp(value, -100, 100);
  PropertyChanged("m_BorderBrightness");
  Redraw(VisualState::Normal);
}

void SkinButton::LeaveScheme() {
  if (colorScheme_ != csCustom) {
    colorScheme_ = csCustom;
    PropertyChanged("m_ColorScheme");
  }
}

void SkinButton::SetColorBright(forms::OleColor value) {
  colorBright_ = value;
  LeaveScheme();
  PropertyChanged("m_ColorBright");
  Redraw(VisualState::Normal);
}

void SkinButton::SetColorButtonDown(forms::OleColor value) {
  colorButtonDown_ = value;
  LeaveScheme();
  PropertyChanged("m_ColorButtonDown");
  Redraw(VisualState::Normal);
}

void SkinButton::SetColorButtonUp(forms::OleColor value) {
  colorButtonUp_ = value;
  LeaveScheme();
  PropertyChanged("m_ColorButtonUp");
  Redraw(VisualState::Normal);
}

void SkinButton::SetColorButtonHover(forms::OleColor value) {
  colorButtonHover_ = value;
  LeaveScheme();
  PropertyChanged("m_ColorButtonHover");
  Redraw(VisualState::Normal);
}

void SkinButton::SetForeColor(forms::OleColor value) {
  foreColor_ = value;
  Picture1.SetForeColor(value);
  PropertyChanged("ForeColor");
  Redraw(VisualState::Normal);
}

void SkinButton::SetPicture(forms::PictureRef value) {
  picture_ = std::move(value);
  PropertyChanged("Picture");
  Redraw(VisualState::Normal);
}

void SkinButton::SetChecked(bool value) {
  checked_ = value;
  if (value) {
    Redraw(VisualState::Checked);
  } else {
    Redraw(mouseIsOver_ ? VisualState::Hover : VisualState::Normal);
  }
  PropertyChanged("Checked");
}

void SkinButton::SetStyle(std::int32_t value) {
  if (value == style_) return;
  style_ = value;
  PropertyChanged("Style");
  ApplyStyleShape();
}

void SkinButton::SetPictureAlignment(std::int32_t value) {
  if (value == pictureAlignment_) return;
  pictureAlignment_ = value;
  PropertyChanged("PictureAlignment");
  Redraw(VisualState::Normal);
}

void SkinButton::SetCaption(std::string value) {
  caption_ = std::move(value);
  PropertyChanged("Caption");
  Redraw(VisualState::Normal);
}

void SkinButton::SetFont(const forms::Font& font) {
  Picture1.SetFont(font);
  PropertyChanged("Font");
  Redraw(VisualState::Normal);
}

// --- Colour arithmetic ---------------------------------------------------------------------------

void SkinButton::GetRGB(std::int32_t& R, std::int32_t& G, std::int32_t& B,
                        forms::OleColor Color) const {
  const forms::OleColor t = forms::TranslateColor(Color).value_or(0);
  R = static_cast<std::int32_t>(t & 0xFF);
  G = static_cast<std::int32_t>((t / 0x100) & 0xFF);
  B = static_cast<std::int32_t>((t / 0x10000) & 0xFF);
}

forms::OleColor SkinButton::BlendColors(const forms::OleColor& Color1,
                                        const forms::OleColor& Color2,
                                        std::int32_t& Percentage) const {
  const std::int32_t p = Clamp(Percentage, 0, 100);
  Percentage = p;
  return BlendRgb(Resolved(Color1), Resolved(Color2), p);
}

forms::OleColor SkinButton::Resolved(forms::OleColor color) const {
  std::int32_t r = 0, g = 0, b = 0;
  GetRGB(r, g, b, color);
  return forms::Rgb(r, g, b);
}

// --- Painting ------------------------------------------------------------------------------------

namespace {

// The radius of the rounded window shape for `style` on a w x h pixel control, if the style has
// one.
std::optional<std::int32_t> RoundShapeRadius(std::int32_t style, std::int32_t w, std::int32_t h) {
  switch (style) {
    case 2:
    case 4:
    case 5:
      return Clamp(h / 2, 0, w / 2);
    case 3:
      return 12;
    case 6:
      return Clamp(h / 3, 0, w / 3);
    default:
      return std::nullopt;
  }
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
    case 0:
      DrawFramedStyle(state);
      break;
    case 1:
      DrawHotTrackStyle(state);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      DrawGlossStyle(state);
      break;
    case 6:
      DrawCapsuleStyle(state);
      break;
    default:
      // No body: the canvas stays cleared.
      break;
  }
  DrawIconWCaption(state);
  // The next redraw starts from an empty canvas; the published snapshot keeps its pixels.
  Picture1.Clear();
  if (onRedraw) onRedraw(state);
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

void SkinButton::DrawGlossStyle(VisualState state) {
  const std::optional<forms::OleColor> face = StateColor(state);
  if (!face) return;
  // The hover look takes its width from the canvas, the others from the control; the two agree
  // once ApplyStyleShape has sized the canvas.
  const std::int32_t w1 =
      state == VisualState::Hover ? Picture1.ScaleWidth() - 1 : RoundHalfEven(ScaleWidth() - 1);
  const std::int32_t h1 = RoundHalfEven(ScaleHeight() - 1);
  const GlossParams params =
      MakeGlossParams(style_, cornerRadius_, Picture1.ScaleWidth(), ScaleHeight());
  PaintGlossButton(Picture1.Image(), 0, 0, w1, h1, cornerRadius_, *face, Resolved(colorBright_),
                   borderBrightness_, params);
}

void SkinButton::DrawCapsuleStyle(VisualState state) {
  const std::optional<forms::OleColor> face = StateColor(state);
  if (!face) return;
  const std::int32_t w1 =
      state == VisualState::Hover ? Picture1.ScaleWidth() - 1 : RoundHalfEven(ScaleWidth() - 1);
  const std::int32_t h1 = RoundHalfEven(ScaleHeight() - 1);
  PaintCapsuleButton(Picture1.Image(), 0, 0, w1, h1, cornerRadius_, *face, Resolved(colorBright_));
}

void SkinButton::DrawFramedStyle(VisualState state) {
  // A parent colour that cannot be translated skips the background fill, as a failed read does.
  PaintFramedButton(Picture1, RoundHalfEven(ScaleWidth() - 1), RoundHalfEven(ScaleHeight() - 1),
                    forms::TranslateColor(Parent().BackColor()), state);
}

void SkinButton::DrawHotTrackStyle(VisualState state) {
  PaintHotTrackButton(Picture1, RoundHalfEven(ScaleWidth() - 1), RoundHalfEven(ScaleHeight() - 1),
                      forms::TranslateColor(Parent().BackColor()), state);
}

void SkinButton::DrawIconWCaption(VisualState state) {
  Picture1.SetForeColor(foreColor_);
  // Picture size (the picture is kept in pixels already).
  const std::int32_t pw = picture_ ? picture_->Width() : 0;
  const std::int32_t ph = picture_ ? picture_->Height() : 0;
  // Caption size in the canvas font.
  std::int32_t tw = 0;
  std::int32_t th = 0;
  if (!caption_.empty()) {
    const forms::TextExtent extent = Picture1.MeasureText(caption_);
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
    Picture1.SetCurrentX(std::abs(x));
    Picture1.SetCurrentY(std::abs(y));
  };
  switch (pictureAlignment_) {
    case 0:  // picture above caption
      px = (W - pw) / 2 + 1;
      py = (H - (ph + th)) / 2;
      placeCaption(W / 2 - tw / 2, ph / 2 + H / 2 - th / 2);
      break;
    case 1:  // caption above picture
      px = (W - pw) / 2;
      py = (H - (ph - th)) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - (ph + th) / 2);
      break;
    case 2:  // picture at the left
      px = M;
      py = (H - ph) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - th / 2);
      break;
    case 3:  // picture at the right
      px = W - M - pw;
      py = (H - ph) / 2;
      placeCaption(W / 2 - tw / 2, H / 2 - th / 2);
      break;
    default:
      // The caption goes wherever the canvas's current position was left.
      break;
  }
  // Pressed moves everything one pixel right and down.
  if (state == VisualState::Pressed) {
    Picture1.SetCurrentX(Picture1.CurrentX() + 1);
    Picture1.SetCurrentY(Picture1.CurrentY() + 1);
    ++px;
    ++py;
  }
  Picture1.Print(caption_);
  // The picture covers the caption where they overlap.
  if (picture_) Picture1.Image().DrawPicture(*picture_, px, py);
  // Publish a snapshot.
  SetDisplayedImage(std::make_shared<const forms::Bitmap>(Picture1.Image()));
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
  Picture1.Clear();
  Picture1.Resize(W, H);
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
    Picture1.Clear();
  }
  caption_ = Name();
}

void SkinButton::OnReadProperties(const forms::PropertyBag& bag) {
  const forms::Font& ambientFont = Ambient().font;
  Picture1.SetFont(bag.ReadProperty("Font", ambientFont).ToFont().value_or(ambientFont));
  const std::string typeName(TypeName());
  caption_ = bag.ReadProperty("Caption", typeName).ToText().value_or(typeName);
  foreColor_ = ReadColor(bag, "ForeColor", 0);
  picture_ = bag.ReadProperty("Picture", forms::PictureRef{}).ToPicture().value_or(nullptr);
  pictureAlignment_ = ReadLong(bag, "PictureAlignment", 0);
  style_ = ReadLong(bag, "Style", 0);
  checked_ = ReadBoolean(bag, "Checked", checked_);
  colorButtonHover_ = ReadColor(bag, "ColorButtonHover", kDesignColorButtonHover);
  colorButtonUp_ = ReadColor(bag, "ColorButtonUp", kDesignColorButtonUp);
  colorButtonDown_ = ReadColor(bag, "ColorButtonDown", kDesignColorButtonDown);
  colorBright_ = ReadColor(bag, "ColorBright", kDesignColorBright);
  borderBrightness_ = ReadLong(bag, "BorderBrightness", 0);
  displayHand_ = ReadBoolean(bag, "DisplayHand", false);
  colorScheme_ = ReadLong(bag, "ColorScheme", 0);

  SetMousePointer(displayHand_ ? forms::kPointerCustom : forms::kPointerArrow);
  forms::UserControl::SetForeColor(foreColor_);
  if (Ambient().userMode) StartHoverTracking();
}

void SkinButton::OnWriteProperties(forms::PropertyBag& bag) {
  bag.WriteProperty("Font", Picture1.GetFont(), Ambient().font);
  bag.WriteProperty("Caption", caption_, std::string(TypeName()));
  bag.WriteProperty("ForeColor", AsLong(foreColor_), std::int32_t{0});
  bag.WriteProperty("Picture", picture_, forms::PictureRef{});
  bag.WriteProperty("PictureAlignment", pictureAlignment_, std::int16_t{0});
  bag.WriteProperty("Style", style_, std::int16_t{0});
  bag.WriteProperty("Checked", checked_);
  bag.WriteProperty("ColorButtonHover", AsLong(colorButtonHover_));
  bag.WriteProperty("ColorButtonUp", AsLong(colorButtonUp_));
  bag.WriteProperty("ColorButtonDown", AsLong(colorButtonDown_));
  bag.WriteProperty("BorderBrightness", borderBrightness_);
  bag.WriteProperty("ColorBright", AsLong(colorBright_));
  bag.WriteProperty("DisplayHand", displayHand_);
  bag.WriteProperty("ColorScheme", colorScheme_);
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

void SkinButton::MouseDownSteps(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) {
  hasFocus_ = true;
  Redraw(VisualState::Pressed);
  if (onMouseDown) onMouseDown(Button, Shift, X, Y);
}

void SkinButton::MouseUpSteps(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) {
  if (!checked_) {
    if (mouseIsOver_) {
      Redraw(VisualState::Hover);
    } else if (hasFocus_) {
      Redraw(VisualState::Focused);
    }
  }
  if (onMouseUp) onMouseUp(Button, Shift, X, Y);
}

void SkinButton::OnMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  MouseDownSteps(Button, Shift, X, Y);
}

void SkinButton::OnMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  if (onMouseMove) onMouseMove(Button, Shift, X, Y);
  // Dragged out with the left button alone: the edge pixels themselves still count as inside.
  const bool outside = X < 0 || X > ScaleWidth() || Y < 0 || Y > ScaleHeight();
  if (outside && Button == forms::kLeftButton) {
    mouseIsOver_ = false;
    Redraw(VisualState::Normal);
  }
}

void SkinButton::OnMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  MouseUpSteps(Button, Shift, X, Y);
}

void SkinButton::OnClick() {
  if (onClick) onClick();
}

void SkinButton::OnDblClick() {
  Redraw(VisualState::Pressed);
  if (onDblClick) onDblClick();
}

void SkinButton::OnKeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  if (KeyCode != kKeyReturn) return;
  std::int16_t button = forms::kLeftButton;
  std::int16_t shift = 0;
  float x = 0;
  float y = 0;
  MouseDownSteps(button, shift, x, y);
}

void SkinButton::OnKeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  if (KeyCode != kKeyReturn) return;
  std::int16_t button = forms::kLeftButton;
  std::int16_t shift = 0;
  float x = 0;
  float y = 0;
  MouseUpSteps(button, shift, x, y);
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
