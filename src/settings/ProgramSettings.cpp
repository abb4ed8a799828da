#include "settings/ProgramSettings.h"

#include <utility>

#include "forms/FilePath.h"
#include "forms/Runtime.h"
#include "forms/Translation.h"
#include "settings/NumberText.h"
#include "settings/PrivateProfile.h"
#include "settings/SettingsFile.h"
#include "settings/SystemFiles.h"

namespace settings {

static_assert(kSettingsSection == kEncodingSection,
              "the program's own section decides the encoding of a file without the mark");

namespace {

// A FIFO, a device or a folder in the file's place is neither read nor written: reading a FIFO
// would wait for ever, and the user put it there for a reason.
bool UsableAsSettingsFile(ToldProblems& told, const std::string& path) {
  if (KindOfFile(path) != FileKind::Other) return true;
  told.LogOnce(
      path +
      " is not a regular file (a FIFO, a device, a folder or a loop of links): the settings are "
      "neither read from it nor written to it");
  return false;
}

std::string ReasonInWords(const WriteError& error) {
  std::string reason;
  switch (error.cause) {
    case WriteError::Cause::NoPermission:
      reason = forms::Tr("没有写入权限(文件或它所在的文件夹是只读的,或属于其他用户)");
      break;
    case WriteError::Cause::ReadOnlyDisk:
      reason = forms::Tr("磁盘是只读的");
      break;
    case WriteError::Cause::DiskFull:
      reason = forms::Tr("磁盘已满");
      break;
    case WriteError::Cause::NotRegularFile:
      reason = forms::Tr("这个位置上不是普通文件(而是文件夹、设备或管道)");
      break;
    case WriteError::Cause::Unreadable:
      reason = forms::Tr("文件无法读取,其中原有的内容无法保留");
      break;
    case WriteError::Cause::TextNotEncodable:
      reason = forms::Tr("设置的文字无法用这个文件的编码写入");
      break;
    case WriteError::Cause::Other:
      reason = forms::Tr("写入失败");
      break;
  }
  if (!error.systemText.empty()) reason += "(" + error.systemText + ")";
  return reason;
}

// The speaker hears once a run, the first time a change cannot be stored, which file it is and
// why; the program goes on with the values it has. The box comes after what the handler that
// wrote puts on screen.
void TellOnce(ToldProblems& told, const std::string& path, const WriteError& error) {
  if (!told.FirstBox()) return;
  forms::Defer(
      [message = forms::Tr("无法把设置保存到文件\n{1}\n原因:{2}\n本次运行中更改的设置不会被记住。",
                           {path, ReasonInWords(error)})] {
        forms::MsgBox(message, forms::MessageBoxKind::Warning, forms::Tr("错误提示"));
      });
}

}  // namespace

void ToldProblems::LogOnce(const std::string& line) {
  if (logged_.insert(line).second) forms::app::LogEvent(line);
}

bool ToldProblems::FirstBox() {
  return !std::exchange(boxShown_, true);
}

std::string SettingsFolder() {
  const std::string programFolder = forms::app::Path();
  if (NameExists(forms::JoinPath(programFolder, kSettingsFile))) return programFolder;
  const std::string userFolder = forms::app::UserSettingsFolder();
  if (!forms::app::InstalledDataFolder().empty() && !userFolder.empty()) return userFolder;
  return programFolder;
}

std::string MarkedInstallationFolder(const std::string& programFolder) {
  const bool marked =
      KindOfFile(forms::JoinPath(programFolder, kInstalledMarker)) == FileKind::RegularFile;
  return marked ? programFolder : std::string();
}

std::string ReadIni(ToldProblems& told, std::string_view section, std::string_view key,
                    std::string_view file) {
  const std::string folder = SettingsFolder();
  if (!UsableAsSettingsFile(told, forms::JoinPath(folder, file))) return std::string(kNotSet);
  return ReadIniAt(folder, section, key, file);
}

void WriteIni(ToldProblems& told, std::string_view section, std::string_view key,
              std::string_view value, std::string_view file) {
  const std::string folder = SettingsFolder();
  const std::string path = forms::JoinPath(folder, file);
  if (!UsableAsSettingsFile(told, path)) {
    TellOnce(told, path, {WriteError::Cause::NotRegularFile, std::string()});
    return;
  }
  constexpr std::string_view kNotRemembered = ": settings changed in this run are not remembered";
  WriteError error;
  if (!CreatePrivateFolder(folder, &error)) {
    told.LogOnce("Cannot make the settings folder " + folder + " (" + error.systemText + ")" +
                 std::string(kNotRemembered));
    TellOnce(told, path, error);
  } else if (!WriteIniAt(folder, section, key, value, file, &error)) {
    told.LogOnce("Cannot write the settings file " + path +
                 (error.systemText.empty() ? " (is it or its folder read-only?)"
                                           : " (" + error.systemText + ")") +
                 std::string(kNotRemembered));
    TellOnce(told, path, error);
  }
}

std::string StoredLanguage(ToldProblems& told) {
  std::string stored = ReadIni(told, kSettingsSection, kKeyLanguage, kSettingsFile);
  return stored == kNotSet ? std::string() : stored;
}

std::optional<forms::OleColor> StoredDigitColor(ToldProblems& told) {
  const std::string stored = ReadIni(told, kSettingsSection, kKeyDigitColor, kSettingsFile);
  if (stored == kNotSet) return std::nullopt;
  const auto color = ToStoredNumber(stored);
  if (!color) {
    forms::app::LogEvent("Ignoring the stored digit colour \"" + stored + "\": not a number");
    return std::nullopt;
  }
  return static_cast<forms::OleColor>(*color);
}

}  // namespace settings
