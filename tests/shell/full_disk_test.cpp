// Shortcuts on a full disk, for real: a child mounts a small tmpfs over the
// StartUp folder in a mount namespace of its own (the mount goes with it),
// fills it, and tells what SHCreateShortcut did and what the folder then
// holds. Where this host lets no test mount, the test is skipped.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"

namespace {

bool WriteText(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

// A mount namespace of this (single-threaded) child's own: as root, or as
// root of a new user namespace where the host allows those.
std::string EnterOwnMountNamespace() {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + strerror(errno);
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + strerror(errno);
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user namespace";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private mounts: ") + strerror(errno);
    return "";
}

class FullDisk : public DeviceTest {
protected:
    std::string Folder() const { return HostPath("Windows/StartUp"); }

    // The folder's names and each shortcut's content, one line.
    std::string Contents() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(Folder().c_str())) {
            while (dirent* entry = readdir(dir))
                if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        std::string text = "folder:";
        for (const std::string& name : names) {
            text += " " + name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0) {
                std::ifstream in(Folder() + "/" + name, std::ios::binary);
                std::stringstream content;
                content << in.rdbuf();
                text += "=[" + content.str() + "]";
            }
        }
        return text;
    }

    std::string Create(const char16_t* target) {
        WCHAR path[] = u"\\Windows\\StartUp\\Orbilo.lnk";
        std::u16string text = target;
        SetLastError(0);
        BOOL made = SHCreateShortcut(path, text.data());
        return std::string(made ? "made" : "refused, error " + std::to_string(GetLastError())) + "; " + Contents();
    }

    // What the child saw, a line per step, or "skip: why".
    std::string RunInChild() {
        int report[2];
        if (pipe(report) != 0) return "skip: no pipe";
        pid_t pid = fork();
        if (pid == 0) {
            close(report[0]);
            std::string text = Steps();
            ssize_t ignored = write(report[1], text.data(), text.size());
            (void)ignored;
            _exit(0);
        }
        close(report[1]);
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        close(report[0]);
        waitpid(pid, nullptr, 0);
        return text;
    }

    std::string Steps() {
        std::string why = EnterOwnMountNamespace();
        if (!why.empty()) return "skip: " + why;
        if (mount("tmpfs", Folder().c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: mount tmpfs: ") + strerror(errno);
        std::string filler = Folder() + "/filler";
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        char block[4096] = {};
        while (write(fd, block, sizeof block) > 0) {
        }
        std::string steps = "full, none before: " + Create(u"\"\\Program Files\\Orbilo\\kivra.exe\" /s") + "\n";
        off_t size = lseek(fd, 0, SEEK_END);
        ftruncate(fd, size - 16384);
        steps += "with room: " + Create(u"\"\\Program Files\\Orbilo\\kivra.exe\" /s") + "\n";
        while (write(fd, block, sizeof block) > 0) {
        }
        steps += "full, one before: " + Create(u"\\Windows\\other.exe") + "\n";
        close(fd);
        return steps;
    }
};

TEST_F(FullDisk, AShortcutIsWrittenWholeOrNotAtAll) {
    MakeHostDir("Windows/StartUp");
    std::string report = RunInChild();
    if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << "no small disk can be mounted here (" << report.substr(6) << ")";
    const std::string shortcut = "Orbilo.lnk=[36#\"\\Program Files\\Orbilo\\kivra.exe\" /s]";
    EXPECT_EQ(report,
              "full, none before: refused, error 29; folder: filler\n"
              "with room: made; folder: " + shortcut + " filler\n"
              "full, one before: refused, error 29; folder: " + shortcut + " filler\n");
}

}  // namespace
