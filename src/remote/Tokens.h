// The secrets in the phone links: a view token that reads the timer and a control token that
// also steers it.
#pragma once

#include <string>
#include <string_view>

namespace remote {

// A new token: 128 bits from the system's random source, as 22 characters of the URL-safe base64
// alphabet (A-Z a-z 0-9 - _), without padding.
std::string NewToken();

// Whether a stored token can be used as it is: at least 22 characters, all from the URL-safe
// base64 alphabet. (Administrators and tests may write their own.)
bool IsUsableToken(std::string_view token);

// Whether `given` is `expected`, in a time that does not depend on where they differ, nor on
// how much of them agrees.
bool SameToken(std::string_view given, std::string_view expected);

}  // namespace remote
