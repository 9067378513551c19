#include "host_clipboard.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "device.h"
#include "message_queue.h"
#include "xvfb.h"

extern char** environ;

namespace {

std::string TempFile(const char* name) {
    const char* dir = getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name + "." + std::to_string(getpid());
}

// Starts xclip with its output to a file (or nowhere); its pid, or 0.
// Not through a pipe: the copy of xclip that stays behind would hold it.
pid_t StartXclip(std::vector<std::string> args, const std::string& output) {
    args.insert(args.begin(), "/usr/bin/xclip");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Waits for it to end, dispatching this process's messages meanwhile; true
// when it ended well.
bool AwaitXclip(pid_t pid) {
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 5000 && !ended; waited += 5) {
        DispatchQueued();
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) usleep(5000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool HostPaste(std::string* utf8) {
    const std::string path = TempFile("host_paste");
    pid_t pid = StartXclip({"-o", "-selection", "clipboard"}, path);
    const bool done = pid && AwaitXclip(pid);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path.c_str());
    *utf8 = text.str();
    return done;
}

bool HostCopy(const std::string& utf8) {
    const std::string path = TempFile("host_copy");
    {
        std::ofstream out(path, std::ios::binary);
        out << utf8;
    }
    pid_t pid = StartXclip({"-i", "-selection", "clipboard", path}, "");
    bool done = pid && AwaitXclip(pid);
    unlink(path.c_str());
    // The copy of xclip that stays behind takes the selection in its own
    // time: the text is there once a host program can read it back.
    std::string back;
    return done && WaitFor(5000, [&] { return HostPaste(&back) && back == utf8; });
}
