// The language a POSIX desktop asks programs to speak.
#pragma once

#include <string>

namespace posix {

// As gettext reads it: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not
// empty ("en_US.UTF-8", "fr_CA:fr"); empty when none is.
std::string MessagesLocale();

}  // namespace posix
