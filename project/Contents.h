#pragma once
// The project's own files: the contents document (one topic that jumps to each unit), the
// contents tree of the .cnt file and the .hpj project file, all in the shapes the help
// compiler reads (CR LF line ends, Windows-1252).

#include <string>
#include <string_view>
#include <vector>

#include "generator/Help_Outline.h"
#include "project/HelpProjectText.h"
#include "project/Project.h"

namespace scrivet::project {

// One line of a document's part of the contents tree: a book titled by the topic, or a line
// that opens it.
struct ContentsLine {
  int level = 1;
  size_t topic = 0;
  bool book = false;
};

// A document's lines of the contents tree, from its outline: part_topic gives the first topic
// of each outline part (or size_t(-1)), has_ids whether each topic has a context string.
std::vector<ContentsLine> PlanContents(const generator::HelpOutline& outline,
                                       const std::vector<size_t>& part_topic,
                                       const std::vector<bool>& has_ids);

// Fills project.contents (the .cnt tree) and project.contents_document from the linked
// documents and their planned lines (one plan per document).
void BuildContents(Project& project, const std::vector<std::vector<ContentsLine>>& plans);

// NAME.cnt: ":Base NAME.hlp>main", ":Title NAME", then the tree.
std::string ContentsFileText(const Project& project);

// NAME.hpj: [OPTIONS], [FILES] (the contents document first), [WINDOWS], [CONFIG].
std::string ProjectFileText(const Project& project);

// The files of a project file's [FILES] section, in order, as written (a backslash read as
// the folder separator "/").
std::vector<std::string> ProjectFileList(std::string_view hpj_text);

}  // namespace scrivet::project
