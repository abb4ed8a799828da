// Every text of the fixed-size windows fits its control in every language, measured with the
// fonts the desktop really draws with (this suite runs at scale 1 and at scale 2): a label's
// text, wrapped as it is drawn, within the label; a check box's text beside its box; a button's
// caption with a margin. The windows are the program's own, loaded as the program loads them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <string>

#include "app/Program.h"
#include "forms/Choices.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/LabelLayout.h"
#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"
#include "popup/ReminderPopup.h"
#include "skinbutton/SkinButton.h"
#include "timer/TimerWindow.h"
#include "tray/AboutWindow.h"
#include "tray/OptionsWindow.h"

namespace qtplatform {
namespace {

int Pixels(int twips) {
  return forms::TwipsToPixels(twips, forms::screen::TwipsPerPixelX());
}

// What does not fit in `form`, one line each; empty when everything does.
std::string Misfits(const forms::Form& form) {
  std::string misfits;
  const auto misfit = [&](const forms::Control& control, const std::string& text, QSize need) {
    misfits += form.Caption() + "." + control.Name() + " \"" + text + "\" needs " +
               std::to_string(need.width()) + "x" + std::to_string(need.height()) + ", has " +
               std::to_string(Pixels(control.Width())) + "x" +
               std::to_string(Pixels(control.Height())) + "\n";
  };
  for (const forms::Control* control : form.Controls()) {
    if (!control->Visible()) continue;
    const QFontMetrics metrics(ToQFont(control->GetFont()));
    const int width = Pixels(control->Width());
    const int height = Pixels(control->Height());
    if (const auto* label = dynamic_cast<const forms::Label*>(control)) {
      const forms::LabelLayout layout = forms::LayOutLabel(*label);
      if (layout.text.empty() || !layout.wraps) continue;  // an auto-sized label fits itself
      // Lines count, not pixels: the designs give a one-line label a little less than the font's
      // full line height, and that line shows whole. A text fits when its words fit the width
      // and it wraps to no more lines than the label has room for.
      const QRect room(0, 0, width - 2 * layout.ring, height - 2 * layout.ring);
      const QRect need = metrics.boundingRect(room, Qt::TextWordWrap, ToQString(layout.text));
      const int lines = (need.height() + metrics.leading()) / metrics.lineSpacing();
      const int roomLines =
          std::max(1, (room.height() + metrics.leading()) / metrics.lineSpacing());
      if (need.width() > room.width() || lines > roomLines) {
        misfit(*control, layout.text, need.size());
      }
    } else if (const auto* box = dynamic_cast<const forms::CheckBox*>(control)) {
      // The box and its gap, as the style draws them, before the text.
      const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                            QApplication::style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
      const QSize need(indicator + metrics.horizontalAdvance(ToQString(box->Caption())),
                       metrics.height());
      if (need.width() > width) misfit(*control, box->Caption(), need);
    } else if (const auto* button = dynamic_cast<const forms::CommandButton*>(control)) {
      const QSize need(metrics.horizontalAdvance(ToQString(button->Caption())) + 12,
                       metrics.height());
      if (need.width() > width) misfit(*control, button->Caption(), need);
    } else if (const auto* skin = dynamic_cast<const skinbutton::SkinButton*>(control)) {
      const QFontMetrics skinMetrics(ToQFont(skin->GetFont()));
      const QSize need(skinMetrics.horizontalAdvance(ToQString(skin->Caption())) + 8,
                       skinMetrics.height());
      if (need.width() > width) misfit(*control, skin->Caption(), need);
    }
  }
  return misfits;
}

class QtTextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { forms::UseLanguage(GetParam()); }
  void TearDown() override { forms::UseLanguage(forms::kSourceLanguage); }
};

TEST_P(QtTextFitTest, EveryTextFitsItsControl) {
  QtPlatform platform;
  forms::PlatformInstall install(platform);
  forms::Dispatch([] {
    app::Program program;
    EXPECT_EQ(Misfits(program.Setup()), "");
    EXPECT_EQ(Misfits(program.Tray().Options()), "");
    EXPECT_EQ(Misfits(program.Tray().About()), "");
    // The reminder with each message it shows.
    for (const char* message : {timer::kTimeUpMessage, tray::kNoTrayHint}) {
      program.Reminder().Show(forms::Tr(message));
      ASSERT_NE(program.Reminder().PopupIfLoaded(), nullptr);
      EXPECT_EQ(Misfits(*program.Reminder().PopupIfLoaded()), "");
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTextFitTest, ::testing::Values("zh", "en"));

}  // namespace
}  // namespace qtplatform
