// devctl: the device's tool for people and tests.
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>

#include "devctl/command.h"
#include "descriptor_check.h"
#include "device_option.h"
#include "registry/registry_health.h"

namespace {
struct Entry {
    std::string usage;
    DevctlRun run;
};
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}
}  // namespace

DevctlCommand::DevctlCommand(const char* name, const char* usage, DevctlRun run) {
    Commands()[name] = Entry{usage, run};
}

int DevctlUsage() {
    fprintf(stderr, "usage: devctl [--device DIR] COMMAND ...\n");
    for (auto& [name, entry] : Commands()) fprintf(stderr, "  devctl %s\n", entry.usage.c_str());
    return kExitUsage;
}

int main(int argc, char** argv) {
    if (!ApplyDeviceOption(argc, argv) || argc < 2) return DevctlUsage();
    if (!strcmp(argv[1], "--help") || !strcmp(argv[1], "help")) {
        DevctlUsage();
        return kExitOk;
    }
    QuietRegistryNotes();  // devctl says itself why the registry cannot be used
    auto it = Commands().find(argv[1]);
    if (it == Commands().end()) {
        fprintf(stderr, "devctl: unknown command '%s'\n", argv[1]);
        return DevctlUsage();
    }
    int code = it->second.run(argc - 2, argv + 2);
    if (!DescriptorsSufficed("devctl", "the answer") && code == kExitOk) return kExitFailure;
    return code;
}
