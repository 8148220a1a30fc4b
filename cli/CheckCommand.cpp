#include "cli/CheckCommand.h"

#include "cli/Console.h"
#include "cli/InputFiles.h"
#include "cli/ScrivetGen.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "rtf/HelpCheck.h"

namespace scrivet::cli {

int RunCheck(const Options& options, std::ostream& err) {
  Console console(err, false);
  size_t with_errors = 0;
  size_t errors = 0;
  size_t warnings = 0;
  const std::vector<InputFile> inputs = ExpandInputs(options.inputs, {".rtf"});
  for (const InputFile& input : inputs) {
    if (!input.error.empty()) {
      console.Report(input.path, input.error);
      ++with_errors;
      continue;
    }
    std::string bytes;
    try {
      bytes = platform::Files().ReadFile(input.path);
    } catch (const platform::Error& e) {
      console.Report(input.path, e.Message());
      ++with_errors;
      continue;
    }
    const rtf::CheckResult result = rtf::CheckHelpSource(bytes);
    for (const rtf::Finding& finding : result.findings) {
      if (options.quiet && finding.severity != rtf::Severity::Error) continue;
      err << rtf::FormatFinding(input.path, finding) << '\n';
    }
    if (!options.quiet) err << rtf::CheckSummary(input.path, result) << '\n';
    if (result.HasErrors()) ++with_errors;
    errors += result.Errors();
    warnings += result.Warnings();
  }
  if (!options.quiet) {
    console.Summary(inputs.size(), "document",
                    std::to_string(inputs.size() - with_errors) + " sound, " +
                        std::to_string(with_errors) + " with errors; " + std::to_string(errors) +
                        " errors, " + std::to_string(warnings) + " warnings");
  }
  return with_errors == 0 ? kExitOk : kExitFailed;
}

}  // namespace scrivet::cli
