// The kernel object behind a file handle of CreateFileW.
#pragma once

#include <unistd.h>

#include <string>

#include "kernel/handles.h"

struct FileObject : KernelObject {
    FileObject(int fd, std::string relative) : KernelObject(kKindFile), fd(fd), relative(std::move(relative)) {}
    ~FileObject() override { close(fd); }
    int fd;
    std::string relative;  // below fs/: what a write makes stale
};
