#include "cli/GenerateCommand.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/Console.h"
#include "cli/InputFiles.h"
#include "cli/OutputNames.h"
#include "cli/ProjectCommand.h"
#include "cli/ScrivetGen.h"
#include "cli/UnitGenerator.h"
#include "components/qvINI_File.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace {

// Results of the workers, handed to the main thread in input order whichever worker finishes
// first.
class ResultQueue {
 public:
  explicit ResultQueue(size_t count) : results_(count) {}

  void Put(size_t index, UnitResult result) {
    {
      std::lock_guard lock(mutex_);
      results_[index] = std::move(result);
    }
    ready_.notify_all();
  }

  UnitResult Take(size_t index) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return results_[index].has_value(); });
    UnitResult result = std::move(*results_[index]);
    results_[index].reset();
    return result;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::optional<UnitResult>> results_;
};

// The settings every worker loads: read once here, so a missing or unreadable file is one
// error before any unit is tried.
std::optional<RunSettings> PrepareRun(const Options& options, Console& console) {
  RunSettings run;
  run.ini_path =
      options.ini ? AbsolutePath(*options.ini) : platform::paths::ProgramFolder() + "HelpParse.ini";
  run.examples = options.examples;
  run.mark_abstract = options.mark_abstract;
  run.hpj = options.hpj;
  const bool project = options.project || options.html;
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
  unsigned n = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<unsigned>(std::min<size_t>(n, std::max<size_t>(units, 1)));
}

// One unit on the calling thread, with that thread's generator (made on first use).
UnitResult GenerateOne(const InputFile& input, const RunSettings& run,
                       std::optional<UnitGenerator>& generator) {
  if (!input.error.empty()) {
    UnitResult result;
    result.messages.push_back(input.error);
    return result;
  }
  if (!generator) generator.emplace(run);
  return generator->Generate(input.path);
}

// Writes a generated unit unless an earlier unit of the run claimed its output path (letter
// case ignored, since such names collide on case-insensitive file systems). The project file
// goes first: a document is never left behind by a unit that failed.
void Commit(const std::string& path, UnitResult& result,
            std::map<std::string, std::string>& claimed) {
  const std::string key = platform::LowerCase(result.document_path);
  if (const auto earlier = claimed.find(key); earlier != claimed.end()) {
    result.messages.push_back("The output file \"" + result.document_path +
                              "\" is also the output of \"" + earlier->second +
                              "\", an earlier unit of this run.");
    return;
  }
  claimed.emplace(key, path);
  try {
    if (result.project_file) result.project_file->Commit();
    if (result.document_file) result.document_file->Commit();
  } catch (const platform::Error& e) {
    result.messages.push_back(e.Message());
  }
}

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

  // With one worker the units are generated on this thread, as they are needed.
  const unsigned worker_count = WorkerCount(options, inputs.size());
  std::optional<UnitGenerator> own_generator;
  ResultQueue queue(inputs.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  if (worker_count > 1) {
    for (unsigned w = 0; w < worker_count; ++w) {
      workers.emplace_back([&] {
        std::optional<UnitGenerator> generator;  // made on first use, on this thread
        for (size_t i; (i = next.fetch_add(1)) < inputs.size();) {
          queue.Put(i, GenerateOne(inputs[i], *run, generator));
        }
      });
    }
  }
  auto take = [&](size_t i) {
    return worker_count > 1 ? queue.Take(i) : GenerateOne(inputs[i], *run, own_generator);
  };

  std::map<std::string, std::string> claimed;
  std::optional<ProjectRun> project;
  if (options.project || options.html) {
    project.emplace(options.project.value_or("help"), run->output_folder.value_or(""));
    if (run->output_folder) {
      claimed.emplace(platform::LowerCase(project->ContentsPath()), "--project");
    }
    if (options.html) {
      project->AlsoWriteSite(
          AbsolutePath(*options.html),
          options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency())));
    }
  }
  size_t written = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    UnitResult result = take(i);
    if (result.Generated() && options.to_stdout) {
      out.write(result.document.data(), static_cast<std::streamsize>(result.document.size()));
      out.flush();
      if (!out) result.messages.emplace_back("Cannot write the document to standard output.");
    } else if (result.Generated() && project) {
      project->Add(inputs[i].path, result, claimed);
    } else if (result.Generated()) {
      Commit(inputs[i].path, result, claimed);
    }
    if (result.Generated()) {
      ++written;
      for (const std::string& warning : result.warnings) console.Report(inputs[i].path, warning);
    } else {
      for (const UnitError& e : result.messages) {
        console.Error(e.file.empty() ? inputs[i].path : e.file, e.line, e.message);
      }
    }
    console.Progress(i + 1, inputs.size(), inputs[i].path);
  }
  for (std::thread& worker : workers) worker.join();

  bool project_failed = false;
  if (project) project_failed = !project->Write(console);
  const size_t failed = inputs.size() - written;
  if (!options.quiet) {
    console.Summary(inputs.size(), "unit",
                    std::to_string(written) + " written, " + std::to_string(failed) + " failed");
    if (project) console.Line(project->SummaryLine());
  } else {
    console.EndProgress();
  }
  return failed == 0 && !project_failed ? kExitOk : kExitFailed;
}

}  // namespace scrivet::cli
