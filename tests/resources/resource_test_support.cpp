#include "resource_test_support.h"

#include <fstream>
#include <iterator>

#include "kernel/modules.h"

extern "C" {
extern const unsigned char orbilo_program_resources[];
extern const unsigned char orbilo_program_resources_end[];
}

std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


void UseSettingsResources() {
    SetProgramResources(orbilo_program_resources, size_t(orbilo_program_resources_end - orbilo_program_resources));
}

void UseLauncherResources() {
    // Kept for the life of the process: the module uses the bytes in place.
    static const std::string bytes = ReadHostFile(KIVRA_RES_FILE);
    SetProgramResources(bytes.data(), bytes.size());
}

std::string StringOf(HMODULE module, UINT id) {
    WCHAR buffer[300];
    return LoadStringW(module, id, buffer, 300) ? Narrow(buffer) : "<none>";
}
