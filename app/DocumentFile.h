#pragma once
// How the window writes a document: whole or not at all. The bytes go into a temporary file in
// the target's folder (platform::StagedFile), which reaches the disk and then takes the
// target's name in one rename, so a full disk or a failed write leaves the previous file as it
// was. A symbolic link is followed (the file it
// names is replaced, the link stays), the replaced file's permission bits are kept, and no
// backup is made. A target that may not be written is refused as opening it would be. The
// temporary file goes on an interrupt (once the program handles them), and the temporary files
// of saves that were killed go with the next save into the same folder.

#include <string>
#include <string_view>

namespace scrivet::app {

// Throws platform::Error naming path: the system's reason when the temporary file cannot be
// written, "Unable to complete the file save." when the rename fails.
void SaveDocumentFile(const std::string& path, std::string_view bytes);

}  // namespace scrivet::app
