// "--device DIR" for every platform tool: removed from the arguments and put
// into DEVICE_DIR before any device service runs.
#pragma once

#include <stdlib.h>
#include <string.h>

// Returns false (after a message) when --device lacks its folder.
inline bool ApplyDeviceOption(int& argc, char** argv) {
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
