// Starting host programs for the device: from an argument vector, never
// through a shell.
#pragma once

#include <string>
#include <vector>

#include "device/kernel.h"

// The host executable for a program name: a device path (a host executable
// stored on the device), or a bare name looked up in \Windows and then on
// the host's PATH. False with the last error set when there is none.
bool FindProgram(const std::u16string& program, std::string* hostPath, std::u16string* devicePath);
// A bare name on the host's PATH (absolute entries only).
bool FindOnHostPath(const std::string& name, std::string* found);
// A regular host file that may be run.
bool IsHostExecutable(const std::string& hostPath);
// Host text of device arguments.
std::vector<std::string> HostArguments(const std::vector<std::u16string>& args);
// Starts the host program with the arguments; the child sees commandLine in
// DEVICE_COMMAND_LINE and the device path of the program (when it lies on
// the device) in DEVICE_PROGRAM. The handles go into info when given.
// The arguments are host text already (UTF-8, or a host path's own bytes).
bool StartProgram(const std::string& hostPath, const std::u16string& devicePath,
                  const std::vector<std::string>& args, const std::u16string& commandLine,
                  const WCHAR* currentDirectory, PROCESS_INFORMATION* info);
