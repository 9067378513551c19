// Process and thread handles are signalled when what they stand for ends,
// and keep its exit code. The record is shared by the handle and whatever
// watches the end (the child's waiter, the thread itself), so that either
// may go first.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "kernel/handles.h"

struct Completion {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    DWORD code = 0;

    void Finish(DWORD exitCode);
    // TRUE once finished, waiting at most `milliseconds` (INFINITE: for good).
    bool WaitFor(DWORD milliseconds);
    // The exit code, or STILL_ACTIVE (259) while it runs.
    DWORD CodeNow();
};

struct WaitableObject : KernelObject {
    WaitableObject(uint32_t kind, std::shared_ptr<Completion> completion)
        : KernelObject(kind), completion(std::move(completion)) {}
    std::shared_ptr<Completion> completion;
};

// The completion of a process or thread handle, else null.
std::shared_ptr<Completion> CompletionOf(HANDLE handle, uint32_t kind);
// GetExitCodeProcess and GetExitCodeThread: the code of a handle of `kind`.
BOOL ExitCodeOf(HANDLE handle, uint32_t kind, LPDWORD exitCode);
