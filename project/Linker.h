#pragma once
// Links the documents of one run into one help project (see project/Project.h): context
// strings made valid and unique across the project, jumps sent to their definition (in their
// own document first), "** Name" entries sent to the nearest ancestor's property topic,
// dangling jumps made plain text. Only context strings, hotspot targets and the hidden group
// and hotspot words of a hotspot made plain are rewritten; every other byte is copied.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/Help_Outline.h"
#include "project/Project.h"

namespace scrivet::project {

struct UnitScan;  // what linking reads from a document; made by PrepareForLinking

struct UnitDocument {
  std::string unit_name;           // as the unit line writes it
  std::string file_name;           // the document's file name in the project folder
  std::string source;              // the unit file
  std::string bytes;               // the generated document
  generator::HelpOutline outline;  // what the generator reported beside it
  std::shared_ptr<UnitScan> scan;  // set by PrepareForLinking
};

// Reads the document for linking ahead of time on the calling thread (a worker of the run,
// right after generating it): its topics, and what its outline says of them. A unit added to
// ProjectLinker without this is read there.
std::shared_ptr<UnitScan> ReadForLinking(std::string_view document,
                                         const generator::HelpOutline& outline);
void PrepareForLinking(UnitDocument& unit);
std::shared_ptr<UnitScan> ScanForLinking(std::string_view document);

// Links the documents of a run as they come: each document's ids are claimed when it is added
// (in input order, from the documents added before it only), the jumps resolved once the last
// one is in. Never throws on odd documents: what cannot be placed is copied as it stands.
class ProjectLinker {
 public:
  explicit ProjectLinker(const std::string& name);
  ~ProjectLinker();
  ProjectLinker(const ProjectLinker&) = delete;
  ProjectLinker& operator=(const ProjectLinker&) = delete;

  void Add(UnitDocument unit);
  // The project of the units added; the linker is spent.
  Project Finish();

 private:
  class State;
  std::unique_ptr<State> state_;
};

// units in input order, read for linking on several threads where not prepared.
Project LinkProject(const std::string& name, std::vector<UnitDocument> units);

}  // namespace scrivet::project
