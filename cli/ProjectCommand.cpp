#include "cli/ProjectCommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/ClaimedOutputs.h"
#include "cli/HtmlSite.h"
#include "cli/OutputNames.h"
#include "cli/ProjectManifest.h"
#include "cli/ReplacedFolder.h"
#include "cli/UnitGenerator.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/ParallelFor.h"
#include "platform/Text.h"
#include "project/Contents.h"

namespace scrivet::cli {

namespace {

namespace fs = std::filesystem;

// The bitmaps of the template folder (*.bmp, letter case ignored), by name.
std::vector<std::string> BitmapNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::NativePath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) &&
        platform::LowerCase(it->path().extension().string()) == ".bmp") {
      names.push_back(it->path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes the documents into the staging folder on several threads (the largest first, so no
// thread is left with a large one at the end). A failure is thrown as the first of them in
// input order would have been, with current naming its file.
void WriteInParallel(std::vector<project::LinkedDocument>& documents, ReplacedFolder& folder,
                     std::string& current) {
  std::vector<std::exception_ptr> failures(documents.size());
  const std::vector<size_t> largest_first = project::LargestFirst(documents);
  platform::ParallelFor(documents.size(), [&](size_t i) {
    const size_t d = largest_first[i];
    project::LinkedDocument& doc = documents[d];
    try {
      const std::vector<std::string_view> pieces = doc.Pieces();
      folder.Write(doc.file_name, pieces);
    } catch (...) {
      failures[d] = std::current_exception();
    }
    // Written, the document is done with: freed here, on all cores.
    doc.generated = {};
    doc.edits = {};
    doc.topics = {};
  });
  for (size_t d = 0; d < documents.size(); ++d) {
    current = JoinPath(folder.Target(), documents[d].file_name);
    if (failures[d]) std::rethrow_exception(failures[d]);
  }
}

// A project run holds every document with its topics until its end, built and freed on many
// threads. The allocator's default (heaps grown and trimmed 128 KB at a time) then spends the
// run in system calls that wait on one another for the process's memory map; grown and kept in
// large steps, the memory is asked for a few times only. Untouched pages cost no memory.
void GrowHeapsInLargeSteps() {
#if defined(__GLIBC__)
  constexpr int kStep = 32 << 20;
  mallopt(M_TOP_PAD, kStep);
  mallopt(M_TRIM_THRESHOLD, 8 * kStep);
#endif
}

}  // namespace

ProjectRun::ProjectRun(std::string name, std::string folder, bool sync)
    : name_(std::move(name)), folder_(std::move(folder)), sync_(sync), linker_(name_) {
  GrowHeapsInLargeSteps();
}

std::string ProjectRun::ContentsPath() const {
  return JoinPath(folder_, BareFileName(name_) + ".rtf");
}

void ProjectRun::Add(const std::string& unit_path, UnitResult& result, ClaimedOutputs& claimed) {
  // A project file lists its documents one per line, so a name must not start with a blank
  // (a source without a unit line is named after a single blank).
  const std::string file_name = DocumentFileName(platform::Trim(result.unit_name));
  const std::string path = JoinPath(folder_, file_name);
  if (const std::optional<std::string> earlier = claimed.Claim(path, unit_path)) {
    // A help file holds one unit of a name: the first in input order (sorted path order within
    // a folder) is taken, whatever order the folders were listed in.
    result.messages.push_back(*earlier == kContentsClaim
                                  ? CollisionMessage(path, *earlier)
                                  : "The unit \"" + platform::Trim(result.unit_name) +
                                        "\" is also the unit of \"" + *earlier +
                                        "\", which the project takes; this file is left out.");
    return;
  }
  if (template_folder_.empty()) template_folder_ = result.template_folder;
  project::UnitDocument unit;
  unit.unit_name = result.unit_name;
  unit.file_name = file_name;
  unit.source = unit_path;
  unit.bytes = std::move(result.document);
  unit.outline = std::move(result.outline);
  unit.scan = std::move(result.scan);
  // Its ids are claimed now, while the later units are still being generated.
  linker_.Add(std::move(unit));
}

bool ProjectRun::Write(Console& console) {
  using namespace scrivet::project;
  Project project = linker_.Finish();
  stats_ = project.stats;
  const bool site_written =
      site_folder_.empty() ||
      WriteHtmlSite(project, template_folder_, site_folder_, site_jobs_, sync_, console);
  // The units count as written only with all of their files: a failed site writes no project.
  if (folder_.empty() || !site_written) return site_written;
  const std::string base = BareFileName(name_);
  project.contents_document.file_name = base + ".rtf";
  std::string current;
  std::optional<ReplacedFolder> replaced;
  try {
    // The project is replaced whole: its files are written beside the old ones and take their
    // place together, so a reader never finds new documents beside an old project file.
    replaced.emplace(folder_);
    std::set<std::string> names;
    auto stage = [&](const std::string& file, std::string_view bytes) {
      current = JoinPath(folder_, file);
      replaced->Write(file, std::span<const std::string_view>(&bytes, 1));
      names.insert(file);
    };
    stage(project.contents_document.file_name, project.contents_document.generated);
    // The texts of the contents and project files are made while the documents are written;
    // then the contents tree is done with.
    std::string contents_text;
    std::string project_text;
    std::jthread texts([&] {
      contents_text = ContentsFileText(project);
      project_text = ProjectFileText(project);
      project.contents = {};
    });
    for (const project::LinkedDocument& doc : project.documents) names.insert(doc.file_name);
    WriteInParallel(project.documents, *replaced, current);
    if (!template_folder_.empty()) {
      for (const std::string& bitmap : BitmapNames(template_folder_)) {
        current = JoinPath(template_folder_, bitmap);
        const std::string bytes = platform::Files().ReadFile(current);
        stage(bitmap, bytes);
      }
    }
    texts.join();
    stage(base + ".cnt", contents_text);
    stage(base + ".hpj", project_text);
    // What the project wrote, for the next run; what it wrote before and no longer writes goes
    // with the old folder.
    const std::string manifest = ManifestName(base);
    std::set<std::string> owned = ReadManifest(JoinPath(folder_, manifest));
    stage(manifest, ManifestText(names));
    owned.insert(names.begin(), names.end());
    current.clear();
    replaced->Switch(owned, sync_);
  } catch (...) {
    console.Error(current.empty() ? folder_ : current, 0,
                  UnexpectedFailure(std::current_exception()));
    return false;
  }
  return true;
}

void ProjectRun::AlsoWriteSite(std::string folder, unsigned jobs) {
  site_folder_ = std::move(folder);
  site_jobs_ = jobs;
}

std::string ProjectRun::SummaryLine() const {
  const auto n = [](size_t v) { return std::to_string(v); };
  return "project " + name_ + ": " + n(stats_.topics) + " topics; " + n(stats_.jumps) +
         " jumps: " + n(stats_.within_document) + " within a document, " +
         n(stats_.across_documents) + " across documents, " + n(stats_.inherited) +
         " to inherited members, " + n(stats_.made_plain) + " made plain text; " +
         n(stats_.ids_made_unique) + " ids made unique; " + n(stats_.alinks) +
         " ALinks: " + n(stats_.alinks_made_plain) + " made plain text, " +
         n(stats_.a_keywords_made_unique) + " A keywords made unique; " + n(stats_.lists_left_out) +
         " empty lists left out";
}

}  // namespace scrivet::cli
