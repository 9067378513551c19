// Opening fontconfig and FreeType by their library names (see
// font_libraries.h). Their own symbols stay local to them: nothing else in
// a program looks them up.
#include "gdi/font_libraries.h"

#include <dlfcn.h>

namespace {

bool Resolve(void* library, const char* name, void* slot) {
    void* address = library ? dlsym(library, name) : nullptr;
    *static_cast<void**>(slot) = address;
    return address != nullptr;
}

// The libraries' names as their packages install them for programs: the
// interface version in the name is the one the headers above describe.
const FontLibraries* Open() {
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    static FontLibraries libs;
    bool complete = true;
    auto library = [&](const char* name) { return name[0] == 'F' && name[1] == 'c' ? fontconfig : freetype; };
#define ORBILO_RESOLVE(name) complete = Resolve(library(#name), #name, &libs.name) && complete;
    ORBILO_FONT_FUNCTIONS(ORBILO_RESOLVE)
#undef ORBILO_RESOLVE
    return complete ? &libs : nullptr;
}

}  // namespace

const FontLibraries* FontLibs() {
    static const FontLibraries* const libs = Open();
    return libs;
}
