#include "platform/Interrupts.h"

#include "platform/TemporaryFiles.h"

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <pthread.h>
#include <signal.h>

#include <thread>
#endif

#include <mutex>

namespace scrivet::platform {
namespace {

#ifdef _WIN32

BOOL WINAPI OnConsoleInterrupt(DWORD) {
  temporary_files::DeleteAll();
  return FALSE;  // the next handler, the system's, ends the process
}

void Install() {
  ::SetConsoleCtrlHandler(OnConsoleInterrupt, TRUE);
}

#else

// A thread that waits for the signals instead of a handler: it may take locks and delete
// files, which a signal handler may not.
void Install() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
    temporary_files::DeleteAll();
    // The default action, on this thread, where the signal is no longer blocked.
    ::signal(received, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, received);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(received);
  }).detach();
}

#endif

}  // namespace

void RemoveTemporaryFilesOnInterrupt() {
  static std::once_flag once;
  std::call_once(once, Install);
}

}  // namespace scrivet::platform
