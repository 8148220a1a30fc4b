#pragma once
// The temporary files this process writes before they take their final names. Each has a
// name that says whose it is and that only this program makes
// (".<name>.<process id>.<n>.scrivet.tmp" beside the file it will become),
// is known here while it exists, and is removed when the process is interrupted
// (platform/Interrupts.h). A later process removes those whose process has ended.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace scrivet::platform::temporary_files {

// A fresh name beside target: the dot keeps it out of listings, the process id and a counter
// make it unique. The target's name is cut where the whole name would pass the 255 characters
// that file systems allow, so a target whose own name fits is never refused because of it.
std::string PathFor(const std::string& target);

// Runs create (which makes the file at path) with path registered, so that an interrupt
// either sees no file or removes it. After DeleteAll it waits for the process to end.
void Create(const std::string& path, const std::function<void()>& create);
// Runs create (which makes files inside a registered folder) so that an interrupt either comes
// before it or waits for it, then removes the folder with what create made. After DeleteAll it
// waits for the process to end.
void CreateInside(const std::function<void()>& create);
// Adds a path whose file is made elsewhere, or forgets one that was renamed or removed.
void Add(const std::string& path);
void Forget(const std::string& path);
// A folder of this naming (a staging folder), removed with what it holds.
void AddFolder(const std::string& path);
void ForgetFolder(const std::string& path);

// Held while a few renames must happen all together: an interrupt that comes meanwhile waits
// until the lock is released, then removes what is registered then.
std::unique_lock<std::mutex> DeferInterrupts();

// Deletes every registered file and lets no new one be made: the last act of a process that
// is being interrupted.
void DeleteAll();

// Deletes the temporary files of this naming in folder whose process no longer runs, and
// folders of this naming with what they hold. Names of another shape, a user's own files
// among them, are never touched. Errors are ignored: a file that stays is no worse than
// before.
void RemoveStale(const std::string& folder);

// The process id in a name of this naming, 0 for any other name.
unsigned long OwnerOf(std::string_view name);

// Whether the process with this id still runs (an id that cannot be asked about counts as
// running).
bool ProcessRuns(unsigned long id);

}  // namespace scrivet::platform::temporary_files
