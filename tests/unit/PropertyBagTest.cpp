#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/PropertyBag.h"

namespace {

using forms::PictureRef;
using forms::PropertyBag;
using forms::PropertyValue;

forms::Font SongTi9() {
  forms::Font font;
  font.name = "宋体";
  font.size = 9;
  font.charset = forms::CharacterSet::ChineseSimplified;
  return font;
}

forms::Font Tahoma9() {
  forms::Font font;
  font.name = "Tahoma";
  font.size = 9;
  font.charset = forms::CharacterSet::Western;
  return font;
}

PictureRef TwoPixels() {
  auto picture = std::make_shared<forms::Bitmap>(2, 1);
  picture->Set(0, 0, forms::Rgb(1, 2, 3));
  picture->SetTransparent(1, 0);
  return picture;
}

TEST(PropertyBagTest, KeysMatchWithoutCaseAndKeepTheirFirstPlace) {
  PropertyBag bag;
  bag.WriteProperty("Caption", "one");
  bag.WriteProperty("Style", std::int32_t{6});
  bag.WriteProperty("CAPTION", "two");
  EXPECT_EQ(bag.ReadProperty("caption", "none").ToText(), "two");
  ASSERT_EQ(bag.Entries().size(), 2u);
  EXPECT_EQ(bag.Entries()[0].key, "Caption");
  EXPECT_EQ(bag.ReadProperty("Missing", std::int32_t{5}).ToLong(), 5);
}

TEST(PropertyBagTest, AValueEqualToItsDefaultIsNotStored) {
  struct Case {
    const char* what;
    PropertyValue value;
    PropertyValue defaultValue;
    bool stored;
  };
  const Case cases[] = {
      {"long equal to a 16-bit default", std::int32_t{0}, std::int16_t{0}, false},
      {"long differing from a 16-bit default", std::int32_t{6}, std::int16_t{0}, true},
      {"True as -1", true, std::int32_t{-1}, false},
      {"False as 0", false, std::int16_t{0}, false},
      {"text equal", "SkinButton", "SkinButton", false},
      {"text differing only in case", "skinbutton", "SkinButton", true},
      {"text against a number", "0", std::int32_t{0}, true},
      {"same font", SongTi9(), SongTi9(), false},
      {"other font", Tahoma9(), SongTi9(), true},
      {"no picture", PictureRef{}, PictureRef{}, false},
      {"a picture", TwoPixels(), PictureRef{}, true},
      {"the same pixels", TwoPixels(), TwoPixels(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropertyBag bag;
    bag.WriteProperty("Key", c.value, c.defaultValue);
    EXPECT_EQ(bag.Contains("Key"), c.stored);
  }
  // Without a default the value is always stored.
  PropertyBag bag;
  bag.WriteProperty("Checked", false);
  EXPECT_TRUE(bag.Contains("Checked"));
}

TEST(PropertyBagTest, WritingTheDefaultDropsAnEarlierValue) {
  PropertyBag bag;
  bag.WriteProperty("Style", std::int32_t{6});
  bag.WriteProperty("style", std::int32_t{0}, std::int16_t{0});
  EXPECT_FALSE(bag.Contains("Style"));
  EXPECT_EQ(bag.ReadProperty("Style", std::int32_t{3}).ToLong(), 3);
}

TEST(PropertyBagTest, ValuesConvertAsAControlReadsThem) {
  struct Case {
    PropertyValue value;
    std::optional<std::int32_t> asLong;
    std::optional<bool> asBoolean;
  };
  const Case cases[] = {
      {std::int16_t{-7}, -7, true},
      {std::int32_t{0}, 0, false},
      {true, -1, true},
      {false, 0, false},
      {2.5, 2, true},  // half to even
      {3.5, 4, true},
      {-2.5, -2, true},
      {4.0e9, std::nullopt, true},
      {" 12 ", 12, true},
      {"True", std::nullopt, true},
      {"false", std::nullopt, false},
      {"abc", std::nullopt, std::nullopt},
      {SongTi9(), std::nullopt, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(c.value.ToLong(), c.asLong);
    EXPECT_EQ(c.value.ToBoolean(), c.asBoolean);
  }
}

TEST(PropertyBagTest, TextFormRoundTripsEveryKindOfValue) {
  PropertyBag bag;
  forms::Font font = SongTi9();
  font.bold = true;
  font.underline = true;
  font.size = 15.75;
  bag.WriteProperty("_ExtentX", std::int32_t{2461});
  bag.WriteProperty("Font", font);
  bag.WriteProperty("Caption", "say \"hi\"\\\n\t倒计时");
  bag.WriteProperty("Style", std::int16_t{6});
  bag.WriteProperty("ColorButtonUp", std::int32_t{-2147483635});
  bag.WriteProperty("Ratio", 0.1);
  bag.WriteProperty("WholeDouble", 5.0);  // stays a Double, not a Long
  bag.WriteProperty("NegativeZero", -0.0);
  bag.WriteProperty("Checked", true);
  bag.WriteProperty("Picture", TwoPixels());
  bag.WriteProperty("Nothing", PictureRef{});

  const std::string text = bag.ToText();
  const auto read = PropertyBag::FromText(text);
  ASSERT_TRUE(read.has_value()) << text;
  ASSERT_EQ(read->Entries().size(), bag.Entries().size());
  for (std::size_t i = 0; i < bag.Entries().size(); ++i) {
    SCOPED_TRACE(bag.Entries()[i].key);
    EXPECT_EQ(read->Entries()[i].key, bag.Entries()[i].key);
    EXPECT_TRUE(read->Entries()[i].value.SameAs(bag.Entries()[i].value));
    // Integers and Longs share one text form; a Double keeps its kind.
    EXPECT_EQ(std::holds_alternative<double>(read->Entries()[i].value.Get()),
              std::holds_alternative<double>(bag.Entries()[i].value.Get()));
  }
  EXPECT_EQ(read->ToText(), text);
}

TEST(PropertyBagTest, ReadsTheTextAsADesignerLeavesIt) {
  const auto bag = PropertyBag::FromText(
      "' a comment\r\n"
      "\r\n"
      "   _ExtentX = 2461\r\n"
      "Font = Font { Name = \"宋体\", Size = 9, Weight = 400, Charset = 134 }\r\n"
      "ColorButtonHover = &H00FFC090&\r\n"
      "BorderBrightness=-250\n"
      "Picture = Nothing\n"
      "Checked = False");
  ASSERT_TRUE(bag.has_value());
  EXPECT_EQ(bag->ReadProperty("_extentx", 0).ToLong(), 2461);
  EXPECT_EQ(bag->ReadProperty("Font", forms::Font{}).ToFont(), SongTi9());
  EXPECT_EQ(bag->ReadProperty("ColorButtonHover", 0).ToLong(), 0xFFC090);
  EXPECT_EQ(bag->ReadProperty("BorderBrightness", 0).ToLong(), -250);
  EXPECT_EQ(bag->ReadProperty("Picture", TwoPixels()).ToPicture(), PictureRef{});
  EXPECT_EQ(bag->ReadProperty("Checked", true).ToBoolean(), false);
  // A character set the program has no name for reads as Western.
  EXPECT_EQ(PropertyBag::FromText("F = Font { Name = \"Symbol\", Charset = 2 }")
                ->ReadProperty("F", forms::Font{})
                .ToFont()
                ->charset,
            forms::CharacterSet::Western);
  // A hexadecimal value names 32 bits.
  EXPECT_EQ(PropertyBag::FromText("C = &H80000012&")->ReadProperty("C", 0).ToLong(),
            static_cast<std::int32_t>(0x80000012u));
}

TEST(PropertyBagTest, RefusesLinesItCannotRead) {
  for (const char* text : {
           "Caption",
           "= 5",
           "Caption = \"open",
           "Caption = \"bad \\q escape\"",
           "Style = 6 7",
           "Style = six",
           "Style = &H",
           "Style = &H1FFFFFFFF",
           "Font = Font { Name = \"a\", Colour = 3 }",
           "Font = Font { Name = \"a\"",
           "Picture = Picture { Width = 2, Height = 1, Pixels = \"FF000000\" }",
           "Picture = Picture { Width = 1, Height = 1, Pixels = \"FF00ZZ00\" }",
       }) {
    EXPECT_FALSE(PropertyBag::FromText(text).has_value()) << text;
  }
}

}  // namespace
