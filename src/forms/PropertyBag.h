// The property bag in which a host keeps a user control's saved properties, and its text form in
// the host's form data.
//
// Keys are matched without regard to (ASCII) case and keep the order of their first writing. A
// value written with a default equal to it is not stored, so reading it gives the reader's own
// default back.
//
// Text form, one property a line ("'" starts a comment line):
//
//   Caption = "countdownButton"                      text, with \" \\ \n \r \t escapes
//   Style = 6                              whole numbers; &HFFC090& is hexadecimal (32 bits)
//   Size = 15.75                           numbers with a fraction
//   Checked = False                        True, False
//   Font = Font { Name = "宋体", Size = 9, Weight = 400, Charset = 134, Italic = False,
//                 Underline = False }      (on one line)
//   Picture = Picture { Width = 2, Height = 1, Pixels = "FF0000FF00000000" }
//                                          AABBGGRR a pixel; alpha 00 is transparent
//   Picture = Nothing                      no picture
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/Bitmap.h"
#include "forms/Font.h"

namespace forms {

using PictureRef = std::shared_ptr<const Bitmap>;

class PropertyValue {
 public:
  using Storage = std::variant<std::monostate, bool, std::int16_t, std::int32_t, double,
                               std::string, Font, PictureRef>;

  PropertyValue() = default;  // no value
  PropertyValue(bool value) : value_(value) {}
  PropertyValue(std::int16_t value) : value_(value) {}
  PropertyValue(std::int32_t value) : value_(value) {}
  PropertyValue(double value) : value_(value) {}
  PropertyValue(std::string value) : value_(std::move(value)) {}
  PropertyValue(const char* value) : value_(std::string(value)) {}
  PropertyValue(Font value) : value_(std::move(value)) {}
  PropertyValue(PictureRef value) : value_(std::move(value)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& Get() const { return value_; }

  // Conversions as a control reads its values back; nothing when the value has no such reading.
  // Numbers with a fraction round half to even; True is -1; text is read as a number if it is one.
  std::optional<std::int32_t> ToLong() const;
  // Any number other than 0 is True; so are the texts "True" and "-1".
  std::optional<bool> ToBoolean() const;
  std::optional<std::string> ToText() const;
  std::optional<Font> ToFont() const;
  // A picture value; PictureRef{} is "no picture".
  std::optional<PictureRef> ToPicture() const;

  // Whether a value counts as equal to a default: numbers of any width (and True as -1) by value,
  // texts exactly, fonts field by field, pictures by their pixels (two "no picture"s are equal).
  // Different kinds, and no value, are never equal.
  bool SameAs(const PropertyValue& other) const;

 private:
  Storage value_;
};

class PropertyBag {
 public:
  // Stores `value` under `key` (replacing a value stored before).
  void WriteProperty(std::string_view key, PropertyValue value);
  // Stores `value` unless it is the same as `defaultValue`; in that case any value stored under
  // `key` before is dropped, so the key reads back as the reader's default.
  void WriteProperty(std::string_view key, PropertyValue value, const PropertyValue& defaultValue);
  // The stored value, or `defaultValue` when the key is absent.
  PropertyValue ReadProperty(std::string_view key, PropertyValue defaultValue) const;
  bool Contains(std::string_view key) const;

  struct Entry {
    std::string key;
    PropertyValue value;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

  std::string ToText() const;
  // Nothing when a line cannot be read.
  static std::optional<PropertyBag> FromText(std::string_view text);

 private:
  const Entry* Find(std::string_view key) const;

  std::vector<Entry> entries_;
};

}  // namespace forms
