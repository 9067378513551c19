// Text of the device (UTF-16) shown as or made from the host's UTF-8, for
// the messages and fixtures of tests.
#pragma once

#include <string>
#include <string_view>

#include "device.h"

std::string Narrow(const WCHAR* text);  // "(null)" for a null pointer
std::string Narrow(std::u16string_view text);
std::u16string Wide(std::string_view text);
