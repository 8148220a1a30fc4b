#pragma once
// The output files that the units of a run have taken so far (letter case ignored), shared by
// the thread that commits them and the workers: a unit whose file an earlier unit already took
// fails before anything of it is written.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Text.h"

namespace scrivet::cli {

// The failure of a unit whose output file an earlier unit already took.
inline std::string CollisionMessage(const std::string& path, const std::string& earlier) {
  return "The output file \"" + path + "\" is also the output of \"" + earlier +
         "\", an earlier unit of this run.";
}

// The one record of the outputs taken in a run: claimed in input order by the thread that
// commits (or takes the units into a project), asked by the workers before they stage a file.
class ClaimedOutputs {
 public:
  // Takes path for input, unless an earlier input took it: then nothing changes and that
  // input is given.
  std::optional<std::string> Claim(const std::string& path, const std::string& input) {
    std::lock_guard lock(mutex_);
    const auto [it, fresh] = holders_.emplace(platform::LowerCase(path), input);
    if (fresh) return std::nullopt;
    return it->second;
  }
  // The input that took path, if one did.
  std::optional<std::string> Holder(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = holders_.find(platform::LowerCase(path));
    if (found == holders_.end()) return std::nullopt;
    return found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> holders_;  // lower-case path -> input
};

}  // namespace scrivet::cli
