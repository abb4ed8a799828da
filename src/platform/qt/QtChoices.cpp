// Check boxes and drop-down lists of a form, as Qt widgets. The user's choices go back into the
// form's controls; values set from the form do not (the syncing_ guard), so the two never chase
// each other.
#include <QCheckBox>
#include <QComboBox>

#include "forms/Runtime.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindow.h"

namespace qtplatform {
namespace {

// What every windowed control shares: font, place and visibility.
void SyncCommon(QWidget& widget, const forms::Control& control, const QRect& geometry) {
  const QFont font = ToQFont(control.GetFont());
  if (widget.font() != font) widget.setFont(font);
  if (widget.geometry() != geometry) widget.setGeometry(geometry);
  if (widget.isHidden() == control.Visible()) widget.setVisible(control.Visible());
}

}  // namespace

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
