// Code page 936 through glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "settings/Gbk.h"
#include "settings/SystemFiles.h"

namespace settings {
namespace {

// glibc knows code page 936 as "CP936", an alias of its "GBK" converter. That converter follows
// the Windows table where it differs from plain GB 2312 (0x80 is the euro sign, 0xA1A4 is U+00B7
// and 0xA1AA is U+2014), unlike "GB18030", which rejects 0x80 and assigns extra code points.
// "GBK" is kept as a fallback name for a library that lacks the alias.
constexpr const char* kGbkNames[] = {"CP936", "GBK"};

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }

  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `input`. On an invalid or unconvertible sequence, returns nullopt when `replacement`
  // is null; otherwise appends `replacement`, skips the bytes `skip` reports and goes on.
  std::optional<std::string> Convert(std::string_view input, const char* replacement,
                                     std::size_t (*skip)(std::string_view, std::size_t)) {
    std::string output(input.size() * 2 + 16, '\0');
    std::size_t inUsed = 0;
    std::size_t outUsed = 0;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (inUsed < input.size()) {
      // iconv takes a non-const input pointer but never writes through it.
      char* in = const_cast<char*>(input.data()) + inUsed;
      std::size_t inLeft = input.size() - inUsed;
      char* out = output.data() + outUsed;
      std::size_t outLeft = output.size() - outUsed;
      const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      const int error = errno;
      inUsed = input.size() - inLeft;
      outUsed = output.size() - outLeft;
      if (result != static_cast<std::size_t>(-1)) break;
      if (error == E2BIG) {
        output.resize(output.size() * 2);
        continue;
      }
      if ((error != EILSEQ && error != EINVAL) || replacement == nullptr) return std::nullopt;
      output.resize(outUsed);
      output += replacement;
      outUsed = output.size();
      output.resize(outUsed + (input.size() - inUsed) * 2 + 16);
      inUsed += skip(input, inUsed);
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(outUsed);
    return output;
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::string> ConvertCodePage936(std::string_view input, bool toCodePage936,
                                              const char* replacement) {
  for (const char* name : kGbkNames) {
    Converter converter(toCodePage936 ? name : "UTF-8", toCodePage936 ? "UTF-8" : name);
    if (converter.IsOpen())
      return converter.Convert(input, replacement,
                               toCodePage936 ? &Utf8CharLength : &GbkCharLength);
  }
  return std::nullopt;
}

}  // namespace settings
