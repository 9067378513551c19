// Colon-separated search lists of the host's environment (PATH,
// XDG_DATA_DIRS), read the same way wherever the platform looks things up.
#pragma once

#include <string>
#include <vector>

// The non-empty entries of the variable, or of the fallback when it is unset or empty.
std::vector<std::string> HostSearchList(const char* variable, const char* fallback);
