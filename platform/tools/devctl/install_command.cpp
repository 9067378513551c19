// devctl install DIR: puts the programs of a build (DIR holds the built
// programs, e.g. build/bin) into the device: kivra.exe, kivset.exe and
// kivra.dll into \Program Files\Orbilo\ when they were built, and the
// platform's device programs (the help viewer) into \Windows\.
#include <stdio.h>

#include <filesystem>
#include <string>

#include "devctl/command.h"
#include "device.h"
#include "files/paths.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* built;     // name in DIR
    const char16_t* into;  // device path
    bool required;
};

const Program kPrograms[] = {
    {"kivra.exe", u"\\Program Files\\Orbilo\\kivra.exe", false},
    {"kivset.exe", u"\\Program Files\\Orbilo\\kivset.exe", false},
    {"kivra.dll", u"\\Program Files\\Orbilo\\kivra.dll", false},
    {"peghelp", u"\\Windows\\peghelp.exe", true},
};

bool CopyInto(const fs::path& from, const char16_t* devicePath) {
    CreateDirectoryW(u"\\Program Files", nullptr);
    CreateDirectoryW(u"\\Program Files\\Orbilo", nullptr);
    CreateDirectoryW(u"\\Windows", nullptr);
    std::string host;
    if (!ResolveDevicePath(devicePath, &host)) return false;
    std::error_code error;
    fs::copy_file(from, host, fs::copy_options::overwrite_existing, error);
    if (error) {
        fprintf(stderr, "devctl: %s: %s\n", host.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int Install(int argc, char** argv) {
    if (argc != 1) return DevctlUsage();
    const fs::path dir = argv[0];
    if (!fs::is_directory(dir)) {
        fprintf(stderr, "devctl: %s is not a folder\n", argv[0]);
        return kExitFailure;
    }
    int installed = 0;
    for (const Program& p : kPrograms) {
        const fs::path from = dir / p.built;
        if (!fs::is_regular_file(from)) {
            if (p.required) {
                fprintf(stderr, "devctl: %s was not built\n", from.c_str());
                return kExitFailure;
            }
            continue;
        }
        if (!CopyInto(from, p.into)) return kExitFailure;
        printf("%s\n", from.filename().c_str());
        ++installed;
    }
    return installed ? kExitOk : kExitFailure;
}

DevctlCommand installCommand("install", "install DIR", Install);

}  // namespace
