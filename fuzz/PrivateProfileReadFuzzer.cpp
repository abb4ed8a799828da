// Any bytes as a settings file: looking up any name never crashes, never changes the bytes (in
// memory or on disk), and gives the same answers however the file's lines are ended and whatever
// stands after its last line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ProfileNames.h"
#include "settings/Gbk.h"
#include "settings/PrivateProfile.h"
#include "settings/SettingsFile.h"

namespace {

using fuzz::Printable;
namespace fs = std::filesystem;

// Defaults no value of a file can equal both of: a key is there when either read differs.
constexpr std::string_view kMissingA = "\x01missing";
constexpr std::string_view kMissingB = "\x02missing";
constexpr std::size_t kNoLimit = std::size_t{1} << 30;
constexpr std::string_view kAddedSection = "zz-added";

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

std::string Describe(std::string_view file, const fuzz::ProfileName& name) {
  return "file " + Printable(file) + "\nsection " + Printable(name.section) + " key " +
         Printable(name.key);
}

// The folder the on-disk reads use, made once per run and removed when the run ends.
class TemporaryFolder {
 public:
  TemporaryFolder()
      : path_(fs::temp_directory_path() / ("profile-read-fuzz-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Folder() {
  static const TemporaryFolder folder;
  return folder.Path();
}

void CheckOnDisk(const std::string& file, const std::vector<fuzz::ProfileName>& names) {
  const fs::path path = Folder() / "SysSet.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  const auto modified = fs::last_write_time(path);
  for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
    const std::string inMemory =
        settings::GetProfileString(file, names[i].section, names[i].key, settings::kNotSet);
    std::string expected = inMemory;
    expected.erase(0, expected.find_first_not_of(' '));
    expected.erase(expected.find_last_not_of(' ') + 1);
    FUZZ_CHECK(
        settings::ReadIniAt(Folder(), names[i].section, names[i].key, "SysSet.ini") == expected,
        "the file on disk reads like the same bytes in memory", Describe(file, names[i]));
  }
  FUZZ_CHECK(settings::ReadWholeFile(path) == file, "reading leaves the file's bytes as they were",
             Printable(file));
  FUZZ_CHECK(fs::last_write_time(path) == modified, "reading does not touch the file",
             Printable(file));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder())) ++entries;
  FUZZ_CHECK(entries == 1, "reading creates no file", Printable(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::string original = file;
  const bool utf8 = settings::ReadsAsUtf8(file);

  std::vector<fuzz::ProfileName> names = fuzz::ScanNames(file, 24);
  names.push_back({"配置", "默认时间"});
  names.push_back({"配置", "颜色"});

  // The same lines with LF alone for every CR LF, and with a section of another name after them.
  const std::string lfEnds = Replace(file, "\r\n", "\n");
  const std::string extended = file + "\r\n[" + std::string(kAddedSection) + "]\r\n默认时间=1\r\n";

  for (const fuzz::ProfileName& name : names) {
    const std::string a =
        settings::GetProfileString(file, name.section, name.key, kMissingA, kNoLimit);
    const std::string b =
        settings::GetProfileString(file, name.section, name.key, kMissingB, kNoLimit);
    const bool present = a != kMissingA || b != kMissingB;
    FUZZ_CHECK(!present || a == b, "a value does not depend on the default", Describe(file, name));
    FUZZ_CHECK(settings::IsValidUtf8(a), "values come back as UTF-8", Describe(file, name));

    // Cut to the usual buffer, the value is a beginning of the whole value.
    const std::string cut = settings::GetProfileString(file, name.section, name.key, kMissingA);
    FUZZ_CHECK(cut.size() <= a.size() && a.starts_with(cut), "a cut value is a prefix of the whole",
               Describe(file, name));
    if (present && a.find("\uFFFD") == std::string::npos) {
      const std::optional<std::string> stored = utf8 ? cut : settings::Utf8ToGbk(cut);
      FUZZ_CHECK(stored.has_value() && stored->size() <= 127, "a cut value fits 127 bytes",
                 Describe(file, name));
      const std::optional<std::string> whole = utf8 ? a : settings::Utf8ToGbk(a);
      FUZZ_CHECK(!whole || whole->size() > 127 || cut == a, "a short value is not cut",
                 Describe(file, name));
    }
    const std::string zero = settings::GetProfileString(file, name.section, name.key, kMissingA, 0);
    FUZZ_CHECK(zero == (present ? "" : std::string(kMissingA)), "a buffer of 0 bytes holds nothing",
               Describe(file, name));

    FUZZ_CHECK(settings::GetProfileString(lfEnds, name.section, name.key, kMissingA, kNoLimit) == a,
               "the kind of line end does not matter", Describe(file, name));
    if (name.section != kAddedSection) {
      FUZZ_CHECK(
          settings::GetProfileString(extended, name.section, name.key, kMissingA, kNoLimit) == a,
          "what stands after the last line does not change earlier keys", Describe(file, name));
    }
  }
  FUZZ_CHECK(file == original, "reading never changes the bytes", Printable(original));
  // The file layer hands the bytes through whatever they are: small files are enough there, and
  // keep the run fast.
  if (file.size() <= 512) CheckOnDisk(file, names);
  return 0;
}
