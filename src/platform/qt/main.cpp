// The desktop program: reads its own arguments, then the Qt backend runs the program's start-up
// and its event loop.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/posix/MessagesLocale.h"
#include "platform/qt/QtApplication.h"

namespace {

void Print(std::string_view text, std::FILE* stream) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Every argument is the program's own: Qt's command-line options (-platform, -style, ...) are not
// among the ones it takes, so they are bad arguments like any other unknown option, and Qt never
// sees one.
std::vector<std::string> OwnArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
  app::SpeakSystemLanguage(posix::MessagesLocale());
  const app::StartRequest request = app::ParseArguments(OwnArguments(argc, argv));
  if (const auto reply = app::ReplyWithoutRunning(request)) {
    Print(reply->text, reply->stream == app::StartReply::Stream::Error ? stderr : stdout);
    return reply->exitStatus;
  }
  app::PrepareAhead();
  // The program lives from the event loop's start to its end, inside the backend's application.
  std::optional<app::Program> program;
  return qtplatform::RunApplication(
      argc, argv,
      [&] {
        program.emplace();
        program->Main(request);
      },
      [&] { program.reset(); });
}
