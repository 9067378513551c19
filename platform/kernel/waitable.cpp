// WaitForSingleObject on a process or a thread handle.
#include "kernel/waitable.h"

#include <chrono>

#include "device/kernel.h"
#include "kernel/entry_guard.h"

namespace {
constexpr DWORD kStillActive = 259;
}

void Completion::Finish(DWORD exitCode) {
    std::lock_guard<std::mutex> hold(lock);
    finished = true;
    code = exitCode;
    done.notify_all();
}

bool Completion::WaitFor(DWORD milliseconds) {
    std::unique_lock<std::mutex> hold(lock);
    if (milliseconds == INFINITE) {
        done.wait(hold, [&] { return finished; });
        return true;
    }
    return done.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return finished; });
}

DWORD Completion::CodeNow() {
    std::lock_guard<std::mutex> hold(lock);
    return finished ? code : kStillActive;
}

std::shared_ptr<Completion> CompletionOf(HANDLE handle, uint32_t kind) {
    KernelObject* object = HandleObject(handle, kind);
    if (!object || (object->kind != kKindProcess && object->kind != kKindThread)) return nullptr;
    return static_cast<WaitableObject*>(object)->completion;
}

BOOL ExitCodeOf(HANDLE handle, uint32_t kind, LPDWORD exitCode) {
    std::shared_ptr<Completion> completion = CompletionOf(handle, kind);
    if (!completion || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = completion->CodeNow();
    return TRUE;
}

extern "C" DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return GuardEntry(DWORD(WAIT_FAILED), [&]() -> DWORD {
        std::shared_ptr<Completion> completion = CompletionOf(handle, 0);
        if (!completion) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        return completion->WaitFor(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    });
}
