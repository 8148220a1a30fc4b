#pragma once
// Checks the documents of a help project as one help file: each document's structure as the
// single-document check does, context strings valid and unique across all files (a context
// string defined again is reported once, at the later definition), and every jump and popup
// resolved against the context strings of any file of the project.

#include <string>
#include <string_view>
#include <vector>

#include "rtf/HelpCheck.h"

namespace scrivet::project {

// The files of a project file's [FILES] section, in order, as written (a backslash read as
// the folder separator "/").
std::vector<std::string> ProjectFileList(std::string_view hpj_text);

struct CheckedDocument {
  std::string path;   // as given
  std::string bytes;  // the document, dropped once read
  rtf::CheckResult result;
};

// Checks documents (path and bytes filled in) as one project; fills in each result.
void CheckProjectDocuments(std::vector<CheckedDocument>& documents);

}  // namespace scrivet::project
