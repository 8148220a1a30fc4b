/*
 * Read asks for a file's stamp before its bytes, compares it with the one in the path's entry, and
 * on a match hands back the held text without opening the file. The stamp also marks an entry as
 * reusable, which is what Kept looks at.
 */
#include "generator/Template_Cache.h"

#include <chrono>

#include "platform/Errors.h"
#include "platform/StringList.h"

namespace scrivet::generator {
namespace {

constexpr std::int64_t kSettledNs = 2'000'000'000;

// Both times lie at least two seconds back (times in the future count as young).
bool Settled(const platform::FileStamp& stamp) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  return now - stamp.modified_ns >= kSettledNs && now - stamp.changed_ns >= kSettledNs;
}

}  // namespace

const std::string& TemplateCache::Read(const std::string& Path, std::string_view Key) {
  const std::optional<platform::FileStamp> stamp = platform::Files().Stamp(Path);
  Entry& entry = entries_[Path];
  if (stamp && entry.stamp == stamp) return entry.text;
  // With the stamp cleared first, a throw below leaves the entry unkept, so the next Read starts
  // over.
  entry.stamp.reset();
  if (stamp && stamp->size > kTemplateLimit) throw TemplateTooLargeError(std::string(Key), Path);
  const std::string bytes = platform::Files().ReadFile(Path);
  // The file may have grown since its stamp, or had none, so the bytes count.
  if (bytes.size() > kTemplateLimit) throw TemplateTooLargeError(std::string(Key), Path);
  entry.text = platform::LinesText(platform::SkipByteOrderMark(bytes));
  if (stamp && Settled(*stamp)) entry.stamp = stamp;
  return entry.text;
}

const std::string* TemplateCache::Kept(const std::string& Path) const {
  const auto it = entries_.find(Path);
  return it != entries_.end() && it->second.stamp ? &it->second.text : nullptr;
}

}  // namespace scrivet::generator
