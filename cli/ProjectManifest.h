#pragma once
// The list of files a help project wrote into its folder (NAME.manifest beside NAME.hpj), so
// that the next run of the same project removes what it wrote before and no longer writes,
// and nothing else: the project owns the files it wrote, never the others in its folder.

#include <set>
#include <string>

namespace scrivet::cli {

// The manifest's file name for a project's bare file name ("Lib" gives "Lib.manifest").
std::string ManifestName(const std::string& base);

// CR LF lines: a first line that marks the file as a manifest, then the names, sorted.
std::string ManifestText(const std::set<std::string>& names);

// The names of the manifest at path; none when it is missing, unreadable or not a manifest.
// Only names the project can have written are taken (a plain file name, no folder, of a
// document, a bitmap, a contents or a project file), so an edited manifest cannot make a run
// remove anything else.
std::set<std::string> ReadManifest(const std::string& path);

}  // namespace scrivet::cli
