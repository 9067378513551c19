// Host search lists from the environment.
#include "kernel/search_list.h"

#include <stdlib.h>

#include "kernel/split_text.h"

std::vector<std::string> HostSearchList(const char* variable, const char* fallback) {
    const char* value = getenv(variable);
    std::string list = value && *value ? value : fallback;
    return SplitDroppingEmpty(list, ':');
}
