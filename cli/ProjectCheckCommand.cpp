#include "cli/ProjectCheckCommand.h"

#include <vector>

#include "cli/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "project/ProjectCheck.h"

namespace scrivet::cli {

bool IsProjectFile(const std::string& path) {
  return platform::LowerCase(path).ends_with(".hpj");
}

void CheckProjectFile(const std::string& hpj_path, bool quiet, std::ostream& err,
                      CheckTotals& totals) {
  using project::CheckedDocument;
  auto failed = [&](const std::string& path, const std::string& message) {
    err << path << ": error: " << message << '\n';
    ++totals.documents;
    ++totals.with_errors;
    ++totals.errors;
  };
  std::string text;
  try {
    text = platform::Files().ReadFile(hpj_path);
  } catch (const platform::Error& e) {
    failed(hpj_path, e.Message());
    return;
  }
  const std::vector<std::string> files = project::ProjectFileList(text);
  if (files.empty()) {
    failed(hpj_path, "the project file lists no document in [FILES]");
    return;
  }
  const std::string folder = FolderOf(AbsolutePath(hpj_path));
  std::vector<CheckedDocument> documents;
  for (const std::string& file : files) {
    const std::string path = JoinPath(folder, file);
    try {
      documents.push_back({path, platform::Files().ReadFile(path), {}});
    } catch (const platform::Error& e) {
      failed(path, e.Message());
    }
  }
  project::CheckProjectDocuments(documents);
  for (const CheckedDocument& doc : documents) {
    for (const rtf::Finding& finding : doc.result.findings) {
      if (quiet && finding.severity != rtf::Severity::Error) continue;
      err << rtf::FormatFinding(doc.path, finding) << '\n';
    }
    if (!quiet) err << rtf::CheckSummary(doc.path, doc.result) << '\n';
    ++totals.documents;
    if (doc.result.HasErrors()) ++totals.with_errors;
    totals.errors += doc.result.Errors();
    totals.warnings += doc.result.Warnings();
  }
}

}  // namespace scrivet::cli
