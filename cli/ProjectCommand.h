#pragma once
// scrivet-gen --project NAME -o DIR: the generated documents of the run are held, linked as
// one help project and written into DIR with the project's own files (NAME.hpj, the contents
// document NAME.rtf, NAME.cnt) and the template folder's bitmaps. Every file is written whole
// or not at all, and the documents only after all of them were linked.

#include <map>
#include <string>
#include <vector>

#include "cli/ClaimedOutputs.h"
#include "cli/Console.h"
#include "cli/UnitGenerator.h"
#include "project/Linker.h"

namespace scrivet::cli {

// Who claims the contents document of a project among the run's outputs.
inline constexpr const char* kContentsClaim = "--project";

class ProjectRun {
 public:
  // With sync the project's files and the site's pages reach the disk before they take their
  // names (see --no-sync).
  ProjectRun(std::string name, std::string folder, bool sync = true);

  // Also writes the project as an HTML site into folder (--html), on up to `jobs` threads. An
  // empty folder of the project itself writes the site alone.
  void AlsoWriteSite(std::string folder, unsigned jobs);

  // DIR/NAME.rtf, claimed before any unit so no unit's document can take its place.
  std::string ContentsPath() const;

  // Takes a generated unit into the project; an output file claimed by an earlier unit
  // (letter case ignored) is a message of the result instead.
  void Add(const std::string& unit_path, UnitResult& result, ClaimedOutputs& claimed);

  // Links the units taken and writes every file; false after reporting a file that could not
  // be written.
  bool Write(Console& console);

  // "project NAME: T topics; J jumps: ...; U ids made unique; A ALinks: ...; L empty lists left
  // out".
  std::string SummaryLine() const;

 private:
  std::string name_;
  std::string folder_;
  bool sync_;
  std::string template_folder_;
  std::string site_folder_;
  unsigned site_jobs_ = 1;
  project::ProjectLinker linker_;
  project::LinkStats stats_;
};

}  // namespace scrivet::cli
