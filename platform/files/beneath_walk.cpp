// The walk: a stack of the folders opened so far (O_PATH, without
// following), and the names still to go, to which a link's target is added
// in front.
#include "files/beneath_walk.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "kernel/split_text.h"

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own walk

void SplitInto(const std::string& path, std::deque<std::string>* names, bool inFront) {
    std::vector<std::string> parts = SplitDroppingEmpty(path, '/');
    names->insert(inFront ? names->begin() : names->end(), parts.begin(), parts.end());
}

// The target of the link `name` in `dirFd`, or false when it is no link.
bool ReadLink(int dirFd, const std::string& name, std::string* target) {
    char buffer[PATH_MAX];
    ssize_t n = readlinkat(dirFd, name.c_str(), buffer, sizeof buffer);
    if (n < 0 || size_t(n) >= sizeof buffer) return false;
    target->assign(buffer, size_t(n));
    return true;
}

struct FolderStack {
    int root;
    std::vector<int> opened;
    ~FolderStack() {
        for (int fd : opened) close(fd);
    }
    int Top() const { return opened.empty() ? root : opened.back(); }
};

// Opens `name` in `dirFd` without following it; -1 with errno, and with
// *isLink set when the name turned out to be a link (to be walked instead).
int OpenName(int dirFd, const std::string& name, int flags, unsigned mode, bool* isLink) {
    *isLink = false;
    int fd = openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
        // With O_PATH, O_NOFOLLOW opens a link itself instead of failing.
        struct stat st;
        if (!(flags & O_PATH) || fstat(fd, &st) != 0 || !S_ISLNK(st.st_mode)) return fd;
        close(fd);
        *isLink = true;
        return -1;
    }
    int error = errno;
    // A link ends the open with ELOOP, or ENOTDIR where a folder was asked for.
    std::string target;
    if ((error == ELOOP || error == ENOTDIR) && ReadLink(dirFd, name, &target)) *isLink = true;
    errno = error;
    return -1;
}

}  // namespace

int OpenBeneathByWalk(int dirFd, const std::string& relative, int flags, unsigned mode) {
    std::deque<std::string> names;
    SplitInto(relative, &names, false);
    FolderStack stack{dirFd, {}};
    int links = 0;
    while (!names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            if (stack.opened.empty()) {
                errno = EXDEV;
                return -1;
            }
            close(stack.opened.back());
            stack.opened.pop_back();
            continue;
        }
        bool last = names.empty();
        // Asked not to follow a link at the end: the host's open says what it is.
        if (last && (flags & O_NOFOLLOW)) return openat(stack.Top(), name.c_str(), flags | O_CLOEXEC, mode);
        bool isLink = false;
        int fd = last ? OpenName(stack.Top(), name, flags, mode, &isLink)
                      : OpenName(stack.Top(), name, O_PATH | O_DIRECTORY, 0, &isLink);
        if (isLink) {
            std::string target;
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return -1;
            }
            if (!ReadLink(stack.Top(), name, &target)) return -1;
            if (target.empty() || target[0] == '/') {
                errno = EXDEV;
                return -1;
            }
            SplitInto(target, &names, true);
            if (names.empty()) names.push_back(".");
            continue;
        }
        if (fd < 0) return -1;
        if (last) return fd;
        stack.opened.push_back(fd);
    }
    // The path ended in "." or "..", or was empty: it names a folder on the way.
    return openat(stack.Top(), ".", flags | O_CLOEXEC, mode);
}
