#include "app/Handover.h"

#include <vector>

#include "forms/Platform.h"
#include "timer/TalkLength.h"

namespace app {
namespace {

// The first field names the format, so that a copy of another version, or anything else that
// finds the socket, is refused rather than misread.
constexpr std::string_view kFormat = "speaker-timer/1";
constexpr char kSeparator = '\t';
constexpr std::string_view kShow = "show";
constexpr std::string_view kCountdown = "countdown";
constexpr std::string_view kCountUp = "count-up";
constexpr std::string_view kAdjust = "adjust";

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(kSeparator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

bool HasControlBytes(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 && c != kSeparator) return true;
    if (c == 0x7f) return true;
  }
  return false;
}

}  // namespace

std::string EncodeHandover(const StartRequest& request) {
  std::string line(kFormat);
  line += kSeparator;
  switch (request.action) {
    case StartAction::Countdown:
      line += kCountdown;
      line += kSeparator;
      line += request.length;
      break;
    case StartAction::CountUp:
      line += kCountUp;
      break;
    case StartAction::Adjust:
      // In seconds, as the reader of lengths takes them: "+60s".
      line += kAdjust;
      line += kSeparator;
      line += request.adjustSeconds < 0 ? "-" : "+";
      line += std::to_string(request.adjustSeconds < 0 ? -request.adjustSeconds
                                                       : request.adjustSeconds);
      line += 's';
      break;
    default:
      line += kShow;
      break;
  }
  line += '\n';
  return line;
}

std::optional<StartRequest> DecodeHandover(std::string_view bytes) {
  if (bytes.size() > forms::kMaxHandoverBytes || !bytes.ends_with('\n')) return std::nullopt;
  const std::string_view line = bytes.substr(0, bytes.size() - 1);
  if (HasControlBytes(line)) return std::nullopt;
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 2 || fields[0] != kFormat) return std::nullopt;
  const std::string_view action = fields[1];
  if (fields.size() == 2 && action == kShow) return StartRequest{};
  if (fields.size() == 2 && action == kCountUp) {
    return StartRequest{.action = StartAction::CountUp, .length = "", .problem = ""};
  }
  if (fields.size() == 3 && action == kAdjust) {
    const std::optional<int> seconds = timer::ReadAdjustment(fields[2]);
    if (!seconds) return std::nullopt;
    return StartRequest{
        .action = StartAction::Adjust, .length = "", .adjustSeconds = *seconds, .problem = ""};
  }
  if (fields.size() == 3 && action == kCountdown && timer::ReadTalkLength(fields[2])) {
    return StartRequest{
        .action = StartAction::Countdown, .length = std::string(fields[2]), .problem = ""};
  }
  return std::nullopt;
}

}  // namespace app
