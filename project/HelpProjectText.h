#pragma once
// The text of a project file for the Windows Help compiler, the one writer of both kinds: the
// help project of a single document (--hpj) and that of a linked project (--project).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::project {

// The window that the example templates open their topics in, as a help project defines it:
// position and size in the compiler's units of 1/1024 of the screen, white client area, grey
// non-scrolling region.
inline constexpr std::string_view kExampleWindow =
    "example=\"Example\",(520,60,480,560),0,(255,255,255),(192,192,192)";

// What goes into the file, each text as it is to be written (encoded already).
struct HelpProjectFile {
  std::string title;
  std::optional<std::string> contents;  // the topic the help file opens with
  std::string bitmap_root;
  std::optional<std::string> contents_file;  // NAME.cnt
  std::vector<std::string> files;
  std::vector<std::string> windows;  // definitions of [WINDOWS], each a line
};

// CR LF lines: [OPTIONS] with TITLE, CONTENTS (if any), BMROOT, CNT (if any); [FILES];
// [WINDOWS]; [CONFIG] with BrowseButtons().
std::string HelpProjectFileText(const HelpProjectFile& file);

}  // namespace scrivet::project
