// devshell: the device shell. It owns the device screen (a frame on the
// desktop, or the whole screen of the X server with --root), the taskbar
// window "HHTaskBar" with its clock, the desktop colour of the bare screen
// below every window, and the hardware buttons (the strip under the display
// and the keys F1..F4); it runs the StartUp folder when it starts, the
// device's "reset". It stays until it is killed or its screen is closed.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "device.h"
#include "descriptor_check.h"
#include "device_option.h"
#include "devshell/shell.h"
#include "gwe/screen_tools.h"

namespace {

struct Options {
    bool root = false;
    bool startup = true;
    int scale = 1;
};

int Usage() {
    fprintf(stderr, "usage: devshell [--device DIR] [--root] [--scale N] [--no-startup]\n");
    return 64;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--root")) {
            options->root = true;
        } else if (!strcmp(argv[i], "--no-startup")) {
            options->startup = false;
        } else if (!strcmp(argv[i], "--scale") && i + 1 < argc) {
            char* end;
            long scale = strtol(argv[++i], &end, 10);
            if (*end || scale < 1 || scale > 8) return false;
            options->scale = int(scale);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ApplyDeviceOption(argc, argv) || !ParseOptions(argc, argv, &options)) return Usage();
    if (!ConnectScreen()) return 1;
    if (options.root && FindWindowW(u"HHTaskBar", u"")) {
        fprintf(stderr, "devshell: a device shell already runs on this display\n");
        return 1;
    }
    if (!OpenShellScreen(options.root, kDeviceWidth, kDeviceHeight, options.scale, !options.root,
                         GetSysColor(COLOR_BACKGROUND)))
        return 1;
    if (!CreateTaskbar()) {
        fprintf(stderr, "devshell: cannot create the taskbar\n");
        return 1;
    }
    if (options.startup) RunStartUpFolder();
    // A shell that started without all it needs (a StartUp folder that could
    // not be listed looks empty) would pass for a whole one.
    if (!DescriptorsSufficed("devshell", "the device's start")) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
