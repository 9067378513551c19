// "--device DIR" for every platform tool: removed from the arguments and put
// into DEVICE_DIR before any device service runs. A device the tool creates
// is told of on standard error.
#pragma once

#include <stdlib.h>
#include <string.h>

#include "kernel/device_root.h"

// Returns false (after a message) when --device lacks its folder.
inline bool ApplyDeviceOption(int& argc, char** argv) {
    const char* name = strrchr(argv[0], '/');
    AnnounceNewDevice(name ? name + 1 : argv[0]);
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--device") == 0 || strncmp(argv[i], "--device=", 9) == 0) {
            const char* dir = argv[i][8] == '=' ? argv[i] + 9 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!dir || !*dir) return false;
            setenv("DEVICE_DIR", dir, 1);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return true;
}
