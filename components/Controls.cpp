/*
 * Moves a memo's text between its lines and a file; neither direction touches the modified flag,
 * which callers must reset.
 */
#include "components/Controls.h"

#include "platform/FileSystem.h"

namespace scrivet::components {

void Memo::LoadLinesFromFile(const std::string& path) {
  lines_.LoadFromFile(path);
}

void Memo::SaveLinesToFile(const std::string& path) {
  std::unique_ptr<platform::TextWriter> file = platform::Files().OpenWrite(path);
  file->Write(lines_.Text());
  file->Close();
}

}  // namespace scrivet::components
