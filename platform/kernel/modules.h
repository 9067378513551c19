// The module table: the running program's own module (its embedded
// resources) and the libraries LoadLibraryW has loaded, each behind an
// HMODULE that is checked before it is trusted.
#pragma once

#include <stddef.h>
#include <sys/types.h>

#include <string>

#include "device/kernel.h"
#include "kernel/resource_directory.h"

enum class ModuleKind { Program, Builtin, ResourceLibrary, HostLibrary };

struct Module {
    ModuleKind kind = ModuleKind::Program;
    std::u16string path;  // device path (a program outside the device: its host path)
    std::u16string builtinName;
    // A library found as a file: where it lies, and which file it is, so that
    // another name for the same file gives the same module.
    std::string hostPath;
    dev_t device = 0;
    ino_t inode = 0;
    long references = 1;
    ResourceDirectory resources;
    void* hostHandle = nullptr;  // dlopen handle of a host library
    int hostFd = -1;             // its file, held open while it is loaded
};

// The module behind a handle (null: the program), or null when the handle is
// not a live module.
Module* ModuleFromHandle(HMODULE handle);

// Called once by the program entry with the program's embedded .res bytes,
// which must stay valid for the life of the process. False when they do not
// parse (the program then has no resources).
bool SetProgramResources(const void* bytes, size_t size);
// The program's device path (tests set one; normally it comes from the
// program file's place on the device).
void SetProgramPath(const std::u16string& devicePath);
