#pragma once
// One worker's generation of units: its own settings component, loaded from the run's settings
// file with the run's option overrides, and its own generator, reused for every unit it is
// given. The result of a unit is either its document staged in temporary files beside its
// targets (or kept in memory for --stdout, or held for the thread that stages it) or the errors
// that say why it failed.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/ClaimedOutputs.h"
#include "cli/StagedFile.h"
#include "generator/Document_Text.h"
#include "generator/Help_Outline.h"
#include "project/Linker.h"

namespace scrivet::components {
class TqvINI_File;
}
namespace scrivet::generator {
class THelp_Parser;
}

namespace scrivet::cli {

struct RunSettings {
  std::string ini_path;  // absolute
  std::optional<bool> examples;
  std::optional<bool> mark_abstract;
  std::optional<bool> comments;
  std::optional<std::string> output_folder;  // -o, absolute
  std::string output_setting;                // [Output] directory
  bool hpj = false;
  bool sync = true;            // the documents are to be flushed to the disk
  bool keep_document = false;  // --stdout: keep the bytes instead of staging a file
  bool outline = false;        // --project: report the topics beside the kept document
  bool defer_staging = false;  // the document is held for StageDocument on another thread
};

// The bytes of a unit read ahead of its generation, or why they could not be read.
struct UnitSource {
  std::string bytes;
  std::optional<std::string> error;
};

// The largest unit read: a larger file fails unread.
inline constexpr std::uint64_t kMaxUnitBytes = std::uint64_t{256} << 20;

// Never throws.
UnitSource ReadUnit(const std::string& unit_path);

// The message for an exception that is not one of the program's own errors (memory exhausted,
// a fault of the program), so that it fails the one unit or file it came from, named.
std::string UnexpectedFailure(const std::exception_ptr& failure);

// A document made and not yet staged: the filled Header template, then the rest.
struct PendingDocument {
  std::string header;
  generator::DocumentText body;
  std::string folder;   // where it goes
  std::string project;  // the help project's text, with --hpj
};

// Why a unit failed: the message, the file it is about (empty: the unit itself) and the line of
// that file (0: none). Printed as "PATH:LINE: error: message".
struct UnitError {
  UnitError(std::string text, std::string about = {}, size_t at = 0)
      : message(std::move(text)), file(std::move(about)), line(at) {}
  std::string message;
  std::string file;
  size_t line;
};

struct UnitResult {
  std::vector<UnitError> messages;    // empty when the unit was generated
  std::vector<std::string> warnings;  // what a generated document may lack, for the user to see
  std::string unit_name;
  std::string document_path;                // the target of the document
  std::string document;                     // only with keep_document
  generator::HelpOutline outline;           // only with RunSettings::outline
  std::shared_ptr<project::UnitScan> scan;  // with outline: the document read for linking
  std::string template_folder;              // the folder the templates came from
  std::optional<StagedFile> document_file;
  std::optional<StagedFile> project_file;
  std::optional<PendingDocument> pending;  // only with RunSettings::defer_staging
  bool skipped = false;  // no unit line in a file found in a folder: nothing staged

  bool Generated() const { return messages.empty(); }
};

// Loads the settings file into a fresh settings component with the run's overrides. Throws
// platform::Error naming the file when it is missing or cannot be read.
std::unique_ptr<components::TqvINI_File> LoadSettings(const RunSettings& run);

// Stages the result's pending document (and its help project) in temporary files beside their
// targets, unless an earlier unit of the run took the document's name: that is the unit's
// failure, and nothing of it is written. Never throws.
void StageDocument(const RunSettings& run, UnitResult& result, const ClaimedOutputs& claimed);

class UnitGenerator {
 public:
  // claimed: the outputs taken so far, consulted before a document is staged.
  UnitGenerator(const RunSettings& run, const ClaimedOutputs& claimed);
  ~UnitGenerator();
  UnitGenerator(const UnitGenerator&) = delete;
  UnitGenerator& operator=(const UnitGenerator&) = delete;

  // Never throws: every failure becomes a message of the result. With skip_non_units, a file
  // without a unit line (a program or an include file) is skipped instead of written.
  UnitResult Generate(const std::string& unit_path, bool skip_non_units = false);
  // The same with the unit's bytes read already.
  UnitResult Generate(const std::string& unit_path, UnitSource source, bool skip_non_units);

 private:
  // Keeps the document (Header followed by Body) in the result for --stdout and --project,
  // holds it there for another thread, or stages it.
  void Stage(const std::string& unit_path, UnitResult& result, std::string& header,
             generator::DocumentText& body);

  const RunSettings& run_;
  const ClaimedOutputs& claimed_;
  std::optional<UnitError> setup_error_;  // the settings could not be loaded on this worker
  std::unique_ptr<components::TqvINI_File> settings_;
  std::unique_ptr<generator::THelp_Parser> parser_;
};

}  // namespace scrivet::cli
