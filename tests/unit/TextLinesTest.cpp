// The core's one rule for line ends, which every backend measures and draws by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/TextLines.h"

namespace {

TEST(TextLinesTest, LinesEndAtNewlinesAndCarriageReturnsBelongToNone) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    const char* newlineSeparated;
  };
  const std::vector<Case> cases = {
      {"", {""}, ""},
      {"one", {"one"}, "one"},
      {"one\ntwo", {"one", "two"}, "one\ntwo"},
      {"one\r\ntwo", {"one", "two"}, "one\ntwo"},
      {"one\r\n", {"one", ""}, "one\n"},
      {"\n\n", {"", "", ""}, "\n\n"},
      // A lone carriage return ends no line and shows nowhere.
      {"on\re", {"one"}, "one"},
      {"one\r\r\ntwo\r", {"one", "two"}, "one\ntwo"},
      {"剩余\r\n时间", {"剩余", "时间"}, "剩余\n时间"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(forms::SplitLines(c.text), c.lines);
    EXPECT_EQ(forms::NewlineSeparated(c.text), c.newlineSeparated);
  }
}

}  // namespace
