/*
 * Picks the path constructor per platform: a wide string on Windows, the given bytes elsewhere.
 */
#include "platform/NativePath.h"

#ifdef _WIN32
#include "platform/Win32Text.h"
#endif

namespace scrivet::platform {

std::filesystem::path NativePath(std::string_view path) {
#ifdef _WIN32
  return std::filesystem::path(win32::ToWide(path));
#else
  return std::filesystem::path(path);
#endif
}

}  // namespace scrivet::platform
