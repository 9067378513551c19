// Checks on the names of new files and folders.
#include "files/names.h"

#include <string.h>

bool IsValidNewName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || strchr("*?\"<>|:", c)) return false;
    }
    return true;
}

std::string ParentOf(const std::string& relative) {
    size_t cut = relative.rfind('/');
    return cut == std::string::npos ? std::string() : relative.substr(0, cut);
}
