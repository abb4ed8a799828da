// Any text as a control's saved properties: reading never crashes; a text that reads is written
// back in a form that reads as the same properties, and writing that again gives the same text.
// Every value also goes through the conversions a control reads it with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "forms/PropertyBag.h"

namespace {

using fuzz::Printable;

// Equal properties: the same keys in the same order, values equal as a default would count them
// (numbers by value), and of the same kind unless both are numbers.
bool SameBags(const forms::PropertyBag& a, const forms::PropertyBag& b) {
  if (a.Entries().size() != b.Entries().size()) return false;
  for (std::size_t i = 0; i < a.Entries().size(); ++i) {
    const auto& x = a.Entries()[i];
    const auto& y = b.Entries()[i];
    if (x.key != y.key || !x.value.SameAs(y.value)) return false;
  }
  return true;
}

void ReadEveryWay(const forms::PropertyValue& value) {
  (void)value.ToLong();
  (void)value.ToBoolean();
  (void)value.ToText();
  (void)value.ToFont();
  (void)value.ToPicture();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<forms::PropertyBag> bag = forms::PropertyBag::FromText(text);
  if (!bag) return 0;
  for (const auto& entry : bag->Entries()) {
    ReadEveryWay(entry.value);
    FUZZ_CHECK(bag->ReadProperty(entry.key, {}).SameAs(entry.value) || entry.value.IsEmpty(),
               "each key reads its own value", Printable(text));
  }

  const std::string written = bag->ToText();
  const std::optional<forms::PropertyBag> reread = forms::PropertyBag::FromText(written);
  FUZZ_CHECK(reread.has_value(), "what is written reads again",
             "text " + Printable(text) + "\nwritten " + Printable(written));
  FUZZ_CHECK(SameBags(*bag, *reread), "what is written reads as the same properties",
             "text " + Printable(text) + "\nwritten " + Printable(written));
  FUZZ_CHECK(reread->ToText() == written, "writing what was read gives the same text again",
             "text " + Printable(text) + "\nwritten " + Printable(written) + "\nagain " +
                 Printable(reread->ToText()));
  return 0;
}
