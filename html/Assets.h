#pragma once
// The site's one stylesheet and its one script.

#include <string_view>

namespace scrivet::html {

// The look around the topics' own formatting: the header band as the help reader's
// non-scrolling region, links as hotspots (green, solid underline for jumps, dotted for
// popups), spaces and tabs kept as the RTF text has them.
std::string_view Stylesheet();

// The search box of index.html: filters the contents and the keywords as the user types, and
// takes its first value from "?q=" in the page's address. Plain script that runs from file://.
std::string_view Script();

}  // namespace scrivet::html
