// Conversion between the device's UTF-16 text and the host's UTF-8, done only
// at the platform's edge. Unpaired surrogates and invalid bytes become U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "device/types.h"

std::string ToUtf8(const WCHAR* text);
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// Copies at most size - 1 characters and terminates; returns the characters copied.
int CopyToBuffer(std::u16string_view text, WCHAR* buffer, int size);
