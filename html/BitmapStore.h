#pragma once
// The bitmaps that the pages show, found in the bitmap folders and copied into images/ of the
// site once each. Pages of several threads may ask at the same time.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scrivet::html {

class BitmapStore {
 public:
  explicit BitmapStore(std::vector<std::string> folders);

  // The path of the bitmap `reference` names, relative to the site ("images/Abstract.bmp"), or
  // nothing when no bitmap folder has it.
  std::optional<std::string> Use(const std::string& reference);

  // Site path -> source path of every bitmap used, in name order.
  std::map<std::string, std::string> Used() const;

 private:
  std::optional<std::string> Find(const std::string& file) const;

  std::vector<std::string> folders_;
  mutable std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> by_reference_;
  std::map<std::string, std::string> used_;
};

}  // namespace scrivet::html
