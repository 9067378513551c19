// The platform's C entry points let no C++ exception out to the programs,
// which are device code and know none: memory running out inside one (or
// any other exception of the platform's C++) becomes that call's own
// failure result, with ERROR_NOT_ENOUGH_MEMORY as the last error. Each
// exported function runs its body through GuardEntry:
//     return GuardEntry(BOOL(FALSE), [&]() -> BOOL { ... });
#pragma once

#include <cxxabi.h>

#include "device/kernel.h"

// The last error of a call that met an exception. A thread's cancellation
// unwinds through a handler that catches everything and must go on.
inline void EntryFailed() {
    try {
        throw;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
}

template <typename Result, typename Body>
Result GuardEntry(Result failure, Body body) {
    try {
        return body();
    } catch (...) {
        EntryFailed();
    }
    return failure;
}

// For a function without a result.
template <typename Body>
void GuardEntry(Body body) {
    try {
        body();
    } catch (...) {
        EntryFailed();
    }
}
