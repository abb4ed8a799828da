// Files on a POSIX system: whole-file reads and atomic replacement for the settings code.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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

FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& content) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
  FileDescriptor file(fd);

  content.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FileReadStatus::Failed;  // also a directory in place of the file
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

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tempPath;
  FileDescriptor temp = CreateTemporaryNextTo(path, tempPath);
  if (temp.Get() < 0) return false;

  struct stat oldStat {};
  bool written = true;
  if (::stat(path.c_str(), &oldStat) == 0) {
    written = ::fchmod(temp.Get(), oldStat.st_mode & 07777) == 0;
  }
  written = written && WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
  written = temp.Close() && written;
  if (!written || ::rename(tempPath.c_str(), path.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  // The new content is in place; a failed folder sync only weakens durability after a crash.
  SyncFolder(path.parent_path());
  RemoveAbandonedTemporaries(path);
  return true;
}

}  // namespace settings
