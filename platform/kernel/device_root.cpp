// The device folder on the host and the hooks that follow a change of device.
// A new device is made in a scratch folder beside fs/ and renamed into place
// whole, so that no process ever sees a half-made device: one killed while
// making it leaves only its scratch folder (removed by a later start), and
// processes that start together each make one and the first rename wins.
// Threads of one process that ask at once wait for the first to finish.
#include "kernel/device_root.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

std::string g_root;
std::atomic<bool> g_ready{false};
// Held while the device is found or made. Making it writes files and the
// registry, which ask for the device again: that thread is answered at once.
std::recursive_mutex g_makeLock;
bool g_making = false;
// Modules register their hooks when first used, from whichever thread.
std::mutex g_hooksLock;
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
void (*g_populate)() = nullptr;
// The folder below the device root that "\\" maps to: "fs", or the scratch
// folder while a new device is being made.
std::string g_fsName = "fs";
constexpr const char* kScratchPrefix = ".fs-new-";
std::string g_announcer;  // the tool that tells of a device it creates, or empty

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

void RemoveFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Scratch folders of processes that died while making the device.
void RemoveAbandonedScratch(const std::string& root) {
    DIR* dir = opendir(root.c_str());
    if (!dir) return;
    std::vector<std::string> abandoned;
    const size_t prefix = strlen(kScratchPrefix);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix, kScratchPrefix) != 0) continue;
        const long pid = strtol(name.c_str() + prefix, nullptr, 10);
        if (pid <= 0 || pid == long(getpid()) || (kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            abandoned.push_back(root + "/" + name);
    }
    closedir(dir);
    for (const std::string& path : abandoned) RemoveFolder(path);
}

// True when this process's device is the one in place.
bool MakeNewDevice(const std::string& fs) {
    const std::string scratchName = kScratchPrefix + std::to_string(getpid());
    const std::string scratch = g_root + "/" + scratchName;
    if (mkdir(scratch.c_str(), 0755) != 0) {
        return mkdir(fs.c_str(), 0755) == 0;  // no room for a scratch folder: an empty device beats none
    }
    g_fsName = scratchName;
    if (g_populate) g_populate();
    g_fsName = "fs";
    // Fails when another process put its device in place first; that one stands.
    if (rename(scratch.c_str(), fs.c_str()) == 0) return true;
    RemoveFolder(scratch);
    return false;
}

}  // namespace

const std::string& DeviceRoot() {
    if (g_ready.load(std::memory_order_acquire)) return g_root;
    std::lock_guard<std::recursive_mutex> hold(g_makeLock);
    if (g_ready.load(std::memory_order_relaxed) || g_making) return g_root;
    g_making = true;
    // Memory running out on the way leaves the making to the next call.
    struct MakingEnds {
        ~MakingEnds() { g_making = false; }
    } makingEnds;
    if (g_root.empty()) g_root = StripSlashes(DefaultRoot());
    MakeFolders(g_root);
    RemoveAbandonedScratch(g_root);
    std::string fs = g_root + "/fs";
    struct stat st;
    // A mistyped folder would otherwise give a fresh device without a word.
    if (stat(fs.c_str(), &st) != 0 && MakeNewDevice(fs) && !g_announcer.empty())
        fprintf(stderr, "%s: created a new device in %s\n", g_announcer.c_str(), g_root.c_str());
    g_ready.store(true, std::memory_order_release);
    return g_root;
}

std::string DeviceFsRoot() { return DeviceRoot() + "/" + g_fsName; }

void RegisterDeviceResetHook(void (*hook)()) {
    std::lock_guard<std::mutex> hold(g_hooksLock);
    ResetHooks().push_back(hook);
}

void SwitchDevice(const std::string& folder) {
    std::vector<void (*)()> hooks;
    {
        std::lock_guard<std::mutex> hold(g_hooksLock);
        hooks = ResetHooks();
    }
    for (auto hook : hooks) hook();  // outside the lock: a hook takes its module's own
    std::lock_guard<std::recursive_mutex> hold(g_makeLock);
    g_root = StripSlashes(folder);
    setenv("DEVICE_DIR", g_root.c_str(), 1);
    g_ready = false;
}

void SetNewDevicePopulator(void (*populate)()) { g_populate = populate; }

void AnnounceNewDevice(const char* tool) { g_announcer = tool ? tool : ""; }
