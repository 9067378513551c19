// The launcher's scan where the host refuses openat2, as some kernels,
// container runtimes and tools do: the menutree tool run under a seccomp
// filter that fails every openat2 gives the same tree as without it, and
// says once on standard error that it walks paths name by name.
#include <errno.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "menu_fixture.h"

namespace {

constexpr int kNoFilter = 99;  // the child could not install the filter

// Fails openat2 with `error` and lets every other call through. openat2 has
// the same number on every architecture that has it.
bool RefuseOpenat2(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {(unsigned short)std::size(filter), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NoOpenat2Test : public MenuTest {
protected:
    // menutree on `folder` with openat2 failing with `error` (0: allowed);
    // its exit code, standard output and standard error.
    int RunMenutree(const std::string& folder, int error, std::string* out, std::string* err) {
        std::string outPath = DeviceDir() + "/menutree.out", errPath = DeviceDir() + "/menutree.err";
        std::string program = std::string(ORBILO_BINARY_DIR) + "/bin/menutree";
        pid_t pid = fork();
        if (pid == 0) {
            int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
            unsetenv("ORBILO_FILES_WALK");  // the walk must come from the refusal itself
            if (error && !RefuseOpenat2(error)) _exit(kNoFilter);
            execl(program.c_str(), program.c_str(), "--device", DeviceDir().c_str(), folder.c_str(), (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        *out = ReadWhole(outPath);
        *err = ReadWhole(errPath);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(NoOpenat2Test, MenuIsCompleteAndTheWalkIsSaidOnce) {
    WriteHostFile("menu/b", "b");
    WriteHostFile("menu/A Folder/x", "x");
    WriteHostFile("Docs/Letter.txt", "l");
    WriteShortcut("menu/Docs.lnk", "\\docs");          // a folder shortcut, spelt in another case
    WriteShortcut("menu/Letter.lnk", "\\Docs\\Letter.txt");
    WriteShortcut("menu/Gone.lnk", "\\nowhere");
    ASSERT_EQ(symlink("../Docs", HostPath("menu/Linked").c_str()), 0);   // a link that stays inside
    ASSERT_EQ(symlink("/etc", HostPath("menu/Escape").c_str()), 0);      // and one that does not
    ASSERT_EQ(symlink("../../..", HostPath("menu/Up").c_str()), 0);

    std::string expected, err;
    ASSERT_EQ(RunMenutree("\\menu", 0, &expected, &err), 0);
    if (err.find("openat2") != std::string::npos) GTEST_SKIP() << "this host refuses openat2 to every process";
    EXPECT_EQ(err, "");
    ASSERT_NE(expected.find("Linked"), std::string::npos) << expected;
    EXPECT_EQ(expected.find("Escape"), std::string::npos) << expected;
    EXPECT_EQ(expected.find("\tUp"), std::string::npos) << expected;

    for (int error : {ENOSYS, EPERM}) {
        std::string out;
        int code = RunMenutree("\\menu", error, &out, &err);
        if (code == kNoFilter) GTEST_SKIP() << "this host lets no process install a seccomp filter";
        EXPECT_EQ(code, 0) << error;
        EXPECT_EQ(out, expected) << error;
        size_t said = err.find("openat2");
        EXPECT_NE(said, std::string::npos) << error;
        EXPECT_EQ(err.find("openat2", said + 1), std::string::npos) << "said once: " << err;
    }
}

}  // namespace
