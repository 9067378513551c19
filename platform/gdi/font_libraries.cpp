// Opening fontconfig and FreeType by their library names (see
// font_libraries.h), as their packages install them for programs: the
// interface version in each name is the one the headers describe.
#include "gdi/font_libraries.h"

#include "kernel/host_functions.h"

#define ORBILO_FONT_FUNCTION_NAME(name) #name,
#define ORBILO_FONT_FUNCTION_SLOT(name) &functions.name,

namespace {

const FontLibraries* Open() {
    static FontLibraries functions;
    const char* const fontconfigNames[] = {ORBILO_FONTCONFIG_FUNCTIONS(ORBILO_FONT_FUNCTION_NAME)};
    void* const fontconfigSlots[] = {ORBILO_FONTCONFIG_FUNCTIONS(ORBILO_FONT_FUNCTION_SLOT)};
    const char* const freetypeNames[] = {ORBILO_FREETYPE_FUNCTIONS(ORBILO_FONT_FUNCTION_NAME)};
    void* const freetypeSlots[] = {ORBILO_FREETYPE_FUNCTIONS(ORBILO_FONT_FUNCTION_SLOT)};
    bool fontconfig = OpenHostFunctions("libfontconfig.so.1", fontconfigNames, fontconfigSlots,
                                        int(sizeof fontconfigNames / sizeof *fontconfigNames));
    bool freetype = OpenHostFunctions("libfreetype.so.6", freetypeNames, freetypeSlots,
                                      int(sizeof freetypeNames / sizeof *freetypeNames));
    return fontconfig && freetype ? &functions : nullptr;
}

}  // namespace

const FontLibraries* FontLibs() {
    static const FontLibraries* const functions = Open();
    return functions;
}
