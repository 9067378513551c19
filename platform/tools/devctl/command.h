// devctl's commands: each file registers its commands with a static
// DevctlCommand, and main dispatches on the first argument.
#pragma once

// Exit codes of devctl.
enum { kExitOk = 0, kExitFailure = 1, kExitNotFound = 2, kExitUsage = 64 };

// run gets the arguments after the command name; it returns the exit code.
typedef int (*DevctlRun)(int argc, char** argv);

struct DevctlCommand {
    DevctlCommand(const char* name, const char* usage, DevctlRun run);
};

// Prints the usage of every command to stderr and returns kExitUsage.
int DevctlUsage();
