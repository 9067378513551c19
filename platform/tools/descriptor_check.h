// For every platform tool: an answer made while the host refused the
// process a file descriptor may be incomplete (a folder that could not be
// listed looks empty), so it is not given as if it were whole.
#pragma once

#include <stdio.h>
#include <sys/resource.h>

#include "kernel/descriptor_shortage.h"

// False, after a message on standard error ("TOOL: out of file descriptors
// ...: WHAT would be incomplete"), when the process has run out of
// descriptors since it started.
inline bool DescriptorsSufficed(const char* tool, const char* what) {
    if (!DescriptorsRanShort()) return true;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        fprintf(stderr, "%s: out of file descriptors (at most %llu may be open): %s would be incomplete\n", tool,
                static_cast<unsigned long long>(limit.rlim_cur), what);
    else
        fprintf(stderr, "%s: out of file descriptors: %s would be incomplete\n", tool, what);
    return false;
}
