// The form window's child widgets: text boxes, buttons, check boxes, drop-down lists, image and
// user controls, made and kept in step with the form's controls. The user's edits, clicks and
// choices go back into the form's controls; values set from the form do not (the syncing_
// guard), so the two never chase each other.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <utility>

#include "forms/Runtime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtUserControl.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {
namespace {

// An image control: its picture unscaled at the top-left corner. The mouse goes through it to the
// form's window, which hands it to the form (Form::MouseEvent clicks the image).
class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void SetPicture(const std::shared_ptr<const forms::Bitmap>& picture) {
    if (picture_.Set(picture)) update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    picture_.Draw(painter, QPoint(0, 0));
  }

 private:
  ScreenPicture picture_;
};

// The child widget kind a text box needs.
bool IsMultiLineWidget(const QWidget* widget) {
  return qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// What every windowed control shares: font, place and visibility.
void SyncCommon(QWidget& widget, const forms::Control& control, const QRect& geometry) {
  const QFont font = ToQFont(control.GetFont());
  if (widget.font() != font) widget.setFont(font);
  if (widget.geometry() != geometry) widget.setGeometry(geometry);
  if (widget.isHidden() == control.Visible()) widget.setVisible(control.Visible());
}

}  // namespace

void FormWindow::SyncControls() {
  // The tab order is the form's own (focusNextPrevChild), not Qt's chain of child widgets.
  for (forms::Control* control : form_->Controls()) {
    switch (control->Kind()) {
      case forms::ControlKind::TextBox:
        SyncTextBox(static_cast<forms::TextBox&>(*control));
        break;
      case forms::ControlKind::CommandButton:
        SyncButton(static_cast<forms::CommandButton&>(*control));
        break;
      case forms::ControlKind::Label:
        break;  // Painted by the window itself.
      case forms::ControlKind::UserControl:
        SyncUserControl(static_cast<forms::UserControl&>(*control));
        break;
      case forms::ControlKind::Frame:
        break;  // Painted by the window itself.
      case forms::ControlKind::Image:
        SyncImage(static_cast<forms::Image&>(*control));
        break;
      case forms::ControlKind::CheckBox:
        SyncCheckBox(static_cast<forms::CheckBox&>(*control));
        break;
      case forms::ControlKind::ComboBox:
        SyncComboBox(static_cast<forms::ComboBox&>(*control));
        break;
    }
  }
}

void FormWindow::SyncTextBox(forms::TextBox& box) {
  QWidget*& widget = children_[&box];
  if (widget != nullptr && IsMultiLineWidget(widget) != box.MultiLine()) {
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
  }
  if (widget == nullptr) {
    // User edits go back into the text box; the text set from the form does not (textEdited
    // and the syncing_ guard), so the two never chase each other.
    if (box.MultiLine()) {
      auto* edit = new QPlainTextEdit(this);
      connect(edit, &QPlainTextEdit::textChanged, this, [this, &box, edit] {
        if (form_ == nullptr || syncing_) return;
        const std::string text = ToUtf8(edit->toPlainText());
        forms::Dispatch([&] { box.SetText(text); });
      });
      widget = edit;
    } else {
      auto* edit = new QLineEdit(this);
      connect(edit, &QLineEdit::textEdited, this, [this, &box](const QString& text) {
        if (form_ == nullptr || syncing_) return;
        const std::string utf8 = ToUtf8(text);
        forms::Dispatch([&] { box.SetText(utf8); });
      });
      widget = edit;
    }
    widget->installEventFilter(this);
  }
  const QString text = ToQString(box.Text());
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
    const Qt::Alignment alignment = ToQtAlignment(box.GetAlignment()) | Qt::AlignVCenter;
    if (edit->alignment() != alignment) edit->setAlignment(alignment);
    if (edit->isReadOnly() != box.Locked()) edit->setReadOnly(box.Locked());
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    if (plain->toPlainText() != text) plain->setPlainText(text);
    if (plain->isReadOnly() != box.Locked()) plain->setReadOnly(box.Locked());
    const forms::ScrollBars bars = box.GetScrollBars();
    const bool vertical = bars == forms::ScrollBars::Vertical || bars == forms::ScrollBars::Both;
    const bool horizontal =
        bars == forms::ScrollBars::Horizontal || bars == forms::ScrollBars::Both;
    plain->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    plain->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar, long lines wrap at the box's width.
    plain->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, Resolved(box.BackColor()));
  palette.setColor(QPalette::Text, Resolved(box.ForeColor()));
  if (widget->palette() != palette) widget->setPalette(palette);
  const QFont font = ToQFont(box.GetFont());
  if (widget->font() != font) widget->setFont(font);
  const QRect geometry = ToPixels(box.Left(), box.Top(), box.Width(), box.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == box.Visible()) widget->setVisible(box.Visible());
}

void FormWindow::SyncButton(forms::CommandButton& button) {
  QWidget*& widget = children_[&button];
  if (widget == nullptr) {
    auto* push = new QPushButton(this);
    connect(push, &QPushButton::clicked, this, [this, &button] {
      if (form_ == nullptr) return;
      forms::Dispatch([&] { button.Click(); });
    });
    widget = push;
    push->installEventFilter(this);
  }
  auto* push = static_cast<QPushButton*>(widget);
  const QString text = ToQString(button.Caption());
  if (push->text() != text) push->setText(text);
  const QFont font = ToQFont(button.GetFont());
  if (push->font() != font) push->setFont(font);
  const QRect geometry = ToPixels(button.Left(), button.Top(), button.Width(), button.Height());
  if (push->geometry() != geometry) push->setGeometry(geometry);
  if (push->isHidden() == button.Visible()) push->setVisible(button.Visible());
}

void FormWindow::SyncImage(forms::Image& image) {
  QWidget*& widget = children_[&image];
  if (widget == nullptr) widget = new ImageWidget(this);
  static_cast<ImageWidget*>(widget)->SetPicture(image.Picture());
  const QRect geometry = ToPixels(image.Left(), image.Top(), image.Width(), image.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == image.Visible()) widget->setVisible(image.Visible());
}

void FormWindow::SyncUserControl(forms::UserControl& control) {
  QWidget*& widget = children_[&control];
  if (widget == nullptr) {
    widget = new UserControlWidget(control, this);
    widget->installEventFilter(this);
  }
  static_cast<UserControlWidget*>(widget)->SyncFromControl();
  const QRect geometry = ToPixels(control.Left(), control.Top(), control.Width(), control.Height());
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (widget->isHidden() == control.Visible()) widget->setVisible(control.Visible());
}

void FormWindow::SyncCheckBox(forms::CheckBox& box) {
  QWidget*& widget = children_[&box];
  if (widget == nullptr) {
    auto* check = new QCheckBox(this);
    connect(check, &QCheckBox::toggled, this, [this, &box](bool checked) {
      if (form_ == nullptr || syncing_) return;
      forms::Dispatch([&] { box.SetChecked(checked); });
    });
    check->installEventFilter(this);
    widget = check;
  }
  auto* check = static_cast<QCheckBox*>(widget);
  const QString text = ToQString(box.Caption());
  if (check->text() != text) check->setText(text);
  if (check->isChecked() != box.Checked()) check->setChecked(box.Checked());
  SyncCommon(*check, box, ToPixels(box.Left(), box.Top(), box.Width(), box.Height()));
}

void FormWindow::SyncComboBox(forms::ComboBox& box) {
  QWidget*& widget = children_[&box];
  if (widget == nullptr) {
    auto* combo = new QComboBox(this);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &box](int index) {
      if (form_ == nullptr || syncing_) return;
      forms::Dispatch([&] { box.SetListIndex(index); });
    });
    combo->installEventFilter(this);
    widget = combo;
  }
  auto* combo = static_cast<QComboBox*>(widget);
  QStringList items;
  for (const std::string& item : box.Items()) items.append(ToQString(item));
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown.append(combo->itemText(i));
  if (shown != items) {
    combo->clear();
    combo->addItems(items);
  }
  if (combo->currentIndex() != box.ListIndex()) combo->setCurrentIndex(box.ListIndex());
  SyncCommon(*combo, box, ToPixels(box.Left(), box.Top(), box.Width(), box.Height()));
}

}  // namespace qtplatform
