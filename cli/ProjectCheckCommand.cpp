/*
 * Reads a project file, turns the documents it lists into inputs and hands them to CheckDocuments
 * in one call. Failures of the project file itself are reported here and end the check before any
 * document is looked at.
 */
#include "cli/ProjectCheckCommand.h"

#include <vector>

#include "cli/CheckCommand.h"
#include "cli/OutputNames.h"
#include "cli/ScrivetGen.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "project/Contents.h"

namespace scrivet::cli {

bool IsProjectFile(const std::string& path) {
  // Only the ending counts, in any letter case; the file need not exist.
  return platform::LowerCase(path).ends_with(".hpj");
}

int CheckProjectFile(const std::string& hpj_path, const Options& options, std::ostream& err) {
  std::string text;
  try {
    text = platform::Files().ReadFile(hpj_path);
  } catch (const platform::Error& e) {
    err << hpj_path << ": error: " << e.Message() << '\n';
    return kExitFailed;
  }
  const std::vector<std::string> files = project::ProjectFileList(text);
  if (files.empty()) {
    err << hpj_path << ": error: the project file lists no document in [FILES]\n";
    return kExitFailed;
  }
  // Made absolute first, so a bare "help.hpj" still yields the folder that its listed names are
  // joined to.
  const std::string folder = FolderOf(AbsolutePath(hpj_path));
  std::vector<InputFile> inputs;
  for (const std::string& file : files) inputs.push_back({JoinPath(folder, file), {}});
  return CheckDocuments(inputs, true, options, err);
}

}  // namespace scrivet::cli
