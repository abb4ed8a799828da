// The desktop program: the Qt backend runs the program's start-up and then its event loop.
#include "app/Program.h"
#include "platform/qt/QtApplication.h"

int main(int argc, char** argv) {
  return qtplatform::RunApplication(
      argc, argv, [] { app::Main(); }, [] { app::ResetProgram(); });
}
