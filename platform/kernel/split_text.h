// Cutting a text into the non-empty pieces between separators (host search
// lists, host paths).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "a::b:" with ':' gives "a" and "b": empty pieces are dropped.
std::vector<std::string> SplitDroppingEmpty(std::string_view text, char separator);
