#pragma once
// What an interrupted process leaves behind. Once installed, an interrupt (SIGINT, SIGTERM or
// SIGHUP; Ctrl-C or Ctrl-Break on Windows) deletes the temporary files this process was
// writing (platform/TemporaryFiles.h) and then ends the process as the interrupt would have,
// with the usual exit status.

namespace scrivet::platform {

// Installs the handling once per process. On POSIX the three signals are blocked in the
// calling thread and taken by a thread of their own, so the threads started after this call
// must not unblock them; call it before starting any.
void RemoveTemporaryFilesOnInterrupt();

}  // namespace scrivet::platform
