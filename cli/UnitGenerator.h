#pragma once
// One worker's generation of units: its own settings component, loaded from the run's settings
// file with the run's option overrides, and its own generator, reused for every unit it is
// given. The result of a unit is either its document staged in temporary files beside its
// targets (or kept in memory for --stdout) or the errors that say why it failed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  std::optional<std::string> output_folder;  // -o, absolute
  std::string output_setting;                // [Output] directory
  bool hpj = false;
  bool sync = true;            // the documents are to be flushed to the disk
  bool keep_document = false;  // --stdout: keep the bytes instead of staging a file
  bool outline = false;        // --project: report the topics beside the kept document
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
  bool skipped = false;  // no unit line in a file found in a folder: nothing staged

  bool Generated() const { return messages.empty(); }
};

// Loads the settings file into a fresh settings component with the run's overrides. Throws
// platform::Error naming the file when it is missing or cannot be read.
std::unique_ptr<components::TqvINI_File> LoadSettings(const RunSettings& run);

class UnitGenerator {
 public:
  explicit UnitGenerator(const RunSettings& run);
  ~UnitGenerator();
  UnitGenerator(const UnitGenerator&) = delete;
  UnitGenerator& operator=(const UnitGenerator&) = delete;

  // Never throws: every failure becomes a message of the result. With skip_non_units, a file
  // without a unit line (a program or an include file) is skipped instead of written.
  UnitResult Generate(const std::string& unit_path, bool skip_non_units = false);

 private:
  // Stages the document (Header followed by Body) as the result's document file, or keeps it in
  // the result for --stdout.
  void Stage(const std::string& unit_path, UnitResult& result, const std::string& header,
             generator::DocumentText& body);

  const RunSettings& run_;
  std::optional<UnitError> setup_error_;  // the settings could not be loaded on this worker
  std::unique_ptr<components::TqvINI_File> settings_;
  std::unique_ptr<generator::THelp_Parser> parser_;
};

}  // namespace scrivet::cli
