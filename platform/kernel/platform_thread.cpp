// Threads of the platform's own (see platform_thread.h).
#include "kernel/platform_thread.h"

#include <thread>

#include "kernel/entry_guard.h"

void StartPlatformThread(void (*work)()) {
    try {
        std::thread([work] { GuardEntry([work] { work(); }); }).detach();
    } catch (...) {
        // No thread (std::system_error) or no memory for one: the work waits
        // for its first user.
    }
}
