/*
 * Builds the help project text in memory, section by section, after trimming the bitmap folder's
 * last separator.
 */
#include "cli/HelpProject.h"

#include "platform/Paths.h"
#include "project/Contents.h"

namespace scrivet::cli {

std::string HelpProjectText(const std::string& unit_name, const std::string& bitmap_folder,
                            const std::string& document_file_name) {
  // "C:\" stays whole because of its colon and "/" because its size is 1; the size test also keeps
  // the index below in range.
  std::string folder = bitmap_folder;
  // "C:\Help\" and "/usr/lib/scrivet/" lose their last separator; a root keeps it.
  if (folder.size() > 1 && platform::paths::IsDelimiter(folder.back()) &&
      folder[folder.size() - 2] != ':') {
    folder.pop_back();
  }
  const char* crlf = "\r\n";
  std::string text;
  // Appended in two steps, since a literal plus crlf would add two pointers.
  text += "[OPTIONS]";
  text += crlf;
  text += "TITLE=" + unit_name + " Help" + crlf;
  text += "BMROOT=" + folder + crlf;
  text += "[FILES]";
  text += crlf;
  text += document_file_name + crlf;
  text += "[WINDOWS]";
  text += crlf;
  text += project::kExampleWindow;
  text += crlf;
  text += "[CONFIG]";
  text += crlf;
  text += "BrowseButtons()";
  text += crlf;
  return text;
}

}  // namespace scrivet::cli
