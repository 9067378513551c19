// Small kernel services: the last error, time and the process id.
#include <time.h>
#include <unistd.h>

#include "device/kernel.h"

namespace {
thread_local DWORD g_lastError = 0;
}

extern "C" {

DWORD GetLastError(void) { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

DWORD GetTickCount(void) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return DWORD(ts.tv_sec * 1000ull + ts.tv_nsec / 1000000);
}

void Sleep(DWORD milliseconds) {
    timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

DWORD GetCurrentProcessId(void) { return DWORD(getpid()); }

}  // extern "C"
