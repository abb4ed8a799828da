// What the settings code needs from the operating system: what kind of file a path names,
// reading and atomically replacing a file, making a private folder, and converting text to and
// from code page 936. src/platform/posix provides them on Linux; a build for another system brings
// its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// What a path names, following symbolic links: nothing (also a link to nothing), a regular file,
// something else (a folder, a FIFO, a device, a socket, a loop of links), or Unknown when the
// system will not say (no permission to look into a folder on the way, for example).
// Paths are UTF-8 (forms/FilePath.h).
enum class FileKind { Missing, RegularFile, Other, Unknown };
FileKind KindOfFile(const std::string& path);

// True when something has the name `path`, a symbolic link to nothing included.
bool NameExists(const std::string& path);

enum class FileReadStatus { Ok, Missing, Failed };

// Reads the whole file into `content`. Missing: there is no such file; Failed: anything else that
// kept it from being read. Only a regular file is opened: a FIFO would keep the reader waiting for
// a writer, and a device may act on being opened, so those (and folders) are Failed at once.
FileReadStatus ReadFileBytes(const std::string& path, std::string& content);

// Why something could not be written: the kind of cause, which the program words for the user,
// and the system's own description of the error.
struct WriteError {
  enum class Cause {
    NoPermission,      // a read-only file or folder, or one of another user
    ReadOnlyDisk,      // a file system mounted read-only, a write-protected disk
    DiskFull,          // no space left, or over the user's quota
    NotRegularFile,    // a folder, a device or a FIFO in the file's place
    Unreadable,        // the old file could not be read, so its content could not be kept
    TextNotEncodable,  // the text has no form in the file's encoding
    Other,
  };
  Cause cause = Cause::Other;
  std::string systemText;  // empty when the system gave none
};

// Replaces the file at `path` with `bytes` so that readers see either the old or the new content:
// a temporary file is written and flushed in the same folder and then renamed over the target.
// An existing file's permission bits are kept, and a symbolic link stays a link: the file it points
// to is replaced, in its own folder, and created there when it does not exist yet. A file the user
// may not write (read-only) is not replaced, nor is anything but a regular file. On failure returns
// false, says why in `error` when given, removes the temporary file and leaves the old file
// untouched. After a replacement, the temporary files of earlier writers that were killed before
// their rename (and whose processes have ended) are removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           WriteError* error = nullptr);

// Makes `folder` and any missing folders above it, each readable and writable by the user alone;
// true when `folder` is a folder afterwards (also when it was one already). On failure says why
// in `error` when given.
bool CreatePrivateFolder(const std::string& folder, WriteError* error = nullptr);

// Lets only the user read and write the file at `path` (it holds secrets); later atomic writes
// keep that. True when done. On Windows the folder's own access rules apply: nothing changes.
bool RestrictToOwner(const std::string& path);

// Converts UTF-8 to code page 936 (`toCodePage936`) or back. On an invalid or unconvertible
// sequence: nullopt when `replacement` is null; otherwise `replacement` stands for the character
// (as long as Utf8CharLength or GbkCharLength says) and the conversion goes on.
std::optional<std::string> ConvertCodePage936(std::string_view input, bool toCodePage936,
                                              const char* replacement);

}  // namespace settings
