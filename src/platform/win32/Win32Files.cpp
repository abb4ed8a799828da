// Files on Windows for the settings code: file kinds, whole-file reads, atomic replacement and
// folders. Paths are wide (UTF-16) throughout, so any file name works.
#include <windows.h>

#include <atomic>
#include <charconv>
#include <optional>
#include <random>
#include <string>

#include "platform/win32/Win32Utf16.h"
#include "settings/SystemFiles.h"

namespace settings {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (Valid()) CloseHandle(handle_);
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// Opens what `path` names (following links) without reading or writing it: enough to ask what it
// is. Folders open too (backup semantics).
Handle OpenForQuery(const std::wstring& path) {
  return Handle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Where the last name of `path` starts (after its last separator; 0 when it has none).
std::size_t NameStart(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// The folder that holds `path`, "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t start = NameStart(path);
  return start == 0 ? std::wstring(L".") : path.substr(0, start - 1);
}

// A file on a disk, not a folder, a device ("NUL", "COM1"), a pipe or a console.
bool IsRegularFile(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(file, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

FileKind KindOfFile(const std::string& path) {
  const Handle file = OpenForQuery(win32::Wide(path));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (IsMissingError(error)) return FileKind::Missing;
    // A link whose chain never ends at a file.
    return error == ERROR_CANT_RESOLVE_FILENAME ? FileKind::Other : FileKind::Unknown;
  }
  return IsRegularFile(file.Get()) ? FileKind::RegularFile : FileKind::Other;
}

bool NameExists(const std::string& path) {
  // The attributes are those of a link itself, not of what it points to.
  return GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileReadStatus ReadFileBytes(const std::string& path, std::string& content) {
  // Only a regular file is opened for reading: a device may act on being opened.
  switch (KindOfFile(path)) {
    case FileKind::Missing:
      return FileReadStatus::Missing;
    case FileKind::Other:
    case FileKind::Unknown:
      return FileReadStatus::Failed;
    case FileKind::RegularFile:
      break;
  }
  const Handle file(CreateFileW(win32::Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    return IsMissingError(GetLastError()) ? FileReadStatus::Missing : FileReadStatus::Failed;
  }
  // Something else may have taken the file's place since the check.
  if (!IsRegularFile(file.Get())) return FileReadStatus::Failed;
  content.clear();
  char buffer[8192];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(file.Get(), buffer, sizeof buffer, &count, nullptr) == 0) {
      return FileReadStatus::Failed;
    }
    if (count == 0) break;
    content.append(buffer, count);
  }
  return FileReadStatus::Ok;
}

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::wstring TemporaryPrefix(const std::wstring& target) {
  return L"." + target.substr(NameStart(target)) + L".tmp-";
}

// Creates a new, empty file next to `target` under a name no one else uses; its name goes to
// `tempPath`. The name holds the writer's process ID, so that files left by a writer that was
// killed can be told from those of one still running.
Handle CreateTemporaryNextTo(const std::wstring& target, std::wstring& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device randomDevice;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = TemporaryPrefix(target) + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(counter++) + L"-" +
                              std::to_wstring(randomDevice());
    tempPath = FolderOf(target) + L"\\" + name;
    Handle file(CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid()) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  tempPath.clear();
  return Handle();
}

bool ProcessHasEnded(DWORD pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// Removes the temporary files that writers of `target` left behind when they were killed between
// creating one and moving it into place: those of processes that have ended.
void RemoveAbandonedTemporaries(const std::wstring& target) {
  const std::wstring prefix = TemporaryPrefix(target);
  const std::wstring folder = FolderOf(target);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end());
    DWORD pid = 0;
    const auto [after, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (parsed != std::errc() || after == digits.data() + digits.size() || *after != '-' ||
        pid == GetCurrentProcessId() || !ProcessHasEnded(pid)) {
      continue;
    }
    // A failure leaves it for the next write.
    DeleteFileW((folder + L"\\" + name).c_str());
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
}

// The system's own words for error `code`, as UTF-8 without the line end; empty for none.
std::string SystemText(DWORD code) {
  if (code == 0) return std::string();
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) return "error " + std::to_string(code);
  return win32::Utf8(text);
}

// The error for system error `code`; its cause is taken from the code where that tells more.
WriteError ErrorFor(WriteError::Cause cause, DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
      cause = WriteError::Cause::NoPermission;
      break;
    case ERROR_WRITE_PROTECT:
      cause = WriteError::Cause::ReadOnlyDisk;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      cause = WriteError::Cause::DiskFull;
      break;
    default:
      break;
  }
  return {cause, SystemText(code)};
}

// The file a write to `path` lands on: `path` itself, or for a symbolic link the file it ends at.
// nullopt for a link that leads nowhere: replacing it would put a plain file in the link's place.
std::optional<std::wstring> WriteTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  const Handle file = OpenForQuery(path);
  if (!file.Valid()) return std::nullopt;
  std::wstring finalPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), finalPath.data(),
                                                   static_cast<DWORD>(finalPath.size()), 0);
    if (length == 0) return std::nullopt;
    if (length < finalPath.size()) {
      finalPath.resize(length);
      return finalPath;
    }
    finalPath.resize(length + 1);
  }
}

}  // namespace

bool ReplaceFileAtomically(const std::string& linkOrFile, std::string_view bytes,
                           WriteError* error) {
  // The error code is taken at the failure, before any clean-up can change it.
  const auto fail = [error](WriteError::Cause cause, DWORD code) {
    if (error != nullptr) *error = ErrorFor(cause, code);
    return false;
  };
  const std::optional<std::wstring> target = WriteTarget(win32::Wide(linkOrFile));
  if (!target) return fail(WriteError::Cause::Other, GetLastError());
  const std::wstring& path = *target;
  const FileKind kind = KindOfFile(win32::Utf8(path));
  if (kind == FileKind::Other) return fail(WriteError::Cause::NotRegularFile, 0);
  if (kind != FileKind::RegularFile && kind != FileKind::Missing) {
    return fail(WriteError::Cause::Other, GetLastError());
  }
  // A file marked read-only is not to be changed, as the system's own profile functions leave it
  // (a move over it succeeds under Wine, so this is not left to the move).
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return fail(WriteError::Cause::NoPermission, ERROR_ACCESS_DENIED);
  }

  std::wstring tempPath;
  Handle temp = CreateTemporaryNextTo(path, tempPath);
  if (!temp.Valid()) return fail(WriteError::Cause::Other, GetLastError());
  bool written = WriteAll(temp.Get(), bytes) && FlushFileBuffers(temp.Get()) != 0;
  DWORD failure = written ? 0 : GetLastError();
  if (!temp.Close() && written) {
    written = false;
    failure = GetLastError();
  }
  // The move replaces the old file in one step; with write-through it returns only once the
  // change is on the disk.
  if (written && MoveFileExW(tempPath.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    written = false;
    failure = GetLastError();
  }
  if (!written) {
    DeleteFileW(tempPath.c_str());
    return fail(WriteError::Cause::Other, failure);
  }
  RemoveAbandonedTemporaries(path);
  return true;
}

bool RestrictToOwner(const std::string& /*path*/) {
  // The settings live in the user's profile or beside a portable copy, under the folder's rules.
  return true;
}

bool CreatePrivateFolder(const std::string& utf8Folder, WriteError* error) {
  const std::wstring folder = win32::Wide(utf8Folder);
  // Where the folders below the root start: after "C:\", "\\server\share\" or "\".
  std::size_t start = 0;
  if (folder.size() >= 2 && folder[1] == L':') {
    start = 2;
  } else if (folder.starts_with(L"\\\\") || folder.starts_with(L"//")) {
    const std::size_t server = folder.find_first_of(L"\\/", 2);
    start = server == std::wstring::npos ? folder.size() : folder.find_first_of(L"\\/", server + 1);
    if (start == std::wstring::npos) start = folder.size();
  }
  // New folders take the access rules of the folder they are made in; below the user's profile
  // (where settings folders live) those let only the user and the system in.
  for (std::size_t end = start; end < folder.size();) {
    const std::size_t next = folder.find_first_of(L"\\/", end + 1);
    end = next == std::wstring::npos ? folder.size() : next;
    const std::wstring partial = folder.substr(0, end);
    if (partial.back() == L'\\' || partial.back() == L'/' || partial.back() == L':') continue;
    if (CreateDirectoryW(partial.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) {
      if (error != nullptr) *error = ErrorFor(WriteError::Cause::Other, GetLastError());
      return false;
    }
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  if (error != nullptr) *error = ErrorFor(WriteError::Cause::Other, ERROR_DIRECTORY);
  return false;
}

}  // namespace settings
