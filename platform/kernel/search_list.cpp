// Host search lists from the environment.
#include "kernel/search_list.h"

#include <stdlib.h>

std::vector<std::string> HostSearchList(const char* variable, const char* fallback) {
    const char* value = getenv(variable);
    std::string list = value && *value ? value : fallback;
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}
