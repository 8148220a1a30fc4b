#pragma once
// scrivet-gen --html SITE: the site of a linked help project written into a folder, every file
// whole or not at all.

#include <string>

#include "cli/Console.h"
#include "project/Project.h"

namespace scrivet::cli {

// The site of the linked project: the contents document first, then the documents in input
// order, bitmaps from the template folder. False after reporting what could not be written.
bool WriteHtmlSite(const project::Project& project, const std::string& template_folder,
                   const std::string& folder, unsigned jobs, bool sync, Console& console);

}  // namespace scrivet::cli
