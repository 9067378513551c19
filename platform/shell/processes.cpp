// CreateProcessW and GetExitCodeProcess. Every child is
// waited for by a small thread of its own, so none is left a zombie whether
// or not the caller keeps its handle; the handles share what that thread saw.
#include "shell/processes.h"

#include <errno.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <thread>

#include "files/paths.h"
#include "kernel/device_root.h"
#include "kernel/entry_guard.h"
#include "kernel/handles.h"
#include "kernel/search_list.h"
#include "kernel/text.h"
#include "kernel/waitable.h"
#include "shell/command_line.h"

extern char** environ;

namespace {

struct ProcessObject : WaitableObject {
    ProcessObject(std::shared_ptr<Completion> completion, pid_t pid)
        : WaitableObject(kKindProcess, std::move(completion)), pid(pid) {}
    pid_t pid;
};

void WatchChild(pid_t pid, std::shared_ptr<Completion> completion) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    completion->Finish(WIFEXITED(status) ? DWORD(WEXITSTATUS(status)) : DWORD(128 + WTERMSIG(status)));
}


bool FindOnDevice(const std::u16string& path, std::string* hostPath, std::u16string* devicePath) {
    DeviceLocation location;
    if (LocateDevicePath(path.c_str(), &location) != 0 || !location.exists) return false;
    *hostPath = HostPathOf(location);
    DevicePathFromHost(*hostPath, devicePath);
    return true;
}

}  // namespace

bool FindOnHostPath(const std::string& name, std::string* found) {
    for (const std::string& dir : HostSearchList("PATH", "/usr/local/bin:/usr/bin:/bin")) {
        if (dir[0] != '/') continue;  // a relative PATH entry depends on where we stand
        std::string candidate = dir + "/" + name;
        if (IsHostExecutable(candidate)) {
            *found = candidate;
            return true;
        }
    }
    return false;
}

bool IsHostExecutable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> HostArguments(const std::vector<std::u16string>& args) {
    std::vector<std::string> out;
    for (auto& arg : args) out.push_back(ToUtf8(arg));
    return out;
}

bool FindProgram(const std::u16string& program, std::string* hostPath, std::u16string* devicePath) {
    devicePath->clear();
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    bool bare = program.find_first_of(u"\\/") == std::u16string::npos;
    if (!FindOnDevice(bare ? u"\\Windows\\" + program : program, hostPath, devicePath)) {
        std::string name = ToUtf8(program);
        if (!bare || name == "." || name == ".." || !FindOnHostPath(name, hostPath)) {
            SetLastError(bare ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
            if (!bare) {
                DeviceLocation location;
                if (LocateDevicePath(program.c_str(), &location) == 0 && location.parentExists)
                    SetLastError(ERROR_FILE_NOT_FOUND);
            }
            return false;
        }
    }
    if (!IsHostExecutable(*hostPath)) {
        struct stat st;
        SetLastError(stat(hostPath->c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT);
        return false;
    }
    return true;
}

bool StartProgram(const std::string& hostPath, const std::u16string& devicePath,
                  const std::vector<std::string>& args, const std::u16string& commandLine,
                  const WCHAR* currentDirectory, PROCESS_INFORMATION* info) {
    std::vector<std::string> argv{hostPath};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, "DEVICE_COMMAND_LINE=", 20) && strncmp(*e, "DEVICE_PROGRAM=", 15) &&
            strncmp(*e, "DEVICE_DIR=", 11))
            env.push_back(*e);
    }
    env.push_back("DEVICE_COMMAND_LINE=" + ToUtf8(commandLine));
    env.push_back("DEVICE_DIR=" + DeviceRoot());
    if (!devicePath.empty()) env.push_back("DEVICE_PROGRAM=" + ToUtf8(devicePath));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string directory;
    if (currentDirectory && *currentDirectory) {
        DeviceLocation location;
        if (LocateDevicePath(currentDirectory, &location) != 0 || !location.exists) {
            posix_spawn_file_actions_destroy(&actions);
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        directory = HostPathOf(location);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    std::vector<char*> argp, envp;
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    int error = posix_spawn(&pid, hostPath.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : error == ENOEXEC ? ERROR_BAD_FORMAT : ERROR_ACCESS_DENIED);
        return false;
    }
    auto state = std::make_shared<Completion>();
    std::thread(WatchChild, pid, state).detach();
    if (info) {
        info->hProcess = RegisterKernelObject(new ProcessObject(state, pid));
        info->hThread = RegisterKernelObject(new ProcessObject(state, pid));
        info->dwProcessId = DWORD(pid);
        info->dwThreadId = DWORD(pid);
    }
    SetLastError(0);
    return true;
}

extern "C" {

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (info) *info = PROCESS_INFORMATION{};
        std::u16string line = commandLine ? std::u16string(commandLine) : std::u16string();
        std::vector<std::u16string> args = SplitCommandLine(line);
        std::u16string program;
        if (applicationName && *applicationName) {
            program = applicationName;
        } else if (!args.empty()) {
            // Without an application name the first word of the line names it.
            program = args.front();
            args.erase(args.begin());
            line = line.substr(EndOfFirstArgument(line));
        } else {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::string hostPath;
        std::u16string devicePath;
        if (!FindProgram(program, &hostPath, &devicePath)) return FALSE;
        return StartProgram(hostPath, devicePath, HostArguments(args), line, currentDirectory, info);
    });
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL { return ExitCodeOf(handle, kKindProcess, exitCode); });
}

}  // extern "C"
