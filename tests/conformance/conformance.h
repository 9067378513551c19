// Checks of the device API as a program sees it, in the manner of a
// conformance suite: each check seeds the last error with a value no call
// sets, calls the public API, and asserts the documented result and the
// last error after it.
#pragma once

#include <utility>

#include "device.h"

// Set before every checked call: a check that expects "no error set" sees
// this value still there.
inline constexpr DWORD kSeededError = 0xE000C0DE;

// Runs a call with the last error seeded; its result and the last error.
template <typename Call>
auto Seeded(Call call) {
    SetLastError(kSeededError);
    auto result = call();
    return std::make_pair(result, GetLastError());
}
