// What a later start of the program hands to the copy that already runs: the request of its
// command line in one short line. The platform carries the bytes (a local socket, a window
// message) and checks who sent them; this is what they say.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace app {

// The line for `request`: one of ShowSetup, Countdown (with its length), CountUp or Adjust (with
// its seconds).
std::string EncodeHandover(const StartRequest& request);

// The request a line stands for; nullopt for anything this program does not write: another
// format, an unknown action, a length the entry would refuse, stray bytes, or more than
// forms::kMaxHandoverBytes.
std::optional<StartRequest> DecodeHandover(std::string_view bytes);

}  // namespace app
