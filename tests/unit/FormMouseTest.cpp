// The mouse on a form: which of a label, a picture and the form itself hears a press, when a
// picture is clicked, and where a window moved on the desktop leaves the form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Runtime.h"
#include "platform/sim/SimPlatform.h"

namespace {

using Log = std::vector<std::string>;

// A label at pixels (0,0)-(20,20), a picture at (40,0)-(60,20) and a hidden picture at
// (80,0)-(100,20); 15 twips to the pixel. Each tells the log what reached it.
class MouseForm : public forms::Form {
 public:
  explicit MouseForm(Log& log)
      : forms::Form("mouse"),
        caption(*this, "caption"),
        picture(*this, "picture"),
        hiddenPicture(*this, "hidden"),
        log_(log) {
    caption.Move(0, 0, 300, 300);
    caption.onMouseDown = [this](int button, int, float, float) {
      log_.push_back("caption down " + std::to_string(button));
    };
    picture.Move(600, 0, 300, 300);
    picture.onClick = [this] { log_.push_back("picture click"); };
    hiddenPicture.Move(1200, 0, 300, 300);
    hiddenPicture.SetVisible(false);
    hiddenPicture.onClick = [this] { log_.push_back("hidden click"); };
  }

  forms::Label caption;
  forms::Image picture;
  forms::Image hiddenPicture;

 protected:
  void OnMouseDown(int button, int, float x, float) override {
    log_.push_back("form down " + std::to_string(button) + " at " + std::to_string(int(x)));
  }
  void OnMouseUp(int button, int, float x, float) override {
    log_.push_back("form up " + std::to_string(button) + " at " + std::to_string(int(x)));
  }

 private:
  Log& log_;
};

class FormMouseTest : public ::testing::Test {
 protected:
  FormMouseTest() {
    forms::SetPlatform(&sim_);
    form_ = std::make_unique<MouseForm>(log_);
    form_->Load({});
    form_->Show();
  }
  ~FormMouseTest() override {
    form_.reset();
    forms::SetPlatform(nullptr);
  }

  void Mouse(forms::MouseEventType type, int button, int x) {
    forms::Dispatch([&] { form_->MouseEvent(type, button, 0, x, 10); });
  }

  sim::SimPlatform sim_;
  Log log_;
  std::unique_ptr<MouseForm> form_;
};

TEST_F(FormMouseTest, APictureIsClickedByTheLeftButtonGoingDownAndUpOnIt) {
  using enum forms::MouseEventType;
  constexpr int kLeft = forms::kLeftButton;
  constexpr int kRight = forms::kRightButton;
  struct Case {
    const char* what;
    int button;
    int downAt;
    int upAt;
    Log heard;
  };
  const Case cases[] = {
      {"down and up on it", kLeft, 50, 55, {"picture click"}},
      {"right button", kRight, 50, 50, {}},
      {"down on it, up on the form", kLeft, 50, 70, {"form up 1 at 1050"}},
      {"down on the form, up on it", kLeft, 70, 50, {"form down 1 at 1050"}},
      {"down on the label, up on it", kLeft, 10, 50, {"caption down 1"}},
      {"a hidden picture is not there",
       kLeft,
       90,
       90,
       {"form down 1 at 1350", "form up 1 at 1350"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    Mouse(Down, c.button, c.downAt);
    Mouse(Move, 0, c.upAt);
    Mouse(Up, c.button, c.upAt);
    EXPECT_EQ(log_, c.heard) << c.what;
  }
  // A press that ended elsewhere leaves nothing behind: the next release on the picture alone is
  // no click.
  log_.clear();
  Mouse(Down, kLeft, 50);
  Mouse(Up, kLeft, 70);
  Mouse(Up, kLeft, 50);
  EXPECT_EQ(log_, (Log{"form up 1 at 1050"}));
}

// The window moved on the desktop: the form takes the new pixel; an edge that stayed keeps its
// twips, and a move to where the form already is changes nothing.
TEST_F(FormMouseTest, AMovedWindowLeavesTheFormAtItsNewPixel) {
  struct Case {
    int x;
    int y;
    int left;
    int top;
  };
  // The form starts at 1003 by 2008 twips: pixel 67 by 134.
  const Case cases[] = {
      {67, 134, 1003, 2008},
      {70, 134, 1050, 2008},
      {67, 100, 1003, 1500},
      {-5, 0, -75, 0},
  };
  for (const Case& c : cases) {
    form_->Move(1003, 2008);
    forms::Dispatch([&] { form_->MovedTo(c.x, c.y); });
    EXPECT_EQ(form_->Left(), c.left) << c.x << "," << c.y;
    EXPECT_EQ(form_->Top(), c.top) << c.x << "," << c.y;
  }
}

}  // namespace
