// devctl install DIR [--with-satellite]: puts the programs of a build (DIR
// holds the built programs, e.g. build/bin) into the device: kivra.exe and
// kivset.exe into \Program Files\Orbilo\ when they were built, and the
// platform's device programs (the help viewer) and the programs' help file
// into \Windows\.
// The satellite kivra.dll that a build makes is a sample translation; it
// changes the launcher's language, so it goes in only when asked for. Without
// the option, a copy of that same sample left by an earlier install is taken
// out again; any other kivra.dll (a translator's own) stays.
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    {"peghelp", u"\\Windows\\peghelp.exe", true},
    {"kivra.htm", u"\\Windows\\kivra.htm", false},
};
const Program kSatellite = {"kivra.dll", u"\\Program Files\\Orbilo\\kivra.dll", false};

bool CopyInto(const fs::path& from, const char16_t* devicePath) {
    CreateDirectoryW(u"\\Program Files", nullptr);
    CreateDirectoryW(u"\\Program Files\\Orbilo", nullptr);
    CreateDirectoryW(u"\\Windows", nullptr);
    std::string host;
    if (!ResolveDevicePath(devicePath, &host)) return false;
    // A running program's image cannot be written over ("Text file busy"):
    // the new file is written beside it, under a hidden name, and renamed
    // into place, so the running one keeps its image and the next start
    // gets the new one.
    const fs::path target = host;
    const fs::path beside = target.parent_path() / ("." + target.filename().string() + ".new");
    std::error_code error;
    fs::copy_file(from, beside, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(beside, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(beside, ignored);
        fprintf(stderr, "devctl: %s: %s\n", host.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string* content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Removes the installed satellite when it is the very sample at `built`.
bool RemoveSampleSatellite(const fs::path& built) {
    std::string host;
    if (!ResolveDevicePath(kSatellite.into, &host)) return true;
    std::string installed, sample;
    if (!ReadWhole(host, &installed) || !ReadWhole(built, &sample) || installed != sample) return true;
    std::error_code error;
    fs::remove(host, error);
    if (error) {
        fprintf(stderr, "devctl: %s: %s\n", host.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int Install(int argc, char** argv) {
    bool withSatellite = false;
    const char* folder = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (!strcmp(argv[i], "--with-satellite")) {
            withSatellite = true;
        } else if (!folder && argv[i][0] != '-') {
            folder = argv[i];
        } else {
            return DevctlUsage();
        }
    }
    if (!folder) return DevctlUsage();
    const fs::path dir = folder;
    if (!fs::is_directory(dir)) {
        fprintf(stderr, "devctl: %s is not a folder\n", folder);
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
    const fs::path satellite = dir / kSatellite.built;
    if (withSatellite) {
        if (!fs::is_regular_file(satellite)) {
            fprintf(stderr, "devctl: %s was not built\n", satellite.c_str());
            return kExitFailure;
        }
        if (!CopyInto(satellite, kSatellite.into)) return kExitFailure;
        printf("%s\n", satellite.filename().c_str());
    } else if (fs::is_regular_file(satellite) && !RemoveSampleSatellite(satellite)) {
        return kExitFailure;
    }
    return installed ? kExitOk : kExitFailure;
}

DevctlCommand installCommand("install", "install DIR [--with-satellite]", Install);

}  // namespace
