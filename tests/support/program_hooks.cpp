// The start-up's own calls, made for the test program.
#include "program_hooks.h"

#include "kernel/modules.h"

// Defined by the resource object that orbilo_add_resources adds to a test;
// absent (null) in one without resources.
extern "C" {
extern const unsigned char orbilo_program_resources[] __attribute__((weak));
extern const unsigned char orbilo_program_resources_end[] __attribute__((weak));
}

bool UseEmbeddedResources() {
    if (!orbilo_program_resources || !orbilo_program_resources_end) return false;
    return SetProgramResources(orbilo_program_resources,
                               size_t(orbilo_program_resources_end - orbilo_program_resources));
}

void PlaceProgramAt(const std::u16string& devicePath) { SetProgramPath(devicePath); }
