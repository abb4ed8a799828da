#include "forms/FilePath.h"

namespace forms {

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // Windows also takes "/" between names.
  const bool endsInSeparator =
      !path.empty() && (path.back() == kPathSeparator || path.back() == '/');
  if (!path.empty() && !endsInSeparator) path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace forms
