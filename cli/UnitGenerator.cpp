/*
 * Turns one unit's source bytes into a help document and stages it beside its target. A generator
 * loads its settings once and keeps one parser, which it reuses for each unit it is given. The
 * bytes pass from reading through the parser into a header and a body, which are then kept in the
 * result, staged at once or left pending for another thread. Failures along this path end as
 * messages in the unit's result, so one bad unit does not stop the others.
 */
#include "cli/UnitGenerator.h"

#include <filesystem>
#include <new>

#include "cli/HelpProject.h"
#include "cli/OutputNames.h"
#include "components/qvINI_File.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Text.h"

namespace scrivet::cli {

std::unique_ptr<components::TqvINI_File> LoadSettings(const RunSettings& run) {
  std::error_code ec;
  const std::filesystem::path ini_path = platform::NativePath(run.ini_path);
  // The error_code overloads return false instead of throwing std::filesystem::filesystem_error,
  // which the constructor's handler for platform::Error would not catch.
  if (!std::filesystem::exists(ini_path, ec)) {
    throw platform::FileOpenError("The settings file does not exist.");
  }
  if (std::filesystem::is_directory(ini_path, ec)) {
    throw platform::FileOpenError("The settings file is a folder, not a file.");
  }
  auto ini = std::make_unique<components::TqvINI_File>(nullptr);
  ini->SetAutoOpenDialog(false);
  ini->SetOpenOnLoad(false);
  ini->SetBackupOnSave(false);
  ini->SetFilename(run.ini_path);
  try {
    ini->LoadFile();
  } catch (const platform::Error& e) {
    throw platform::FileOpenError("The settings file cannot be read. " + e.Message());
  }
  // The menu toggles of the window write the same values.
  if (run.examples) ini->WriteString("options", "Examples", *run.examples ? "Yes" : "No");
  if (run.mark_abstract) {
    ini->WriteString("options", "Mark_Abstract", *run.mark_abstract ? "Yes" : "No");
  }
  if (run.comments) ini->WriteString("options", "Comments", *run.comments ? "Yes" : "No");
  return ini;
}

UnitSource ReadUnit(const std::string& unit_path) {
  UnitSource source;
  try {
    // Inside the try, so that a path that cannot be resolved also becomes this unit's error.
    const std::string path = AbsolutePath(unit_path);
    // Refused before it is read: the largest real units are about a megabyte, and a huge file
    // (a sparse one, a disk image named *.pas) would take the memory of the whole run.
    if (const auto stamp = platform::Files().Stamp(path); stamp && stamp->size > kMaxUnitBytes) {
      // The limit is 256 << 20 = 268435456 bytes, and shifting it back by 20 prints 256. A file of
      // exactly that size is still read.
      source.error = "The file holds " + std::to_string(stamp->size) + " bytes, more than the " +
                     std::to_string(kMaxUnitBytes >> 20) + " MB a unit may have; it is not read.";
      return source;
    }
    source.bytes = platform::Files().ReadFile(path);
  } catch (...) {
    source.error = UnexpectedFailure(std::current_exception());
  }
  return source;
}

// Rethrows the exception to choose the text by its type. The pointer must not be null, and
// std::bad_alloc has to be caught before its base std::exception or its own message would never be
// used.
std::string UnexpectedFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const platform::Error& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return "Not enough memory (std::bad_alloc).";
  } catch (const std::exception& e) {
    return std::string("Unexpected failure: ") + e.what();
  } catch (...) {
    return "Unexpected failure of an unknown kind.";
  }
}

// Does nothing without a pending document, so the pipeline can call it for every result it takes,
// including failed, skipped and already staged ones.
void StageDocument(const RunSettings& run, UnitResult& result, const ClaimedOutputs& claimed) {
  if (!result.pending) return;
  // Moving from an optional leaves it engaged, hence the reset: whichever way this ends, a second
  // call finds nothing to stage, and the document's memory is freed on return.
  PendingDocument document = std::move(*result.pending);
  result.pending.reset();
  if (const std::optional<std::string> earlier = claimed.Holder(result.document_path)) {
    result.messages.push_back(CollisionMessage(result.document_path, *earlier));
    return;
  }
  try {
    CreateOutputFolder(document.folder);
    std::vector<std::string_view> pieces = document.body.Chunks();
    // The pieces are views into the local document, which has to stay alive until the staged file
    // is written.
    pieces.insert(pieces.begin(), document.header);
    result.document_file.emplace(result.document_path, std::span<const std::string_view>(pieces),
                                 run.sync);
    if (run.hpj) {
      result.project_file.emplace(JoinPath(document.folder, ProjectFileName(result.unit_name)),
                                  document.project, run.sync);
    }
  } catch (...) {
    // The document may already be staged when its help project fails. Both are dropped, so the
    // unit never leaves one without the other.
    result.document_file.reset();
    result.project_file.reset();
    result.messages.push_back(UnexpectedFailure(std::current_exception()));
  }
}

// Keeps references to both arguments, so they must outlive the generator. When the settings fail
// to load, the parser stays null and the stored error is reported for each unit.
UnitGenerator::UnitGenerator(const RunSettings& run, const ClaimedOutputs& claimed)
    : run_(run), claimed_(claimed) {
  try {
    settings_ = LoadSettings(run);
  } catch (const platform::Error& e) {
    setup_error_.emplace(e.Message(), run.ini_path);
    return;
  }
  parser_ = std::make_unique<generator::THelp_Parser>(nullptr);
  // The parser holds a plain pointer to the settings. They are declared before it in the class and
  // so destroyed after it.
  parser_->ini_Parmeters = settings_.get();
  // A relative template folder is taken from the settings file's folder, so a settings file
  // and its templates can be moved together.
  parser_->SetBaseFolder(FolderOf(run.ini_path));
  parser_->LinkedInProject = run.outline;
}

// Defined here because the header only forward-declares the settings and parser types, and
// unique_ptr needs them complete to delete them.
UnitGenerator::~UnitGenerator() = default;

UnitResult UnitGenerator::Generate(const std::string& unit_path, bool skip_non_units) {
  if (setup_error_) return Generate(unit_path, UnitSource{}, skip_non_units);
  return Generate(unit_path, ReadUnit(unit_path), skip_non_units);
}

UnitResult UnitGenerator::Generate(const std::string& unit_path, UnitSource source,
                                   bool skip_non_units) {
  UnitResult result;
  // Must come before any use of the parser, which is null in this case.
  if (setup_error_) {
    result.messages.push_back(*setup_error_);
    return result;
  }
  if (source.error) {
    result.messages.emplace_back(std::move(*source.error));
    return result;
  }
  // The document in two pieces, written one after the other: joining them would hold it twice.
  std::string header;
  generator::DocumentText body;
  try {
    // Taken into a local of this block, so the source is freed before the document is joined or
    // staged.
    const std::string bytes = std::move(source.bytes);
    // The position counts from zero: a NUL after two characters is reported at byte 2.
    if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
      result.warnings.push_back("warning: the file holds a NUL byte at byte " +
                                std::to_string(nul) + "; nothing after it was read.");
    }
    // Points into this call's result, so it is set anew for each unit.
    parser_->Outline = run_.outline ? &result.outline : nullptr;
    parser_->LinkProjectTypes = run_.outline;
    parser_->GenerateFromSource(bytes, header, body);
  } catch (const generator::GenerationError& e) {
    result.messages.emplace_back(e.Brief(), e.File(), e.Line());
    return result;
  } catch (const std::exception& e) {
    result.messages.emplace_back(e.what());
    return result;
  }
  result.unit_name = parser_->UnitName;
  result.template_folder = parser_->TemplateFolder();
  // A skipped unit has no messages and so still counts as generated; callers tell it apart by the
  // flag.
  if (skip_non_units && platform::Trim(result.unit_name).empty()) {
    result.skipped = true;
    result.warnings.clear();
    return result;
  }
  if (platform::Trim(result.unit_name).empty()) {
    result.warnings.push_back(
        "warning: no \"unit\" line names the unit, so its document is "
        "named \"" +
        DocumentFileName(result.unit_name) + "\".");
  }
  if (run_.outline) {
    // Linking reads the whole document: here, on the worker, while the other units are still
    // being generated.
    result.document = body.Join(header);
    result.scan = project::ReadForLinking(result.document, result.outline);
    result.outline = {};  // all that linking needs of it is in the scan: freed here
  }
  Stage(unit_path, result, header, body);
  return result;
}

void UnitGenerator::Stage(const std::string& unit_path, UnitResult& result, std::string& header,
                          generator::DocumentText& body) {
  const std::string folder =
      run_.output_folder ? *run_.output_folder
                         : OutputFolderFor(run_.output_setting, FolderOf(AbsolutePath(unit_path)));
  result.document_path = JoinPath(folder, DocumentFileName(result.unit_name));
  if (run_.keep_document) {
    // With an outline the caller has already joined the document for linking.
    if (!run_.outline) result.document = body.Join(header);
    return;
  }
  PendingDocument& pending = result.pending.emplace();
  pending.header = std::move(header);
  pending.body = std::move(body);
  pending.folder = folder;
  if (run_.hpj) {
    pending.project = HelpProjectText(result.unit_name, parser_->TemplateFolder(),
                                      DocumentFileName(result.unit_name));
  }
  // When deferred, the output name is checked against the claimed ones only once the other thread
  // stages the document.
  if (!run_.defer_staging) StageDocument(run_, result, claimed_);
}

}  // namespace scrivet::cli
