// The device folder on the host and the hooks that follow a change of device.
#include "kernel/device_root.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

namespace {

std::string g_root;
bool g_ready = false;
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
void (*g_populate)() = nullptr;

std::string DefaultRoot() {
    if (const char* dir = getenv("DEVICE_DIR"); dir && *dir) return dir;
    std::string base;
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = "/tmp";
    return base + "/orbilo/device";
}

void MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

std::string StripSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

const std::string& DeviceRoot() {
    if (!g_ready) {
        g_ready = true;
        if (g_root.empty()) g_root = StripSlashes(DefaultRoot());
        MakeFolders(g_root);
        std::string fs = g_root + "/fs";
        struct stat st;
        bool isNew = stat(fs.c_str(), &st) != 0;
        if (isNew) {
            mkdir(fs.c_str(), 0755);
            if (g_populate) g_populate();
        }
    }
    return g_root;
}

std::string DeviceFsRoot() { return DeviceRoot() + "/fs"; }

void RegisterDeviceResetHook(void (*hook)()) { ResetHooks().push_back(hook); }

void SwitchDevice(const std::string& folder) {
    for (auto hook : ResetHooks()) hook();
    g_root = StripSlashes(folder);
    setenv("DEVICE_DIR", g_root.c_str(), 1);
    g_ready = false;
}

void SetNewDevicePopulator(void (*populate)()) { g_populate = populate; }
