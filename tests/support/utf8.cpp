// Conversions of tests, done by the platform's own conversion at its edge.
#include "utf8.h"

#include "kernel/text.h"

std::string Narrow(const WCHAR* text) { return text ? ToUtf8(text) : std::string("(null)"); }
std::string Narrow(std::u16string_view text) { return ToUtf8(text); }
std::u16string Wide(std::string_view text) { return FromUtf8(text); }
