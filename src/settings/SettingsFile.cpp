#include "settings/SettingsFile.h"

#include "forms/FilePath.h"
#include "settings/PrivateProfile.h"
#include "settings/SystemFiles.h"

namespace settings {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string content;
  if (ReadFileBytes(path, content) != FileReadStatus::Ok) return std::nullopt;
  return content;
}

std::string ReadIniAt(const std::string& folder, std::string_view section, std::string_view key,
                      std::string_view fileName) {
  std::string content;
  if (ReadFileBytes(forms::JoinPath(folder, fileName), content) != FileReadStatus::Ok)
    content.clear();
  std::string value = GetProfileString(content, section, key, kNotSet, kReadBufferSize);
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

bool WriteIniAt(const std::string& folder, std::string_view section, std::string_view key,
                std::string_view value, std::string_view fileName, WriteError* error) {
  const auto fail = [error](WriteError::Cause cause) {
    if (error != nullptr) *error = {cause, std::string()};
    return false;
  };
  const std::string path = forms::JoinPath(folder, fileName);
  std::string content;
  if (ReadFileBytes(path, content) == FileReadStatus::Failed) {
    // What the file holds cannot be kept when it cannot be read.
    return fail(KindOfFile(path) == FileKind::Other ? WriteError::Cause::NotRegularFile
                                                    : WriteError::Cause::Unreadable);
  }
  const std::optional<std::string> updated = WriteProfileString(content, section, key, value);
  if (!updated) return fail(WriteError::Cause::TextNotEncodable);
  return ReplaceFileAtomically(path, *updated, error);
}

}  // namespace settings
