/*
 * Turns one request into one result: a fresh settings component is loaded, the request's options
 * are laid over it, and a parser run on the unit's bytes fills in text and names. An error that
 * has a box caption keeps it and its own message; other exceptions get an empty caption and a
 * message led by the unit's path. Warnings go only with a document that has text.
 */
#include "app/UnitGeneration.h"

#include <exception>

#include "components/qvINI_File.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace scrivet::app {
namespace {

std::vector<std::string> SourceWarnings(const std::string& bytes) {
  std::vector<std::string> warnings;
  // Only the first NUL is reported, counted from 0: for "ab\0c" the message says byte 2.
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
    warnings.push_back("the file holds a NUL byte at byte " + std::to_string(nul) +
                       "; nothing after it was read.");
  }
  return warnings;
}

}  // namespace

GenerationResult GenerateUnit(const GenerationRequest& request) {
  GenerationResult result;
  result.unit_path = request.unit_path;
  result.source_size = request.bytes.size();
  result.keep_topic = request.keep_topic;
  // Clearing the text keeps a failure from ever carrying a document, and makes the warnings step
  // below skip itself.
  const auto fail = [&](std::string caption, std::string message) {
    result.text.clear();
    result.failure = GenerationFailure{std::move(caption), std::move(message)};
  };
  try {
    components::TqvINI_File settings(nullptr);
    settings.SetAutoOpenDialog(false);
    settings.SetOpenOnLoad(false);
    platform::StringLineReader lines(request.settings);
    settings.ReadIniLines(nullptr, lines);
    // Must follow ReadIniLines, so that the request's values are written over those just loaded.
    for (const auto& [key, value] : request.options) settings.WriteString("options", key, value);

    generator::THelp_Parser parser(nullptr);
    parser.ini_Parmeters = &settings;
    parser.SetBaseFolder(request.base_folder);
    try {
      result.text = parser.GenerateFromSource(request.bytes);
    } catch (const generator::GenerationError& e) {
      const char* caption = generator::BoxCaption(e);
      // Rethrown, the error passes to the outer handlers, so the unit name and template folder
      // stay unset; a captioned one carries on below and sets them.
      if (caption == nullptr) throw;
      fail(caption, e.Message());
    }
    result.unit_name = parser.UnitName;
    result.template_folder = parser.TemplateFolder();
    if (!result.text.empty()) {
      result.warnings = SourceWarnings(request.bytes);
      if (platform::Trim(parser.UnitName).empty()) {
        result.warnings.push_back("no \"unit\" line names the unit, so its document is named \"" +
                                  generator::DocumentFileName(parser.UnitName) + "\".");
      }
    }
  } catch (const platform::Error& e) {
    fail({}, request.unit_path + ":\n\n" + e.Message());
  } catch (const std::exception& e) {
    fail({}, request.unit_path + ":\n\n" + e.what());
  } catch (...) {
    fail({}, request.unit_path + ":\n\nThe generation failed for an unknown reason.");
  }
  return result;
}

}  // namespace scrivet::app
