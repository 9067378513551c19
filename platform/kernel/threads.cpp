// CreateThread and the calls a program's threads share their work with:
// the interlocked counters and the number of processors to spread it over.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "device/kernel.h"
#include "kernel/entry_guard.h"
#include "kernel/stack_pages.h"
#include "kernel/waitable.h"

namespace {

struct ThreadObject : WaitableObject {
    explicit ThreadObject(std::shared_ptr<Completion> completion)
        : WaitableObject(kKindThread, std::move(completion)) {}
};

DWORD ThreadIdOf(const std::thread& thread) {
    return DWORD(std::hash<std::thread::id>()(thread.get_id()));
}

}  // namespace

extern "C" {

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return GuardEntry<HANDLE>(nullptr, [&]() -> HANDLE {
        auto completion = std::make_shared<Completion>();
        std::thread thread;
        try {
            thread = std::thread([completion, start, parameter] {
                DWORD code = start(parameter);
                // The host keeps an ended thread's stack for the next thread and
                // gives back all but its last pages; those go too (about 16 kB a
                // thread, measured), so that a resident program keeps no pages of
                // threads it made once.
                ReleaseStackBelowCaller();
                completion->Finish(code);
            });
        } catch (const std::system_error&) {  // no thread could be made
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (threadId) *threadId = ThreadIdOf(thread);
        thread.detach();
        return RegisterKernelObject(new ThreadObject(completion));
    });
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL { return ExitCodeOf(handle, kKindThread, exitCode); });
}

LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchangeAdd(LONG volatile* value, LONG add) {
    return __atomic_fetch_add(value, add, __ATOMIC_SEQ_CST);
}

void GetSystemInfo(LPSYSTEM_INFO info) {
    GuardEntry([&] {
        if (!info) return;
        *info = SYSTEM_INFO{};
        cpu_set_t allowed;
        int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
        if (processors <= 0) processors = int(sysconf(_SC_NPROCESSORS_ONLN));
        info->dwNumberOfProcessors = processors > 0 ? DWORD(processors) : 1;
        long page = sysconf(_SC_PAGESIZE);
        info->dwPageSize = page > 0 ? DWORD(page) : 4096;
        info->dwAllocationGranularity = 65536;
    });
}

}  // extern "C"
