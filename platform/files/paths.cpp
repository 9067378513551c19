// Mapping of device paths to host paths below fs/: ".." applied lexically,
// names matched without regard to case, and every open made beneath the
// device root so that no symbolic link leads out of it.
#include "files/paths.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "files/beneath_walk.h"
#include "files/host_names.h"
#include "files/status_cache.h"
#include "kernel/descriptor_shortage.h"
#include "kernel/device_root.h"

namespace {

std::mutex g_rootLock;
int g_rootFd = -1;
std::string g_rootPath;

void DropRootFd() {
    std::lock_guard<std::mutex> hold(g_rootLock);
    if (g_rootFd >= 0) close(g_rootFd);
    g_rootFd = -1;
    g_rootPath.clear();
}

int RootFd() {
    std::string root = DeviceFsRoot();
    std::lock_guard<std::mutex> hold(g_rootLock);
    if (g_rootFd >= 0 && root == g_rootPath) return g_rootFd;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterDeviceResetHook(DropRootFd);
    }
    if (g_rootFd >= 0) close(g_rootFd);
    g_rootFd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    g_rootPath = root;
    return g_rootFd;
}

std::string JoinHost(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

// 0 when the path below fs/ exists inside the device, else the errno.
int Probe(const std::string& relative, struct stat* status = nullptr) {
    int fd = OpenBelowDeviceRoot(relative, O_PATH);
    if (fd < 0) return errno;
    int error = 0;
    if (status && fstat(fd, status) != 0) error = errno;
    close(fd);
    return error;
}

// The host name in folder `relative` that matches `wanted` without regard
// to case: the first in byte order. Empty when there is none, or with
// *openError set when the folder could not be opened.
std::string FindCaseless(const std::string& relative, const std::u16string& wanted, int* openError) {
    int fd = OpenBelowDeviceRoot(relative, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        *openError = errno;
        return {};
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return {};
    }
    std::u16string folded = FoldDeviceName(wanted);
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (FoldDeviceName(DeviceNameFromHost(name)) != folded) continue;
        if (best.empty() || name < best) best = name;
    }
    closedir(dir);
    return best;
}

}  // namespace

namespace {

int OpenBeneath(int root, const char* path, int flags, unsigned mode) {
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(syscall(SYS_openat2, root, path, &how, sizeof how));
}

// Whether openat2 is refused here: ENOSYS, or EPERM (from a seccomp filter)
// also for a plain look at the root, which a file's own EPERM never gives.
// The environment variable ORBILO_FILES_WALK=1 forces the walk (tests).
std::atomic<bool> g_walk{getenv("ORBILO_FILES_WALK") && !strcmp(getenv("ORBILO_FILES_WALK"), "1")};

bool Openat2IsRefused(int root, int error) {
    if (error != ENOSYS && error != EPERM) return false;
    if (error == EPERM) {
        int fd = OpenBeneath(root, ".", O_PATH, 0);
        if (fd >= 0) close(fd);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return false;
    }
    if (!g_walk.exchange(true))
        fprintf(stderr, "device files: openat2 is refused here (%s); paths are opened name by name instead\n",
                strerror(error));
    return true;
}

}  // namespace

int OpenBelowDeviceRoot(const std::string& relative, int flags, unsigned mode) {
    int root = RootFd();
    if (root < 0) return -1;
    if (!g_walk.load(std::memory_order_relaxed)) {
        int fd = OpenBeneath(root, relative.empty() ? "." : relative.c_str(), flags, mode);
        if (fd >= 0 || !Openat2IsRefused(root, errno)) return fd;
    }
    return OpenBeneathByWalk(root, relative, flags, mode);
}

DWORD ErrorFromErrno(int error, bool parentExists) {
    switch (error) {
    case ENOENT: return parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_NAME;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: case EDQUOT: return ERROR_WRITE_FAULT;
    case EMFILE: case ENFILE: NoteIfDescriptorShortage(error); return ERROR_TOO_MANY_OPEN_FILES;
    case EIO: return ERROR_READ_FAULT;
    default: return ERROR_ACCESS_DENIED;  // EACCES, EPERM, EROFS, EXDEV, ELOOP, EISDIR...
    }
}

namespace {

// The names of a device path, kept in place: a path has fewer than
// MAX_PATH characters and so at most half as many names, and a split then
// allocates nothing for them.
template <typename T>
struct PathNames {
    static constexpr size_t kMost = MAX_PATH / 2 + 1;
    T items[kMost];
    size_t count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool full() const { return count == kMost; }
    void push_back(T value) { items[count++] = value; }
    void pop_back() { --count; }
    T& back() { return items[count - 1]; }
    T& operator[](size_t i) { return items[i]; }
};

// A device path split, with "." and ".." applied, into the host path below
// fs/ as spelt (relative) and the device's spelling of each component
// (names[i], which starts at starts[i] in relative).
struct SplitPath {
    std::string relative;
    PathNames<std::u16string_view> names;
    PathNames<size_t> starts;
};

DWORD Split(const WCHAR* devicePath, SplitPath* split) {
    if (!devicePath) return ERROR_INVALID_NAME;
    std::u16string_view text(devicePath);
    if (text.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    std::string& relative = split->relative;
    relative.reserve(text.size() + 16);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\\' && text[end] != u'/') ++end;
        std::u16string_view name = text.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == u".") continue;
        if (name == u"..") {
            if (!split->names.empty()) {
                relative.resize(split->starts.back() ? split->starts.back() - 1 : 0);
                split->names.pop_back();
                split->starts.pop_back();
            }
            continue;
        }
        if (split->names.full()) return ERROR_INVALID_NAME;  // cannot be: names are separated
        if (!relative.empty()) relative.push_back('/');
        split->starts.push_back(relative.size());
        split->names.push_back(name);
        if (!AppendHostName(name, &relative)) return ERROR_INVALID_NAME;
    }
    return 0;
}

DWORD Locate(const WCHAR* devicePath, DeviceLocation* location, bool recentWillDo) {
    *location = DeviceLocation{};
    SplitPath split;
    if (DWORD error = Split(devicePath, &split)) return error;
    std::string& relative = split.relative;
    auto& names = split.names;
    auto& starts = split.starts;
    auto hostName = [&](size_t i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : relative.size();
        return relative.substr(starts[i], end - starts[i]);
    };

    // Most paths come spelt as the host spells them: one probe settles them.
    RecentStatus recent;
    int error = 0;
    if (recentWillDo && !relative.empty() && FindRecentStatus(relative, &recent)) location->status = recent.status;
    else error = Probe(relative, &location->status);
    if (error == EXDEV || error == ELOOP) return ERROR_ACCESS_DENIED;
    // Out of descriptors nothing can be told of the path: not even that it is missing.
    if (NoteIfDescriptorShortage(error)) return ERROR_TOO_MANY_OPEN_FILES;
    std::string leaf = names.empty() ? std::string() : hostName(names.size() - 1);
    if (error == 0) {
        location->exists = true;
        location->parentExists = true;
    } else {
        // Walk it name by name, matching each without regard to case.
        std::string exact = relative;
        std::vector<std::string> hostNames;
        for (size_t i = 0; i < names.size(); ++i) hostNames.push_back(hostName(i));
        relative.clear();
        size_t i = 0;
        for (; i < names.size(); ++i) {
            std::string candidate = JoinHost(relative, hostNames[i]);
            error = Probe(candidate);
            if (error != 0 && error != EXDEV && error != ELOOP) {
                int listError = 0;
                std::string match = FindCaseless(relative, std::u16string(names[i]), &listError);
                if (NoteIfDescriptorShortage(listError)) return ERROR_TOO_MANY_OPEN_FILES;
                if (!match.empty()) {
                    hostNames[i] = match;
                    candidate = JoinHost(relative, match);
                    error = Probe(candidate);
                }
            }
            if (error == EXDEV || error == ELOOP) return ERROR_ACCESS_DENIED;
            if (NoteIfDescriptorShortage(error)) return ERROR_TOO_MANY_OPEN_FILES;
            if (error != 0) break;
            relative = candidate;
        }
        location->exists = i == names.size() && Probe(relative, &location->status) == 0;
        location->parentExists = i + 1 >= names.size() && error != ENOTDIR;
        for (; i < names.size(); ++i) relative = JoinHost(relative, hostNames[i]);
        if (!hostNames.empty()) leaf = hostNames.back();
    }
    location->leaf = std::move(leaf);
    location->relative = std::move(relative);
    return 0;
}

}  // namespace

DWORD LocateDevicePath(const WCHAR* devicePath, DeviceLocation* location) {
    return Locate(devicePath, location, false);
}

DWORD LocateDevicePathRecent(const WCHAR* devicePath, DeviceLocation* location) {
    return Locate(devicePath, location, true);
}

int OpenDevicePathAsSpelt(const WCHAR* devicePath, int flags, std::string* relative) {
    SplitPath split;
    if (Split(devicePath, &split) != 0) {
        errno = EINVAL;
        return -1;
    }
    int fd = OpenBelowDeviceRoot(split.relative, flags);
    if (fd >= 0) *relative = std::move(split.relative);
    return fd;
}

bool SpeltRelativePath(const WCHAR* devicePath, std::string* relative) {
    SplitPath split;
    if (Split(devicePath, &split) != 0) return false;
    *relative = std::move(split.relative);
    return true;
}

bool StatxBelowDeviceRoot(const std::string& relative, struct statx* status) {
    int root = RootFd();
    return root >= 0 && statx(root, relative.empty() ? "." : relative.c_str(), 0, STATX_BASIC_STATS, status) == 0;
}

std::string HostPathOf(const DeviceLocation& location) {
    return location.relative.empty() ? DeviceFsRoot() : DeviceFsRoot() + "/" + location.relative;
}

bool ResolveDevicePath(const WCHAR* devicePath, std::string* hostPath) {
    DeviceLocation location;
    if (LocateDevicePath(devicePath, &location) != 0) return false;
    *hostPath = HostPathOf(location);
    return true;
}

bool DevicePathFromHost(const std::string& hostPath, std::u16string* devicePath) {
    std::string roots[2] = {DeviceFsRoot(), {}};
    if (char* real = realpath(roots[0].c_str(), nullptr)) {
        roots[1] = real;
        free(real);
    }
    for (const std::string& root : roots) {
        if (root.empty() || hostPath.compare(0, root.size(), root) != 0) continue;
        if (hostPath.size() > root.size() && hostPath[root.size()] != '/') continue;
        // Lexical walk of the rest; ".." may not climb above the root.
        std::vector<std::u16string> names;
        size_t start = root.size();
        bool escaped = false;
        while (start < hostPath.size()) {
            size_t end = hostPath.find('/', start + 1);
            if (end == std::string::npos) end = hostPath.size();
            std::string name = hostPath.substr(start + 1, end - start - 1);
            start = end;
            if (name.empty() || name == ".") continue;
            if (name == "..") {
                if (names.empty()) escaped = true;
                else names.pop_back();
                continue;
            }
            names.push_back(DeviceNameFromHost(name));
        }
        if (escaped) return false;
        std::u16string out;
        for (auto& name : names) out += u"\\" + name;
        *devicePath = out.empty() ? std::u16string(u"\\") : out;
        return true;
    }
    return false;
}
