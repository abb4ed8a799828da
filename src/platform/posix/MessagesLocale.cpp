#include "platform/posix/MessagesLocale.h"

#include <cstdlib>

namespace posix {

std::string MessagesLocale() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace posix
