#pragma once
// Turns the command line's paths into the list of files to work on: a file stands for itself,
// a folder for every file below it whose extension is one of those asked for, in sorted order.
// A folder that cannot be listed, at the top or below, is a failed input with the system's
// reason; an entry of a folder with such an extension that is no regular file (a FIFO, a
// dangling link, a loop of links, a link to a folder) is an input, which fails when read; a file
// given twice (a folder and a file in it) is taken once, where it first comes.

#include <string>
#include <vector>

namespace scrivet::cli {

struct InputFile {
  std::string path;          // as given, or the folder as given joined with the path below it
  std::string error;         // why the argument gives no file (missing path, unreadable folder)
  bool from_folder = false;  // found in a folder, not named on the command line
};

// extensions are lower case with their dot (".pas"); a file's extension is compared without
// regard to letter case. Arguments keep their order; each folder's files are sorted.
std::vector<InputFile> ExpandInputs(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extensions);

}  // namespace scrivet::cli
