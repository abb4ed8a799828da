// Files on a POSIX system for the settings code: file kinds, whole-file reads, atomic replacement
// (through symbolic links) and private folders.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "settings/SystemFiles.h"

namespace settings {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int Get() const { return fd_; }

  // Closes now and reports whether the close succeeded; a failed close can mean lost data.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

FileKind KindOfFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
    return errno == ELOOP ? FileKind::Other : FileKind::Unknown;
  }
  return S_ISREG(info.st_mode) ? FileKind::RegularFile : FileKind::Other;
}

bool NameExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

FileReadStatus ReadFileBytes(const std::string& path, std::string& content) {
  switch (KindOfFile(path)) {
    case FileKind::Missing:
      return FileReadStatus::Missing;
    case FileKind::Other:
    case FileKind::Unknown:
      return FileReadStatus::Failed;
    case FileKind::RegularFile:
      break;
  }
  // O_NONBLOCK: should a FIFO take the file's place after the check, opening it does not wait
  // for a writer; the check on the open file then turns it away.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
  FileDescriptor file(fd);
  struct stat opened {};
  if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return FileReadStatus::Failed;

  content.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FileReadStatus::Failed;
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return FileReadStatus::Ok;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Creates a new, empty file next to `target` under a name no one else uses and returns its
// descriptor; the name is stored in `tempPath`.
FileDescriptor CreateTemporaryNextTo(const std::filesystem::path& target,
                                     std::filesystem::path& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device randomDevice;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                       "-" + std::to_string(counter++) + "-" + std::to_string(randomDevice());
    tempPath = target.parent_path() / name;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return FileDescriptor(fd);
    if (errno != EEXIST && errno != EINTR) break;
  }
  tempPath.clear();
  return FileDescriptor();
}

// Removes the temporary files that writers of `target` left behind when they were killed between
// creating one and renaming it: those of processes that have ended. A running process's
// temporary file is its own business, and so is any other file of the folder.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
  const std::string prefix = "." + target.filename().string() + ".tmp-";
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // Named as CreateTemporaryNextTo makes them: prefix, then the writer's process ID and "-".
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    pid_t pid = 0;
    const char* digits = name.data() + prefix.size();
    const char* nameEnd = name.data() + name.size();
    const auto [after, parsed] = std::from_chars(digits, nameEnd, pid);
    if (parsed != std::errc() || after == nameEnd || *after != '-' || pid <= 0 ||
        pid == ::getpid()) {
      continue;
    }
    // Running, or another user's: not ours to judge.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    // A failure leaves it for the next write.
    ::unlink(entry->path().c_str());
  }
}

// The path a write to `path` lands on: `path` itself, or for a symbolic link the file at the end of
// its chain of links, which need not exist yet. nullopt for a loop of links or one that cannot be
// read.
std::optional<std::filesystem::path> WriteTarget(std::filesystem::path path) {
  // As many links as the system itself follows before it gives up with ELOOP.
  constexpr int kMaxLinks = 40;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path pointsTo = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative link is relative to the folder that holds it.
    path = pointsTo.is_absolute() ? pointsTo : path.parent_path() / pointsTo;
  }
  return std::nullopt;
}

// The error for errno `errorNumber`; its cause is taken from the number where that tells more.
WriteError ErrorFor(WriteError::Cause cause, int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      cause = WriteError::Cause::NoPermission;
      break;
    case EROFS:
      cause = WriteError::Cause::ReadOnlyDisk;
      break;
    case ENOSPC:
    case EDQUOT:
      cause = WriteError::Cause::DiskFull;
      break;
    default:
      break;
  }
  return {cause, errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string()};
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& linkOrFile, std::string_view bytes,
                           WriteError* error) {
  // errno is saved at the failure, before any clean-up can change it.
  const auto fail = [error](WriteError::Cause cause, int errorNumber) {
    if (error != nullptr) *error = ErrorFor(cause, errorNumber);
    return false;
  };
  // Renaming over a link would put a plain file in its place, and the file the link points to (in
  // a user's dotfiles, say) would silently stop receiving changes.
  const std::optional<std::filesystem::path> target = WriteTarget(linkOrFile);
  if (!target) return fail(WriteError::Cause::Other, errno);
  const std::filesystem::path& path = *target;
  struct stat oldStat {};
  const bool exists = ::stat(path.c_str(), &oldStat) == 0;
  if (exists && !S_ISREG(oldStat.st_mode)) return fail(WriteError::Cause::NotRegularFile, 0);
  // The rename would replace a file the user may not write (made read-only, or another user's)
  // as long as the folder is writable; such a file is left as it is.
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(WriteError::Cause::NoPermission, errno);
  }

  std::filesystem::path tempPath;
  FileDescriptor temp = CreateTemporaryNextTo(path, tempPath);
  if (temp.Get() < 0) return fail(WriteError::Cause::Other, errno);

  bool written = true;
  if (exists) written = ::fchmod(temp.Get(), oldStat.st_mode & 07777) == 0;
  written = written && WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
  int failure = written ? 0 : errno;
  if (!temp.Close() && written) {
    written = false;
    failure = errno;
  }
  if (written && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    written = false;
    failure = errno;
  }
  if (!written) {
    ::unlink(tempPath.c_str());
    return fail(WriteError::Cause::Other, failure);
  }
  // The new content is in place; a failed folder sync only weakens durability after a crash.
  SyncFolder(path.parent_path());
  RemoveAbandonedTemporaries(path);
  return true;
}

bool RestrictToOwner(const std::string& path) {
  return ::chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0;
}

bool CreatePrivateFolder(const std::string& folder, WriteError* error) {
  std::filesystem::path partial;
  for (const std::filesystem::path& part : std::filesystem::path(folder)) {
    partial /= part;
    // An existing folder is left as it is; a new one is the user's alone.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error != nullptr) *error = ErrorFor(WriteError::Cause::Other, errno);
      return false;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  if (error != nullptr) *error = ErrorFor(WriteError::Cause::Other, ENOTDIR);
  return false;
}

}  // namespace settings
