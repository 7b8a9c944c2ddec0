/*
 * Defines the file dialog's shared record and the helpers for a path's closing slash.
 */
#include "mSaveOpen.h"

namespace trelm {

SaveOpenParamsRecord SaveOpenParams;

std::string StripTrailingBackslash(std::string& path) {
  // Drops one slash only: "/a//" gives "/a/".
  if (path.size() > 1 && path.back() == '/') return path.substr(0, path.size() - 1);
  return path;
}

std::string WithTrailingSeparator(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

}  // namespace trelm
