#pragma once
// The help project file written with --hpj: what the Windows Help compiler needs to turn one
// generated document into a help file.

#include <string>

namespace scrivet::cli {

// CR LF lines: [OPTIONS] with TITLE ("<unit> Help") and BMROOT (the folder of the bitmaps),
// [FILES] with the document, [WINDOWS] with the window "example" that the example links open,
// [CONFIG] with BrowseButtons(). No CONTENTS: the help file opens with the document's first
// topic.
std::string HelpProjectText(const std::string& unit_name, const std::string& bitmap_folder,
                            const std::string& document_file_name);

}  // namespace scrivet::cli
