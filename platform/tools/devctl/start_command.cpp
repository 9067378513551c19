// devctl start PROGRAM [COMMAND LINE]: starts a device program as the shell
// would (CreateProcessW), so a person or a script can run what is installed.
#include <stdio.h>

#include <string>

#include "devctl/command.h"
#include "device.h"
#include "kernel/text.h"

namespace {

int Start(int argc, char** argv) {
    if (argc < 1 || argc > 2) return DevctlUsage();
    std::u16string program = FromUtf8(argv[0]);
    std::u16string commandLine = argc == 2 ? FromUtf8(argv[1]) : std::u16string();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info)) {
        DWORD error = GetLastError();
        fprintf(stderr, "devctl: cannot start %s (error %u)\n", argv[0], unsigned(error));
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kExitNotFound : kExitFailure;
    }
    printf("%u\n", unsigned(info.dwProcessId));
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return kExitOk;
}

DevctlCommand g_start("start", "start PROGRAM [COMMAND-LINE]   (prints the process id)", Start);

}  // namespace
