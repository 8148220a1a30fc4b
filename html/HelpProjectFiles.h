#pragma once
// The HTML Help project of the site: NAME.hhp (options, the main window and every file of the
// site), NAME.hhc (the contents tree) and NAME.hhk (the keyword index), so that the HTML Help
// compiler run in the site's folder builds NAME.chm. The viewers read the contents and the
// index in the project's code page and some drop every entity, so titles and keywords are
// written in Windows-1252 (the code page of the project's language), character references only
// for what it does not hold; the index is kept as text (no binary index), as written.

#include <string>
#include <vector>

#include "html/Keywords.h"
#include "html/SiteInput.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

// files: every file of the site, relative to its folder with "/".
std::string HelpProject(const std::string& name, const std::vector<std::string>& files);
std::string HelpContents(const SiteInput& input, const TopicIndex& index);
std::string HelpIndex(const TopicIndex& index, const std::vector<Keyword>& keywords);

}  // namespace scrivet::html
