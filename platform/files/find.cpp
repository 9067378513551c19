// FindFirstFileW / FindNextFileW / FindClose. The whole folder is read when
// the search starts and handed out in creation order (birth time where the
// host keeps it, then inode number), so the order is stable and follows the
// order in which files were made, as a person expects of the device.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "device/kernel.h"
#include "files/attributes.h"
#include "files/host_names.h"
#include "files/paths.h"
#include "kernel/handles.h"
#include "kernel/text.h"

namespace {

struct FoundEntry {
    WIN32_FIND_DATAW data;
    int64_t bornSec, bornNsec;
    uint64_t inode;
    std::string hostName;
};

struct FindObject : KernelObject {
    FindObject() : KernelObject(kKindFind) {}
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

bool ReadEntry(int dirFd, const std::string& folder, const std::string& name, FoundEntry* out) {
    struct statx sx;
    if (statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    struct stat st{};
    if (S_ISLNK(sx.stx_mode)) {
        // Listed only when it leads to something inside the device.
        int fd = OpenBelowDeviceRoot(folder.empty() ? name : folder + "/" + name, O_PATH);
        if (fd < 0) return false;
        bool ok = fstat(fd, &st) == 0;
        close(fd);
        if (!ok) return false;
    } else {
        st.st_mode = sx.stx_mode;
        st.st_size = off_t(sx.stx_size);
        st.st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
        st.st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
        st.st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    }
    bool hasBirth = sx.stx_mask & STATX_BTIME;
    out->bornSec = hasBirth ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
    out->bornNsec = hasBirth ? sx.stx_btime.tv_nsec : sx.stx_ctime.tv_nsec;
    out->inode = sx.stx_ino;
    out->hostName = name;

    WIN32_FIND_DATAW& data = out->data;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = AttributesFromStat(st, name);
    timespec born{time_t(out->bornSec), long(out->bornNsec)};
    data.ftCreationTime = FileTimeFrom(born);
    data.ftLastAccessTime = FileTimeFrom(st.st_atim);
    data.ftLastWriteTime = FileTimeFrom(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    data.nFileSizeHigh = DWORD(size >> 32);
    data.nFileSizeLow = DWORD(size);
    data.dwOID = DWORD(sx.stx_ino);
    std::u16string deviceName = DeviceNameFromHost(name);
    if (deviceName.size() >= MAX_PATH) return false;
    CopyToBuffer(deviceName, data.cFileName, MAX_PATH);
    return true;
}

}  // namespace

extern "C" HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string text(pattern);
    size_t cut = text.find_last_of(u"\\/");
    std::u16string folderPath = cut == std::u16string::npos ? u"\\" : text.substr(0, cut + 1);
    std::u16string leaf = cut == std::u16string::npos ? text : text.substr(cut + 1);
    if (leaf.empty() || leaf == u"." || leaf == u"..") {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DeviceLocation folder;
    if (DWORD error = LocateDevicePath(folderPath.c_str(), &folder)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    int fd = folder.exists ? OpenBelowDeviceRoot(folder.relative, O_RDONLY | O_DIRECTORY) : -1;
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string foldedPattern = FoldName(leaf);
    auto* search = new FindObject;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesPattern(FoldName(DeviceNameFromHost(name)), foldedPattern)) continue;
        FoundEntry found;
        if (ReadEntry(dirfd(dir), folder.relative, name, &found)) search->entries.push_back(std::move(found));
    }
    closedir(dir);
    if (search->entries.empty()) {
        delete search;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(search->entries.begin(), search->entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        if (a.bornSec != b.bornSec) return a.bornSec < b.bornSec;
        if (a.bornNsec != b.bornNsec) return a.bornNsec < b.bornNsec;
        if (a.inode != b.inode) return a.inode < b.inode;
        return a.hostName < b.hostName;
    });
    *data = search->entries[0].data;
    search->next = 1;
    return RegisterKernelObject(search);
}

extern "C" BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
    auto* search = static_cast<FindObject*>(HandleObject(find, kKindFind));
    if (!search || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++].data;
    return TRUE;
}

extern "C" BOOL FindClose(HANDLE find) {
    if (!HandleObject(find, kKindFind)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(find);
}
