#include "timer/TalkLength.h"

#include <array>

#include "forms/AsciiText.h"
#include "settings/NumberText.h"

namespace timer {
namespace {

// The text narrowed (settings::NarrowFullWidth), with ASCII letters made lower case.
std::string Normalize(std::string_view text) {
  return forms::AsciiLowered(settings::NarrowFullWidth(text));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && forms::IsBlank(text.front())) text.remove_prefix(1);
}

bool Take(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

// Up to six digits at the front of `text`; `digits` says how many there were.
std::optional<int> TakeNumber(std::string_view& text, int* digits = nullptr) {
  int value = 0;
  int count = 0;
  while (!text.empty() && IsDigit(text.front())) {
    if (++count > 6) return std::nullopt;
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
  }
  if (digits != nullptr) *digits = count;
  if (count == 0) return std::nullopt;
  return value;
}

// ":" and exactly two digits below 60.
std::optional<int> TakeSixtieths(std::string_view& text) {
  if (!Take(text, ":")) return std::nullopt;
  int digits = 0;
  const std::optional<int> value = TakeNumber(text, &digits);
  if (!value || digits != 2 || *value >= 60) return std::nullopt;
  return value;
}

// "14:30", "9:05", "14:30:15", "2:30pm", "2:30 a.m.": seconds after midnight.
std::optional<int> ReadClockTime(std::string_view text) {
  int hourDigits = 0;
  const std::optional<int> hour = TakeNumber(text, &hourDigits);
  if (!hour || hourDigits > 2) return std::nullopt;
  const std::optional<int> minute = TakeSixtieths(text);
  if (!minute) return std::nullopt;
  int second = 0;
  if (text.starts_with(":")) {
    const std::optional<int> seconds = TakeSixtieths(text);
    if (!seconds) return std::nullopt;
    second = *seconds;
  }
  SkipBlanks(text);
  int h = *hour;
  if (text.empty()) {
    if (h > 23) return std::nullopt;
  } else {
    const bool am = text == "am" || text == "a.m.";
    const bool pm = text == "pm" || text == "p.m.";
    if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
    h = h % 12 + (pm ? 12 : 0);
  }
  return h * 3600 + *minute * 60 + second;
}

// "@14:30", "到14:30", "until 14:30", "14:30前".
std::optional<int> ReadUntil(std::string_view text) {
  if (!Take(text, "@") && !Take(text, "到") && !Take(text, "until")) {
    if (!text.ends_with("前")) return std::nullopt;
    text.remove_suffix(std::string_view("前").size());
  }
  return ReadClockTime(forms::TrimBlanks(text));
}

// "5:30" (minutes and seconds) or "1:05:00" (hours too): the first field any number of digits,
// the others two digits below 60.
std::optional<int> ReadColonLength(std::string_view text) {
  const std::optional<int> first = TakeNumber(text);
  if (!first) return std::nullopt;
  std::int64_t total = *first;
  int fields = 1;
  while (!text.empty()) {
    const std::optional<int> next = TakeSixtieths(text);
    if (!next || ++fields > 3) return std::nullopt;
    total = total * 60 + *next;
  }
  if (fields < 2 || total > kMaxTypedSeconds) return std::nullopt;
  return static_cast<int>(total);
}

struct Unit {
  std::string_view word;
  int rank;  // 0 hours, 1 minutes, 2 seconds
};
// Longer words first, so that "min" is not read as "m" followed by "in".
constexpr std::array kUnits = {
    Unit{"小时", 0},    Unit{"hours", 0},  Unit{"hour", 0}, Unit{"hrs", 0},     Unit{"hr", 0},
    Unit{"h", 0},       Unit{"时", 0},     Unit{"分钟", 1}, Unit{"minutes", 1}, Unit{"minute", 1},
    Unit{"mins", 1},    Unit{"min", 1},    Unit{"m", 1},    Unit{"分", 1},      Unit{"秒钟", 2},
    Unit{"seconds", 2}, Unit{"second", 2}, Unit{"secs", 2}, Unit{"sec", 2},     Unit{"s", 2},
    Unit{"秒", 2},
};
constexpr int kRankSeconds[] = {3600, 60, 1};

// "90s", "5分钟", "1h30m", "1 h 30 min 15 s", "1h30" (a last bare number counts in the unit
// after the one before it): hours, minutes and seconds, each at most once and in that order;
// after the first, each below 60.
std::optional<int> ReadUnitLength(std::string_view text) {
  std::int64_t total = 0;
  int lastRank = -1;
  while (!text.empty()) {
    const std::optional<int> value = TakeNumber(text);
    if (!value) return std::nullopt;
    SkipBlanks(text);
    int rank = -1;
    for (const Unit& unit : kUnits) {
      if (Take(text, unit.word)) {
        rank = unit.rank;
        break;
      }
    }
    if (rank < 0) {
      // A bare number ends the text, after a unit that leaves a smaller one.
      if (!text.empty() || lastRank < 0 || lastRank == 2) return std::nullopt;
      rank = lastRank + 1;
    }
    if (rank <= lastRank || (lastRank >= 0 && *value >= 60)) return std::nullopt;
    total += static_cast<std::int64_t>(*value) * kRankSeconds[rank];
    lastRank = rank;
    SkipBlanks(text);
  }
  if (lastRank < 0 || total > kMaxTypedSeconds) return std::nullopt;
  return static_cast<int>(total);
}

std::optional<TalkLength> ReadNormalized(std::string_view text) {
  if (const std::optional<int> minutes = settings::ToMinutes(text)) {
    return TalkLength{.seconds = *minutes * 60, .untilClock = false};
  }
  text = forms::TrimBlanks(text);
  if (const std::optional<int> secondOfDay = ReadUntil(text)) {
    return TalkLength{.seconds = *secondOfDay, .untilClock = true};
  }
  std::optional<int> seconds = ReadColonLength(text);
  if (!seconds) seconds = ReadUnitLength(text);
  if (!seconds || *seconds == 0) return std::nullopt;
  return TalkLength{.seconds = *seconds, .untilClock = false};
}

}  // namespace

std::optional<TalkLength> ReadTalkLength(std::string_view text) {
  // A plain number is read as it always was, from the text as typed.
  if (const std::optional<int> minutes = settings::ToMinutes(text)) {
    return TalkLength{.seconds = *minutes * 60, .untilClock = false};
  }
  return ReadNormalized(Normalize(text));
}

std::optional<int> ReadAdjustment(std::string_view text) {
  const std::string normal = Normalize(text);
  std::string_view rest = forms::TrimBlanks(normal);
  int sign = 1;
  if (Take(rest, "-")) {
    sign = -1;
  } else if (!Take(rest, "+")) {
    return std::nullopt;
  }
  rest = forms::TrimBlanks(rest);
  if (rest.starts_with("+") || rest.starts_with("-")) return std::nullopt;
  const std::optional<TalkLength> length = ReadNormalized(rest);
  if (!length || length->untilClock || length->seconds == 0 || length->seconds > kMaxTypedSeconds) {
    return std::nullopt;
  }
  return sign * length->seconds;
}

std::int64_t NextClockTimeMs(int secondOfDay, std::int64_t nowMs) {
  // Days counted down from the epoch too, so that times before it still find their midnight.
  std::int64_t days = nowMs / kDayMs;
  if (nowMs % kDayMs < 0) --days;
  std::int64_t at = days * kDayMs + static_cast<std::int64_t>(secondOfDay) * 1000;
  if (at <= nowMs) at += kDayMs;
  return at;
}

std::string ClockText(std::int64_t localMs) {
  std::int64_t ofDay = localMs % kDayMs;
  if (ofDay < 0) ofDay += kDayMs;
  const int minutes = static_cast<int>(ofDay / 60000);
  const auto two = [](int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
  };
  return two(minutes / 60) + ":" + two(minutes % 60);
}

}  // namespace timer
