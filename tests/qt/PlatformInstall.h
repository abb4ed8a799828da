// Installs a platform for the forms run-time for as long as it lives.
#pragma once

#include "forms/Platform.h"

// Installed first and removed last, so that everything the test made goes with a platform there.
struct PlatformInstall {
  explicit PlatformInstall(forms::Platform& platform) { forms::SetPlatform(&platform); }
  ~PlatformInstall() { forms::SetPlatform(nullptr); }
};
