// Talk lengths as typed: the old plain minutes, and the new forms of minutes and seconds, hours,
// seconds and clock times to end at.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "timer/TalkLength.h"

namespace {

using timer::TalkLength;

constexpr std::optional<TalkLength> Seconds(int seconds) {
  return TalkLength{.seconds = seconds, .untilClock = false};
}
constexpr std::optional<TalkLength> Until(int hour, int minute, int second = 0) {
  return TalkLength{.seconds = hour * 3600 + minute * 60 + second, .untilClock = true};
}
constexpr std::optional<TalkLength> kRefused = std::nullopt;

TEST(TalkLengthTest, ReadsEveryFormAndRefusesTheRest) {
  const struct {
    std::string text;
    std::optional<TalkLength> expected;
  } cases[] = {
      // Plain numbers keep their meaning: whole minutes, halves to even, 0 to 32767.
      {"20", Seconds(20 * 60)},
      {" 20 ", Seconds(20 * 60)},
      {"2.5", Seconds(2 * 60)},
      {"3.5", Seconds(4 * 60)},
      {"+5", Seconds(5 * 60)},
      {"0", Seconds(0)},
      {"32767", Seconds(32767 * 60)},
      {"\xEF\xBC\x92\xEF\xBC\x90", Seconds(20 * 60)},  // full-width 20
      {"32768", kRefused},
      // Minutes and seconds, hours.
      {"5:30", Seconds(330)},
      {"5\xEF\xBC\x9A"
       "30",
       Seconds(330)},                                                      // full-width colon
      {"\xEF\xBC\x95\xEF\xBC\x9A\xEF\xBC\x93\xEF\xBC\x90", Seconds(330)},  // all full-width
      {"5\xEF\xBC\x9A\xEF\xBC\x93"
       "0",
       Seconds(330)},  // mixed widths
      {"05:30", Seconds(330)},
      {" 5:30 ", Seconds(330)},
      {"\xE3\x80\x80"
       "5:30\xE3\x80\x80",
       Seconds(330)},  // ideographic spaces
      {"1:05:00", Seconds(3900)},
      {"60:00", Seconds(3600)},
      {"25:00", Seconds(1500)},
      {"99:59:59", Seconds(359999)},
      {"5999:59", Seconds(359999)},
      {"100:00:00", kRefused},
      {"6000:00", kRefused},
      {"0:00", kRefused},
      {"0:00:00", kRefused},
      {"1:60", kRefused},
      {"1:6", kRefused},
      {"1:060", kRefused},
      {"5:30:", kRefused},
      {":30", kRefused},
      {"5::30", kRefused},
      {"1:00:00:00", kRefused},
      {"5 : 30", kRefused},
      {"5:30.5", kRefused},
      // Seconds, minutes and hours by their units.
      {"90s", Seconds(90)},
      {"90 s", Seconds(90)},
      {"90秒", Seconds(90)},
      {"90 sec", Seconds(90)},
      {"90S", Seconds(90)},
      {"5m", Seconds(300)},
      {"5min", Seconds(300)},
      {"5 minutes", Seconds(300)},
      {"5分", Seconds(300)},
      {"5分钟", Seconds(300)},
      {"5分30秒", Seconds(330)},
      {"5分30", Seconds(330)},
      {"1h30m", Seconds(5400)},
      {"1h 30m", Seconds(5400)},
      {"1小时30分", Seconds(5400)},
      {"1小时30分钟", Seconds(5400)},
      {"1 h 30 min 15 s", Seconds(5415)},
      {"1h30", Seconds(5400)},
      {"2h", Seconds(7200)},
      {"\xEF\xBC\x91\xEF\xBD\x88", Seconds(3600)},  // full-width 1h
      {"99h59m59s", Seconds(359999)},
      {"100h", kRefused},
      {"0s", kRefused},
      {"0h0m", kRefused},
      {"30m1h", kRefused},  // units out of order
      {"1m1m", kRefused},
      {"1h60m", kRefused},
      {"90s30", kRefused},  // nothing below seconds
      {"30 5m", kRefused},
      {"m", kRefused},
      {"5x", kRefused},
      {"1.5h", kRefused},
      {"1234567s", kRefused},
      // Clock times to end at.
      {"@14:30", Until(14, 30)},
      {"@ 14:30", Until(14, 30)},
      {"\xEF\xBC\xA0"
       "14:30",
       Until(14, 30)},  // full-width @
      {"到14:30", Until(14, 30)},
      {"到 14:30", Until(14, 30)},
      {"until 14:30", Until(14, 30)},
      {"Until 14:30", Until(14, 30)},
      {"14:30前", Until(14, 30)},
      {"14:30 前", Until(14, 30)},
      {"@9:05", Until(9, 5)},
      {"@09:05", Until(9, 5)},
      {"@0:00", Until(0, 0)},
      {"@23:59:30", Until(23, 59, 30)},
      {"@2:30pm", Until(14, 30)},
      {"@2:30 PM", Until(14, 30)},
      {"@2:30am", Until(2, 30)},
      {"@12:15am", Until(0, 15)},
      {"@12:15pm", Until(12, 15)},
      {"到\xEF\xBC\x91\xEF\xBC\x94\xEF\xBC\x9A\xEF\xBC\x93\xEF\xBC\x90", Until(14, 30)},
      {"@24:00", kRefused},
      {"@25:00", kRefused},
      {"@14:60", kRefused},
      {"@14", kRefused},
      {"@14:3", kRefused},
      {"@123:00", kRefused},
      {"@0:30pm", kRefused},
      {"@13:00pm", kRefused},
      {"@14:30前", kRefused},
      {"到14:30前", kRefused},
      {"@5m", kRefused},
      {"@", kRefused},
      // Neither.
      {"", kRefused},
      {"   ", kRefused},
      {"abc", kRefused},
      {"-5", kRefused},
      {"-5:30", kRefused},
      {"1e3", kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TalkLength> read = timer::ReadTalkLength(c.text);
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_EQ(read->seconds, c.expected->seconds);
      EXPECT_EQ(read->untilClock, c.expected->untilClock);
    }
  }
}

TEST(TalkLengthTest, AdjustmentsAreSignedLengths) {
  const struct {
    std::string text;
    std::optional<int> seconds;
  } cases[] = {
      {"+1", 60},
      {"-1", -60},
      {"+0:30", 30},
      {"-0:30", -30},
      {"+90s", 90},
      {"-1h", -3600},
      {"+2.5", 120},
      {" +1 ", 60},
      {"\xEF\xBC\x8B"
       "1",
       60},  // full-width plus
      {"1", std::nullopt},
      {"+0", std::nullopt},
      {"-0:00", std::nullopt},
      {"+@14:30", std::nullopt},
      {"++1", std::nullopt},
      {"+-1", std::nullopt},
      {"+", std::nullopt},
      {"-abc", std::nullopt},
      {"--help", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(timer::ReadAdjustment(c.text), c.seconds);
  }
}

TEST(TalkLengthTest, AClockTimeIsTheNextOneOnTheWallClock) {
  constexpr std::int64_t kDay = timer::kDayMs;
  constexpr std::int64_t kToday = 20000 * kDay;  // some midnight
  const auto at = [](int h, int m, int s = 0) {
    return static_cast<std::int64_t>(h * 3600 + m * 60 + s) * 1000;
  };
  const int half2 = 14 * 3600 + 30 * 60;
  // Later today.
  EXPECT_EQ(timer::NextClockTimeMs(half2, kToday + at(14, 25)), kToday + at(14, 30));
  // Passed, or just now: tomorrow's.
  EXPECT_EQ(timer::NextClockTimeMs(half2, kToday + at(14, 30, 1)), kToday + kDay + at(14, 30));
  EXPECT_EQ(timer::NextClockTimeMs(half2, kToday + at(14, 30)), kToday + kDay + at(14, 30));
  // Across midnight.
  EXPECT_EQ(timer::NextClockTimeMs(10 * 60, kToday + at(23, 50)), kToday + kDay + at(0, 10));
  // Before the epoch the day still starts at its own midnight.
  EXPECT_EQ(timer::NextClockTimeMs(half2, -kDay + at(9, 0)), -kDay + at(14, 30));

  EXPECT_EQ(timer::ClockText(kToday + at(14, 32, 59) + 999), "14:32");
  EXPECT_EQ(timer::ClockText(kToday + at(0, 5)), "00:05");
  EXPECT_EQ(timer::ClockText(-kDay + at(23, 59)), "23:59");
}

}  // namespace
