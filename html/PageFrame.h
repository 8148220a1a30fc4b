#pragma once
// The frame every page of the site shares: the HTML5 head with its charset, title and the
// one stylesheet, and the navigation bar; and the names links use.

#include <cstddef>
#include <string>
#include <string_view>

#include "html/TopicIndex.h"

namespace scrivet::html {

inline constexpr std::string_view kStylesheet = "scrivet.css";
inline constexpr std::string_view kScript = "scrivet.js";

// A whole page. `root` leads from the page to the site's folder ("" or "../"); body is HTML.
std::string Page(std::string_view title, std::string_view root, std::string_view body);

// The page of a topic: its anchors, the header band (navigation and the non-scrolling region),
// then the rest.
std::string TopicPage(const TopicIndex& index, size_t topic, std::string_view band,
                      std::string_view body);

// A context string as an id attribute and URL fragment: every character other than ASCII
// letters, digits, "_", "." and "-" as "_".
std::string AnchorName(std::string_view id);

// A path of the site in a URL: "/" kept, every byte other than unreserved ones percent-encoded.
std::string UrlPath(std::string_view path);

}  // namespace scrivet::html
