// fontconfig and FreeType, opened by the platform when fonts are first
// needed rather than linked to every program: their loading then happens on
// the start-up thread of a program (see PrepareFonts), beside the program's
// own start, and not before its main(). Only fonts.cpp calls them.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

// Every function of the two libraries that the fonts use.
#define ORBILO_FONTCONFIG_FUNCTIONS(X)                                                                          \
    X(FcInit) X(FcFini) X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternAddString) X(FcPatternAddInteger)     \
    X(FcPatternAddBool) X(FcPatternAddCharSet) X(FcPatternGetString) X(FcPatternGetInteger)                     \
    X(FcPatternGetCharSet) X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcWeightFromOpenType)  \
    X(FcCharSetCreate) X(FcCharSetDestroy) X(FcCharSetAddChar) X(FcCharSetHasChar)
#define ORBILO_FREETYPE_FUNCTIONS(X)                                                                         \
    X(FT_Init_FreeType) X(FT_New_Face) X(FT_Done_Face) X(FT_Set_Pixel_Sizes) X(FT_Get_Sfnt_Table)              \
    X(FT_Get_Char_Index) X(FT_Load_Char) X(FT_Render_Glyph) X(FT_GlyphSlot_Embolden) X(FT_GlyphSlot_Oblique)

struct FontLibraries {
#define ORBILO_FONT_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    ORBILO_FONTCONFIG_FUNCTIONS(ORBILO_FONT_FUNCTION_POINTER)
    ORBILO_FREETYPE_FUNCTIONS(ORBILO_FONT_FUNCTION_POINTER)
#undef ORBILO_FONT_FUNCTION_POINTER
};

// The functions, the libraries opened on the first call (from any thread;
// a second caller waits for the first); null when a library or one of the
// functions cannot be had, and a program then draws no text.
const FontLibraries* FontLibs();
