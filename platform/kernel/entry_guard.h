// The platform's C entry points let no C++ exception out to the programs:
// memory running out inside one becomes that call's own failure, with
// ERROR_NOT_ENOUGH_MEMORY as the last error.
#pragma once

#include <new>
#include <stdexcept>

#include "device/kernel.h"

template <typename Result, typename Body>
Result GuardEntry(Result failure, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {  // a size no allocation can hold
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return failure;
}
