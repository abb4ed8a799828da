// The Qt backend's keys for the whole desktop and sounds where the platform has neither: the
// offscreen platform these tests run on, as a Wayland-native platform or a machine without a
// sound device would be. Both refuse quietly and leave the program running.
#include <gtest/gtest.h>

#include "forms/GlobalKeys.h"
#include "forms/Runtime.h"
#include "platform/qt/QtPlatform.h"

namespace qtplatform {
namespace {

class QtDesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::SetPlatform(&platform_); }
  void TearDown() override { forms::SetPlatform(nullptr); }
  QtPlatform platform_;
};

TEST_F(QtDesktopServicesTest, WithoutX11NoKeyIsGrabbed) {
  const forms::KeyChord chord{forms::KeyModifiers::Control | forms::KeyModifiers::Alt, 'P'};
  EXPECT_EQ(forms::GrabGlobalKey(chord, [] { FAIL() << "no press can come"; }),
            forms::GrabResult::Unavailable);
  // Asking again gives the same answer; giving back what was never granted does nothing.
  EXPECT_EQ(platform_.GrabGlobalKey(chord), forms::GrabResult::Unavailable);
  forms::ReleaseGlobalKeys();
}

TEST_F(QtDesktopServicesTest, SoundsWithoutAnOutputOrAFileStaySilent) {
  platform_.PlaySound("chime.wav");
  platform_.PlaySound("no-such-sound.wav");
}

}  // namespace
}  // namespace qtplatform
