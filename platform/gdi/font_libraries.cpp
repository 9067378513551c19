// Opening fontconfig and FreeType by their library names (see
// font_libraries.h), as their packages install them for programs: the
// interface version in each name is the one the headers describe.
#include "gdi/font_libraries.h"

#include "kernel/host_functions.h"

namespace {

const FontLibraries* Open() {
    static FontLibraries functions;
    bool fontconfig = ORBILO_OPEN_HOST_LIBRARY("libfontconfig.so.1", ORBILO_FONTCONFIG_FUNCTIONS, functions);
    bool freetype = ORBILO_OPEN_HOST_LIBRARY("libfreetype.so.6", ORBILO_FREETYPE_FUNCTIONS, functions);
    return fontconfig && freetype ? &functions : nullptr;
}

}  // namespace

const FontLibraries* FontLibs() {
    static const FontLibraries* const functions = Open();
    return functions;
}
