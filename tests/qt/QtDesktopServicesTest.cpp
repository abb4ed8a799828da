// The Qt backend's keys for the whole desktop and sounds where the platform has neither: the
// offscreen platform these tests run on, as a Wayland-native platform or a machine without a
// sound device would be. Both refuse quietly and leave the program running.
#include <gtest/gtest.h>

#include <string>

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
  ::testing::internal::CaptureStderr();
  platform_.PlaySound("chime.wav");
  platform_.PlaySound("no-such-sound.wav");
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The sound library beside the program was found and asked: any silence is for want of an
  // output, said once.
  EXPECT_EQ(said.find("sound library"), std::string::npos) << said;
  const std::string silence = "No sound:";
  const std::size_t first = said.find(silence);
  EXPECT_TRUE(first == std::string::npos || said.find(silence, first + 1) == std::string::npos)
      << said;
}

}  // namespace
}  // namespace qtplatform
