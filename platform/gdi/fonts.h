// Font faces for LOGFONTW records: fontconfig picks the file, FreeType
// renders anti-aliased glyphs. A face and its glyphs live as long as a font
// object holds it, so a menu that redraws often rasterises each glyph once;
// faces no font holds stay for a while (the most recently used few), so a
// font made again and again finds its face, and a stream of different fonts
// does not keep one face each for ever.
#pragma once

#include <stdint.h>

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/gdi.h"

struct Glyph {
    std::vector<uint8_t> coverage;  // width * rows, 0..255
    int width = 0;
    int rows = 0;
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int advance = 0;  // whole pixels
};

struct FontFace {
    void* ftFace = nullptr;  // FT_Face
    int em = 12;             // character height in pixels
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;  // as asked
    bool italic = false;
    bool emboldenGlyphs = false;  // asked bold, the file is not
    bool slantGlyphs = false;     // asked italic, the file is upright
    int underlinePosition = 1;    // rows below the baseline
    int lineThickness = 1;
    std::mutex lock;
    Glyph ascii[128];
    bool asciiLoaded[128] = {};
    std::unordered_map<uint32_t, Glyph> others;
    // Faces that supply characters this one lacks, by file: FT_Face each.
    std::unordered_map<std::string, void*> fallbacks;
    // The cache's bookkeeping (under its lock).
    std::string cacheKey;
    int holders = 0;        // font objects that hold the face
    size_t glyphBytes = 0;   // coverage of the glyphs rendered (under `lock`)
    size_t othersBytes = 0;  // of those, in `others`
    bool idle = false;
    std::list<FontFace*>::iterator idleAt;
};

// The face of a font object, matched on first use (so that contexts which
// never draw text never start fontconfig), and held until the object is
// deleted; never null (the default face stands in for anything that cannot
// be had).
struct Font;
FontFace* FaceOfFont(Font* font);
// Reads fontconfig's configuration and font list, which takes milliseconds,
// and makes the face of the stock system font (the one a context starts
// with, and the menus' usual font), left in the cache of idle faces; a
// program calls it on a thread of its own at start, so that its first font
// waits for no more than the rest of that work.
void PrepareFonts();
// A font object's face let go, when the object dies.
void ReleaseFontFace(FontFace* face);
// Faces in the cache, held or idle (for tests).
size_t CachedFontFaces();
// Lets go of fontconfig's configuration when no match has needed it for
// idleMs (the message loop's sleeps ask with kFontconfigIdleMs); the next
// match reads it again. True when it went. Faces and their glyphs stay.
constexpr DWORD kFontconfigIdleMs = 2000;
bool ReleaseFontconfig(DWORD idleMs);
// The glyph of a code point, rendered on first use. The reference holds until
// the next call for the same face (glyphs past the first 128 characters are
// kept up to a budget, then dropped together).
const Glyph& GlyphFor(FontFace* face, uint32_t codePoint);
// The family name of the file behind a face (for tests and diagnostics).
const char* FontFaceFamily(FontFace* face);
