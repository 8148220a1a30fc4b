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
// right after generating it); LinkProject reads every unit that was not prepared.
void PrepareForLinking(UnitDocument& unit);
std::shared_ptr<UnitScan> ScanForLinking(std::string_view document);

// units in input order. Never throws on odd documents: what cannot be placed is copied as it
// stands.
Project LinkProject(const std::string& name, std::vector<UnitDocument> units);

}  // namespace scrivet::project
