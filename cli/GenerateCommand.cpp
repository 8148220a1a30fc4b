#include "cli/GenerateCommand.h"

#include <algorithm>
#include <map>
#include <optional>

#include "cli/ClaimedOutputs.h"
#include "cli/CommitBatch.h"
#include "cli/Console.h"
#include "cli/InputFiles.h"
#include "cli/OutputNames.h"
#include "cli/ProjectCommand.h"
#include "cli/ScrivetGen.h"
#include "cli/UnitGenerator.h"
#include "cli/UnitPipeline.h"
#include "components/qvINI_File.h"
#include "platform/Errors.h"
#include "platform/Interrupts.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace {

// The settings every worker loads: read once here, so a missing or unreadable file is one
// error before any unit is tried.
std::optional<RunSettings> PrepareRun(const Options& options, Console& console) {
  RunSettings run;
  run.ini_path =
      options.ini ? AbsolutePath(*options.ini) : platform::paths::ProgramFolder() + "HelpParse.ini";
  run.examples = options.examples;
  run.mark_abstract = options.mark_abstract;
  run.comments = options.comments;
  run.hpj = options.hpj;
  const bool project = options.project || options.html;
  run.sync = !options.no_sync;
  run.keep_document = options.to_stdout || project;
  run.outline = project;
  if (options.output) run.output_folder = AbsolutePath(*options.output);
  try {
    run.output_setting = LoadSettings(run)->ReadString("Output", "directory");
  } catch (const platform::Error& e) {
    console.Error(run.ini_path, 0, e.Message());
    return std::nullopt;
  }
  return run;
}

unsigned WorkerCount(const Options& options, size_t units) {
  return static_cast<unsigned>(std::min<size_t>(Jobs(options), std::max<size_t>(units, 1)));
}

// Staged documents per worker: enough to keep the workers busy while the main thread commits
// a group, few enough that an interrupted run has little to clean up.
constexpr size_t kStagedPerWorker = 4;
// Documents committed together: one flush of the disk costs a few milliseconds whatever it
// carries, so a group of this size keeps the flushes under a tenth of a run.
constexpr size_t kSmallestGroup = 32;

}  // namespace

int RunGenerate(const Options& options, std::ostream& out, std::ostream& err,
                bool err_is_terminal) {
  const std::vector<InputFile> inputs = ExpandInputs(options.inputs, {".pas", ".pp"});
  if (options.to_stdout && inputs.size() != 1) {
    err << "scrivet-gen: --stdout needs exactly one unit, the arguments give " << inputs.size()
        << "\nTry \"scrivet-gen --help\" for more.\n";
    return kExitUsage;
  }
  Console console(err, err_is_terminal && !options.quiet && inputs.size() > 1);
  const std::optional<RunSettings> run = PrepareRun(options, console);
  if (!run) return kExitUsage;
  // Before any worker starts: an interrupt then removes what the run has staged.
  platform::RemoveTemporaryFilesOnInterrupt();

  const unsigned worker_count = WorkerCount(options, inputs.size());
  const size_t group = std::max(kSmallestGroup, kStagedPerWorker * worker_count);
  ClaimedOutputs claimed;
  UnitPipeline units(inputs, *run, worker_count, group, options.to_stdout, claimed);

  size_t written = 0, failed = 0, skipped = 0, done = 0;
  size_t in_project = 0;  // units held for the project: written or failed with it
  const auto report = [&](const std::string& path, UnitResult& result, bool for_project = false) {
    if (result.skipped) {
      ++skipped;
      if (!options.quiet) {
        console.Report(path, "note: no \"unit\" line (a program or an include file); skipped.");
      }
    } else if (result.Generated()) {
      ++(for_project ? in_project : written);
      for (const std::string& warning : result.warnings) console.Report(path, warning);
    } else {
      ++failed;
      for (const UnitError& e : result.messages) {
        console.Error(e.file.empty() ? path : e.file, e.line, e.message);
      }
    }
    console.Progress(++done, inputs.size(), path);
  };

  std::optional<ProjectRun> project;
  if (options.project || options.html) {
    project.emplace(options.project.value_or("help"), run->output_folder.value_or(""),
                    !options.no_sync);
    if (run->output_folder) {
      claimed.Claim(project->ContentsPath(), kContentsClaim);
    }
    if (options.html) {
      project->AlsoWriteSite(AbsolutePath(*options.html), Jobs(options));
    }
  }
  CommitBatch batch(!options.no_sync, group, claimed, report);
  for (size_t i = 0; i < inputs.size(); ++i) {
    UnitResult result = units.Take(i);
    if (result.Generated() && !result.skipped && options.to_stdout) {
      out.write(result.document.data(), static_cast<std::streamsize>(result.document.size()));
      out.flush();
      if (!out) result.messages.emplace_back("Cannot write the document to standard output.");
      report(inputs[i].path, result);
      continue;
    }
    if (result.Generated() && !result.skipped && project) {
      // Linked and written with the project at the end; held in memory until then.
      project->Add(inputs[i].path, result, claimed);
      report(inputs[i].path, result, true);
      continue;
    }
    batch.Add(inputs[i].path, std::move(result));
  }
  batch.Finish();

  bool project_failed = false;
  if (project) {
    // The project's units are written with it, or not at all.
    project_failed = !project->Write(console);
    (project_failed ? failed : written) += in_project;
  }
  if (!options.quiet) {
    std::string counts =
        std::to_string(written) + " written, " + std::to_string(failed) + " failed";
    if (skipped > 0) counts += ", " + std::to_string(skipped) + " skipped";
    console.Summary(inputs.size(), "unit", counts);
    if (project) console.Line(project->SummaryLine());
  } else {
    console.EndProgress();
  }
  return failed == 0 && !project_failed ? kExitOk : kExitFailed;
}

}  // namespace scrivet::cli
