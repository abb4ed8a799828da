// Unix-domain stream sockets for later starts of the program: the running copy listens on a
// socket in the user's private runtime folder, and a later start connects, sends its request and
// reads a one-byte answer. Used by the desktop backends; the event loop side is theirs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace posix {

// A listening socket at `path`, non-blocking and closed on exec; a socket left there by a copy
// that has ended is replaced (the caller holds the single-instance lock, so no live copy owns
// it). -1 on failure, with `why` saying what went wrong.
int ListenAt(const std::filesystem::path& path, std::string& why);

// The next waiting connection, non-blocking and closed on exec; -1 when none waits.
int AcceptWaiting(int listening);

// True when the other end has closed the connection (nothing more to read, ever).
bool PeerHasGone(int connection);

// True when the process at the other end of `connection` runs as this process's user.
bool PeerIsThisUser(int connection);

// Connects to `path`, sends `request` and waits for the one-byte answer, keeping the connection
// open until then. A socket that is not
// there yet, or not listening yet (a copy that is still starting), is tried again until
// `timeoutMs` has passed. nullopt when no answer came in time.
std::optional<std::uint8_t> Exchange(const std::filesystem::path& path, std::string_view request,
                                     int timeoutMs);

}  // namespace posix
