// Talk lengths as speakers type and say them: a number of minutes ("20", "2.5"), minutes and
// seconds ("5:30"), hours ("1:05:00", "1h30m", "1小时30分"), seconds ("90s", "90秒"), or a time of
// day to end at ("@14:30", "到14:30", "until 2:30pm", "14:30前"). The setup window's entry, the
// command line and a later start's request all read lengths here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace timer {

// The longest length typed in any form but a plain number of minutes: 99:59:59.
constexpr int kMaxTypedSeconds = 99 * 3600 + 59 * 60 + 59;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

struct TalkLength {
  // The length in seconds; or, when `untilClock` is set, the time of day to count down to, in
  // seconds after midnight.
  int seconds = 0;
  bool untilClock = false;

  bool operator==(const TalkLength&) const = default;
};

// The length `text` stands for. A plain number keeps its old meaning, whole minutes from 0 to
// settings::kMaxTalkMinutes (settings::ToMinutes). Every other form gives 1 s to
// kMaxTypedSeconds; a clock time is 0:00 to 23:59:59 (1:00 to 12:59:59 with am or pm). Full-width
// digits, colons and letters count as their ASCII forms, letters in either case. Anything else,
// and a length of zero in a new form, gives nullopt.
std::optional<TalkLength> ReadTalkLength(std::string_view text);

// A signed length, as a later start gives a running timer a minute more or less: "+1", "-1",
// "+0:30", "-90s". Seconds, never zero nor longer than kMaxTypedSeconds; nullopt for text without
// a sign, a clock time, or anything ReadTalkLength refuses.
std::optional<int> ReadAdjustment(std::string_view text);

// The next moment, strictly after `nowMs`, at which the local wall clock shows `secondOfDay`.
// Both in milliseconds of local time since 1970-01-01 00:00 (forms::LocalTimeMs).
std::int64_t NextClockTimeMs(int secondOfDay, std::int64_t nowMs);

// "14:32": the hour and minute of a local time in milliseconds.
std::string ClockText(std::int64_t localMs);

}  // namespace timer
