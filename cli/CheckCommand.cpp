#include "cli/CheckCommand.h"

#include <algorithm>

#include "cli/Console.h"
#include "cli/InOrderWorkers.h"
#include "cli/ProjectCheckCommand.h"
#include "cli/ScrivetGen.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "rtf/HelpCheck.h"

namespace scrivet::cli {

namespace {

std::string Counted(size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// What a worker makes of one document.
struct Checked {
  std::string error;  // the document could not be read
  rtf::CheckPart part;
};

Checked CheckOne(const InputFile& input, bool as_one_set) {
  Checked checked;
  if (!input.error.empty()) {
    checked.error = input.error;
    return checked;
  }
  try {
    const std::string bytes = platform::Files().ReadFile(input.path);
    if (as_one_set) {
      checked.part = rtf::CheckHelpPart(bytes);
    } else {
      checked.part.result = rtf::CheckHelpSource(bytes);
    }
  } catch (const platform::Error& e) {
    checked.error = e.Message();
  } catch (const std::exception& e) {
    checked.error = e.what();
  }
  return checked;
}

// Prints what was found in the documents, in input order, and sums it up.
class Report {
 public:
  Report(const Options& options, std::ostream& err)
      : options_(options), err_(err), console_(err, false) {}

  void Document(const InputFile& input, const Checked& checked) {
    if (!checked.error.empty()) {
      // A document that cannot be read is an error like any finding, in the findings' form.
      console_.Error(input.path, 0, checked.error);
      ++with_errors_;
      ++errors_;
      return;
    }
    const rtf::CheckResult& result = checked.part.result;
    for (const rtf::Finding& finding : result.findings) {
      if (options_.quiet && finding.severity != rtf::Severity::Error) continue;
      err_ << rtf::FormatFinding(input.path, finding) << '\n';
    }
    if (!options_.quiet) err_ << rtf::CheckSummary(input.path, result) << '\n';
    if (result.HasErrors()) ++with_errors_;
    errors_ += result.Errors();
    warnings_ += result.Warnings();
  }

  int Finish(size_t documents) {
    if (!options_.quiet) {
      console_.Summary(documents, "document",
                       std::to_string(documents - with_errors_) + " sound, " +
                           std::to_string(with_errors_) + " with errors; " +
                           Counted(errors_, "error") + ", " + Counted(warnings_, "warning"));
    }
    return with_errors_ == 0 ? kExitOk : kExitFailed;
  }

 private:
  const Options& options_;
  std::ostream& err_;
  Console console_;
  size_t with_errors_ = 0;
  size_t errors_ = 0;
  size_t warnings_ = 0;
};

// Results hold findings only, so workers may run far ahead of the report: documents differ
// widely in size, and a short window would leave them waiting behind a long one.
constexpr size_t kAheadPerWorker = 256;

}  // namespace

int CheckDocuments(const std::vector<InputFile>& inputs, bool as_one_set, const Options& options,
                   std::ostream& err) {
  Report report(options, err);
  const unsigned workers = Jobs(options);
  auto work = [&](size_t i) { return CheckOne(inputs[i], as_one_set); };
  if (!as_one_set) {
    RunInOrder<Checked>(inputs.size(), workers, kAheadPerWorker * workers, work,
                        [&](size_t i, Checked& checked) { report.Document(inputs[i], checked); });
    return report.Finish(inputs.size());
  }
  // A set is reported when all its documents are read: a jump of the first may reach the last.
  std::vector<Checked> all(inputs.size());
  RunInOrder<Checked>(inputs.size(), workers, inputs.size(), work,
                      [&](size_t i, Checked& checked) { all[i] = std::move(checked); });
  std::vector<rtf::CheckPart> parts;
  std::vector<std::string> names;
  std::vector<size_t> read;  // input index of each part
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].error.empty()) continue;
    parts.push_back(std::move(all[i].part));
    names.push_back(inputs[i].path);
    read.push_back(i);
  }
  rtf::JoinHelpParts(parts, names);
  for (size_t p = 0; p < parts.size(); ++p) all[read[p]].part = std::move(parts[p]);
  for (size_t i = 0; i < all.size(); ++i) report.Document(inputs[i], all[i]);
  return report.Finish(inputs.size());
}

int RunCheck(const Options& options, std::ostream& err) {
  // A project file stands for its documents, checked as one help file.
  std::vector<std::string> documents;
  int status = kExitOk;
  for (const std::string& input : options.inputs) {
    if (IsProjectFile(input)) {
      status = std::max(status, CheckProjectFile(input, options, err));
    } else {
      documents.push_back(input);
    }
  }
  if (documents.empty()) return status;
  return std::max(status, CheckDocuments(ExpandInputs(documents, {".rtf"}), false, options, err));
}

}  // namespace scrivet::cli
