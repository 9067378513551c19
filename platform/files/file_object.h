// The kernel object behind a file handle of CreateFileW.
#pragma once

#include <unistd.h>

#include "kernel/handles.h"

struct FileObject : KernelObject {
    explicit FileObject(int fd) : KernelObject(kKindFile), fd(fd) {}
    ~FileObject() override { close(fd); }
    int fd;
};
