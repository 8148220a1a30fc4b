#pragma once
// The messages of the operating system's file functions, alike on every platform. Internal to
// the platform layer.

#include <string>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace scrivet::platform::detail {

inline std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

[[noreturn]] inline void ThrowOpenError(const std::string& path, const std::string& reason) {
  throw FileOpenError("Cannot open file " + Quoted(path) + ". " + reason);
}

// verb: "read", "write" or "create"; code: the operating system's error number.
[[noreturn]] inline void ThrowInOutError(const char* verb, const std::string& path, int code) {
  throw InOutError(
      std::string("Cannot ") + verb + " file " + Quoted(path) + ". " + SystemErrorText(code), code);
}

}  // namespace scrivet::platform::detail
