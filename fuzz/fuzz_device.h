// A fresh device in a temporary folder for the harnesses that go through
// the device's registry and files, made once per fuzzing process.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "kernel/device_root.h"

inline const std::string& FuzzDevice() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orbilo-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        static std::string temporary = pattern;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(temporary, ignored);
        });
        std::string device = temporary + "/device";
        SwitchDevice(device);
        DeviceRoot();  // made now, not inside the first input
        return device;
    }();
    return folder;
}
