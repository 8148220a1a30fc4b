#pragma once
// The template files as last read, kept while their files stay as they were.
//
// A generation reads every template anew, so that an edited template takes effect at the next
// one. Reading nine files for every unit of a large batch is most of the system calls of a run,
// so a file is read again only when its stamp (device, index, size, modification and change
// time) differs from the one it had when it was read. A file whose times were less than two
// seconds old at that read is read again next time all the same: an edit within the same tick
// of the file system's clock leaves the times as they were, and must not be missed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "generator/GeneratorErrors.h"
#include "platform/FileSystem.h"

namespace scrivet::generator {

// The largest template file that is read; a larger one is refused.
inline constexpr std::uint64_t kTemplateLimit = 16u * 1024 * 1024;

class TemplateCache {
 public:
  // The text of the template file of Key: its lines, each followed by CR LF (a byte order mark
  // at the start skipped). Throws FileOpenError or InOutError as Files().ReadFile does, and
  // TemplateTooLargeError for a file over the limit.
  const std::string& Read(const std::string& Path, std::string_view Key);
  // The text last read from Path when its stamp was kept (Read would look at the file before
  // it gives it again), or nullptr.
  const std::string* Kept(const std::string& Path) const;

 private:
  struct Entry {
    std::optional<platform::FileStamp> stamp;  // none: read again next time
    std::string text;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace scrivet::generator
