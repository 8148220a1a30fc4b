/*
 * Copies the dialog's fields into options, lets the subclass show them and stores the chosen path;
 * a cancelled dialog leaves FileName as it was.
 */
#include "components/FileDialogs.h"

namespace scrivet::components {

bool FileDialog::Execute() {
  platform::FileDialogOptions options;
  options.title = Title;
  options.filter = Filter;
  options.initial_folder = InitialDir;
  options.file_name = FileName;
  options.hide_read_only = true;
  options.path_must_exist = true;
  options.enable_sizing = true;
  options.file_must_exist = FileMustExist();
  const std::optional<std::string> chosen = Show(options);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace scrivet::components
