// ShellExecuteEx: opens a program, a shortcut (its target with its
// arguments), a folder or a document. A document goes to the open command of
// its type in HKEY_CLASSES_ROOT, else to the host's opener. Commands are split
// into arguments before the file's name is put in, so a name is always one
// argument and never reaches a shell.
#include "device/files.h"
#include "device/kernel.h"
#include "device/shell.h"
#include "files/paths.h"
#include "kernel/entry_guard.h"
#include "shell/classes.h"
#include "shell/command_line.h"
#include "shell/processes.h"
#include "shell/shell_files.h"
#include "shell/shortcut_format.h"

namespace {

constexpr int kMaxShortcutHops = 8;  // a shortcut to a shortcut to ...: cycles end here
constexpr DWORD kNoAssociation = 1155;

struct Request {
    const WCHAR* directory;
    PROCESS_INFORMATION* process;
};

bool DeviceFileExists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::u16string JoinArguments(const std::vector<std::u16string>& args) {
    std::u16string line;
    for (auto& arg : args) line += (line.empty() ? u"" : u" ") + QuoteArgument(arg);
    return line;
}

bool Run(const std::u16string& program, const std::vector<std::string>& args, const std::u16string& commandLine,
         const Request& request) {
    std::string host;
    std::u16string device;
    if (!FindProgram(program, &host, &device)) return false;
    return StartProgram(host, device, args, commandLine, request.directory, request.process);
}

// The open command of a type: "%1" in any argument becomes the file.
bool RunCommand(const std::u16string& command, const std::u16string& file, const std::u16string& parameters,
                const Request& request) {
    std::vector<std::u16string> args = SplitCommandLine(command);
    if (args.empty()) {
        SetLastError(kNoAssociation);
        return false;
    }
    bool placed = false;
    for (size_t i = 1; i < args.size(); ++i) {
        for (size_t at; (at = args[i].find(u"%1")) != std::u16string::npos;) {
            args[i].replace(at, 2, file);
            placed = true;
        }
    }
    if (!placed) args.push_back(file);
    for (auto& extra : SplitCommandLine(parameters)) args.push_back(extra);
    std::u16string program = args.front();
    args.erase(args.begin());
    return Run(program, HostArguments(args), JoinArguments(args), request);
}

// The host's own opener for what the device does not know.
bool OpenOnHost(const std::string& hostPath, const Request& request) {
    std::string opener;
    std::u16string unused;
    if (!FindProgram(u"xdg-open", &opener, &unused)) {
        SetLastError(kNoAssociation);
        return false;
    }
    return StartProgram(opener, unused, {hostPath}, u"", request.directory, request.process);
}

bool OpenPath(const std::u16string& path, const std::u16string& parameters, const Request& request, int hops) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A bare name is a program of \Windows or of the host.
        if (path.find_first_of(u"\\/") != std::u16string::npos) return false;
        std::vector<std::u16string> args = SplitCommandLine(parameters);
        return Run(path, HostArguments(args), parameters, request);
    }
    std::string host;
    if (!ResolveDevicePath(path.c_str(), &host)) return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        std::u16string command;
        if (ReadClassString(u"Folder\\Shell\\Open\\Command", nullptr, &command) && !command.empty())
            return RunCommand(command, path, parameters, request);
        return OpenOnHost(host, request);
    }
    std::u16string extension = LowerExtension(path);
    if (extension == u".lnk") {
        WCHAR target[2 * MAX_PATH];
        if (hops >= kMaxShortcutHops) {
            SetLastError(ERROR_BAD_FORMAT);
            return false;
        }
        if (!SHGetShortcutTarget(path.c_str(), target, int(std::size(target)))) return false;
        ShortcutCommand command = SplitShortcutTarget(target, DeviceFileExists);
        std::u16string arguments = command.arguments;
        if (!parameters.empty()) arguments += (arguments.empty() ? u"" : u" ") + parameters;
        return OpenPath(command.path, arguments, request, hops + 1);
    }
    if (IsHostExecutable(host)) {
        std::vector<std::u16string> args = SplitCommandLine(parameters);
        return Run(path, HostArguments(args), parameters, request);
    }
    if (extension == u".exe") {
        SetLastError(ERROR_BAD_FORMAT);  // a program, but not one this host can run
        return false;
    }
    std::u16string command;
    if (OpenCommandOfExtension(extension, &command)) return RunCommand(command, path, parameters, request);
    return OpenOnHost(host, request);
}

HINSTANCE ResultCode(DWORD error) {
    // What hInstApp tells of a failure: the old shell's codes (2, 3, 5, 31 for no association).
    UINT_PTR code = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED
                        ? error
                        : error == kNoAssociation ? 31 : 0;
    return reinterpret_cast<HINSTANCE>(code);
}

}  // namespace

extern "C" BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
    return GuardEntry(BOOL(FALSE), [&]() -> BOOL {
        if (!info || !info->lpFile || !*info->lpFile) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        info->hProcess = nullptr;
        if (info->lpVerb && *info->lpVerb && std::u16string(info->lpVerb) != u"open") {
            SetLastError(kNoAssociation);
            info->hInstApp = ResultCode(kNoAssociation);
            return FALSE;
        }
        PROCESS_INFORMATION process{};
        Request request{info->lpDirectory, &process};
        std::u16string parameters = info->lpParameters ? info->lpParameters : u"";
        if (!OpenPath(info->lpFile, parameters, request, 0)) {
            info->hInstApp = ResultCode(GetLastError());
            return FALSE;
        }
        if (process.hThread) CloseHandle(process.hThread);
        if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = process.hProcess;
        else if (process.hProcess) CloseHandle(process.hProcess);
        info->hInstApp = reinterpret_cast<HINSTANCE>(UINT_PTR(42));
        SetLastError(0);
        return TRUE;
    });
}
