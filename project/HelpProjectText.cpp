/*
 * Writes the help project section by section through one local helper that ends every line with CR
 * LF; an optional value that is absent drops its whole line instead of leaving an empty setting.
 */
#include "project/HelpProjectText.h"

namespace scrivet::project {

std::string HelpProjectFileText(const HelpProjectFile& file) {
  std::string text;
  const auto line = [&](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  line("[OPTIONS]");
  line("TITLE=" + file.title);
  if (file.contents) line("CONTENTS=" + *file.contents);
  line("BMROOT=" + file.bitmap_root);
  if (file.contents_file) line("CNT=" + *file.contents_file);
  line("[FILES]");
  for (const std::string& name : file.files) line(name);
  line("[WINDOWS]");
  for (const std::string& window : file.windows) line(window);
  line("[CONFIG]");
  line("BrowseButtons()");
  return text;
}

}  // namespace scrivet::project
