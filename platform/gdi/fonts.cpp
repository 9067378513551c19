// Font matching with fontconfig and glyph rendering with FreeType. An empty
// face name and a face that fontconfig does not have both give DejaVu Sans,
// so a program that asks for a device font gets a predictable face.
#include "gdi/fonts.h"

#include <math.h>
#include <strings.h>

#include <algorithm>
#include <list>
#include <map>
#include <string>

#include "device/kernel.h"
#include "gdi/font_libraries.h"
#include "gdi/objects.h"
#include "kernel/address_space.h"
#include "kernel/entry_guard.h"
#include "kernel/idle_release.h"
#include "kernel/text.h"

// gcc says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORBILO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBILO_LEAK_CHECKER 1
#endif
#endif
#if defined(ORBILO_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
constexpr const char* kDefaultFamily = "DejaVu Sans";

// The libraries' functions, called only where FontLibs() gave them: a face
// with a FreeType face in it exists only then.
const FontLibraries& Lib() { return *FontLibs(); }

// fontconfig's configuration: read when a font is first matched, and let go
// of at a sleep of the message loop once no match has needed it for a while
// (it holds about 200 kB of a resident program's heap); a match after that
// reads it again. Every call into fontconfig holds this lock, so that the
// configuration never goes while one runs.
std::mutex& FontconfigLock() {
    static std::mutex lock;
    return lock;
}
bool g_fontconfigLoaded = false;  // under FontconfigLock
DWORD g_fontconfigUsedAt = 0;     // GetTickCount of the last match

bool ReleaseIdleFontconfig() { return ReleaseFontconfig(kFontconfigIdleMs); }

// fontconfig does not live through an allocation that fails while it reads
// its configuration or substitutes a pattern (it crashes in FcRuleDestroy or
// FcConfigSubstituteWithPat), so under a cap on the address space it is
// entered only with room for what it takes (well under a megabyte); without
// it a font has the empty face, and the next match tries again.
constexpr size_t kFontconfigRoom = size_t(4) << 20;
bool RoomForFontconfig() { return AddressSpaceLeft() >= kFontconfigRoom; }

// With FontconfigLock held: the configuration loaded, for one more match.
// fontconfig loses a block while it parses its configuration; the leak
// checker of sanitized builds is told to look away (on the calling thread,
// which may be the one PrepareFonts runs on).
bool LoadFontconfig() {
    g_fontconfigUsedAt = GetTickCount();
    if (g_fontconfigLoaded) WakeForIdleRelease(g_fontconfigUsedAt + kFontconfigIdleMs);
    if (!RoomForFontconfig()) return false;
    if (g_fontconfigLoaded) return true;
    if (!FontLibs()) return false;
#if defined(ORBILO_LEAK_CHECKER)
    __lsan_disable();
#endif
    // Without a configuration file fontconfig still matches what it has;
    // without memory for one it has no configuration (FcInit fails), and
    // the next match tries again.
    const bool loaded = Lib().FcInit();
#if defined(ORBILO_LEAK_CHECKER)
    __lsan_enable();
#endif
    if (!loaded) return false;
    g_fontconfigLoaded = true;
    WakeForIdleRelease(g_fontconfigUsedAt + kFontconfigIdleMs);
    static std::once_flag hooked;
    std::call_once(hooked, [] { RegisterIdleRelease(ReleaseIdleFontconfig); });
    return true;
}

void InitFontconfig() {
    std::lock_guard<std::mutex> hold(FontconfigLock());
    LoadFontconfig();
}

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// Faces that no font holds, kept for a font made again soon: a few, and
// with no more than so many bytes of glyphs among them.
constexpr size_t kMaxIdleFaces = 16;
constexpr size_t kMaxIdleGlyphBytes = size_t(32) << 20;
// Glyphs beyond the first 128 characters kept by one face.
constexpr size_t kMaxOtherGlyphBytes = size_t(8) << 20;

struct FaceCache {
    std::map<std::string, FontFace*> faces;
    std::list<FontFace*> idle;  // most recently let go first
    size_t idleGlyphBytes = 0;
};
FaceCache& Cache() {
    // Never destroyed: fonts may die during the exit.
    static FaceCache& cache = *new FaceCache;
    return cache;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (!FontLibs() || Lib().FT_Init_FreeType(&lib) != 0) return FT_Library(nullptr);
        return lib;
    }();
    return library;
}

struct Match {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    std::string family;
};

// A pattern of fontconfig's, destroyed however the match ends. fontconfig
// gives null for a pattern when its memory runs out.
struct HeldPattern {
    FcPattern* pattern;
    ~HeldPattern() {
        if (pattern) Lib().FcPatternDestroy(pattern);
    }
};

// fontconfig's best match for the pattern; null when there is none (or no
// memory for one). Every addition must have been taken.
FcPattern* MatchPattern(FcPattern* pattern, bool added) {
    if (!added || !Lib().FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) return nullptr;
    Lib().FcDefaultSubstitute(pattern);
    FcResult result;
    return Lib().FcFontMatch(nullptr, pattern, &result);
}

bool MatchFamily(const std::string& family, int weight, bool italic, Match* out) {
    std::lock_guard<std::mutex> fontconfig(FontconfigLock());
    if (!LoadFontconfig()) return false;
    HeldPattern pattern{Lib().FcPatternCreate()};
    if (!pattern.pattern) return false;
    const bool added =
        Lib().FcPatternAddString(pattern.pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) &&
        Lib().FcPatternAddInteger(pattern.pattern, FC_WEIGHT, Lib().FcWeightFromOpenType(weight)) &&
        Lib().FcPatternAddInteger(pattern.pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
        Lib().FcPatternAddBool(pattern.pattern, FC_SCALABLE, FcTrue);
    HeldPattern match{MatchPattern(pattern.pattern, added)};
    if (!match.pattern) return false;
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    bool ok = Lib().FcPatternGetString(match.pattern, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out->file = reinterpret_cast<const char*>(file);
        Lib().FcPatternGetInteger(match.pattern, FC_INDEX, 0, &out->index);
        Lib().FcPatternGetInteger(match.pattern, FC_WEIGHT, 0, &out->weight);
        Lib().FcPatternGetInteger(match.pattern, FC_SLANT, 0, &out->slant);
        if (Lib().FcPatternGetString(match.pattern, FC_FAMILY, 0, &matched) == FcResultMatch)
            out->family = reinterpret_cast<const char*>(matched);
    }
    return ok;
}

// The requested family when fontconfig has it, else the default family.
Match MatchFont(const std::string& family, int weight, bool italic) {
    Match match;
    if (!family.empty() && MatchFamily(family, weight, italic, &match) &&
        strcasecmp(match.family.c_str(), family.c_str()) == 0)
        return match;
    match = Match{};
    MatchFamily(kDefaultFamily, weight, italic, &match);
    return match;
}

// Heights beyond 1024 pixels (three device screens) are taken as 1024 (and
// INT_MIN is not negated): glyphs of a height from the registry or a
// template must not cost megabytes each.
constexpr LONG kMaxHeight = 1024;
LONG ClampHeight(LONG height) { return height < -kMaxHeight ? -kMaxHeight : (height > kMaxHeight ? kMaxHeight : height); }

int RoundDiv(long long value, long long divisor) { return int((value + divisor / 2) / divisor); }

// GDI's metrics: ascent and descent from the Windows metrics of the OS/2
// table where there is one, so the cell matches what the device shows.
void SetMetrics(FontFace* f, FT_Face face, int cellHeight) {
    TT_OS2* os2 = static_cast<TT_OS2*>(Lib().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long long up = face->units_per_EM ? face->units_per_EM : 2048;
    long long ascUnits = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    long long descUnits = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
    if (cellHeight > 0) {
        // A positive height is the cell: choose the character height that fills it.
        long long cell = ascUnits + descUnits > 0 ? ascUnits + descUnits : up;
        f->em = RoundDiv(cellHeight * up, cell);
        if (f->em < 1) f->em = 1;
    }
    Lib().FT_Set_Pixel_Sizes(face, 0, FT_UInt(f->em));
    f->ascent = RoundDiv(ascUnits * f->em, up);
    f->descent = RoundDiv(descUnits * f->em, up);
    if (cellHeight > 0 && f->ascent + f->descent != cellHeight) f->descent = cellHeight - f->ascent;
    f->aveCharWidth = os2 && os2->xAvgCharWidth ? RoundDiv(os2->xAvgCharWidth * f->em, up) : f->em / 2;
    f->maxCharWidth = RoundDiv(face->max_advance_width * f->em, up);
    int pos = RoundDiv(-face->underline_position * f->em, up);
    f->underlinePosition = pos < 1 ? 1 : pos;
    int thick = RoundDiv(face->underline_thickness * f->em, up);
    f->lineThickness = thick < 1 ? 1 : thick;
}

FontFace* CreateFace(const Match& match, const LOGFONTW& lf, int weight, bool italic) {
    auto* f = new FontFace;
    FT_Face face = nullptr;
    if (!Library() || Lib().FT_New_Face(Library(), match.file.c_str(), match.index, &face) != 0) {
        delete f;
        return nullptr;
    }
    f->ftFace = face;
    f->weight = weight;
    f->italic = italic;
    f->emboldenGlyphs = weight >= FW_SEMIBOLD && match.weight < FC_WEIGHT_DEMIBOLD;
    f->slantGlyphs = italic && match.slant == FC_SLANT_ROMAN;
    LONG height = ClampHeight(lf.lfHeight);
    f->em = height < 0 ? -height : 12;
    SetMetrics(f, face, height > 0 ? height : 0);
    return f;
}

// The fallback's file for a character; false when no font has it.
bool MatchCharacter(uint32_t codePoint, std::string* path, int* index) {
    std::lock_guard<std::mutex> fontconfig(FontconfigLock());
    if (!LoadFontconfig()) return false;
    HeldPattern pattern{Lib().FcPatternCreate()};
    FcCharSet* chars = Lib().FcCharSetCreate();
    const bool added = pattern.pattern && chars && Lib().FcCharSetAddChar(chars, codePoint) &&
                       Lib().FcPatternAddCharSet(pattern.pattern, FC_CHARSET, chars) &&
                       Lib().FcPatternAddBool(pattern.pattern, FC_SCALABLE, FcTrue);
    if (chars) Lib().FcCharSetDestroy(chars);
    HeldPattern match{MatchPattern(pattern.pattern, added)};
    if (!match.pattern) return false;
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    if (Lib().FcPatternGetString(match.pattern, FC_FILE, 0, &file) == FcResultMatch &&
        Lib().FcPatternGetCharSet(match.pattern, FC_CHARSET, 0, &has) == FcResultMatch &&
        Lib().FcCharSetHasChar(has, codePoint)) {
        *path = reinterpret_cast<const char*>(file);
        Lib().FcPatternGetInteger(match.pattern, FC_INDEX, 0, index);
    }
    return !path->empty();
}

// A face of another font that has the character, at the same size, for
// names in scripts the chosen face does not cover; null when none has it.
FT_Face FallbackFace(FontFace* f, uint32_t codePoint) {
    std::string path;
    int index = 0;
    if (!MatchCharacter(codePoint, &path, &index)) return nullptr;
    std::string key = path + "#" + std::to_string(index);
    auto it = f->fallbacks.find(key);
    if (it != f->fallbacks.end()) return static_cast<FT_Face>(it->second);
    FT_Face face = nullptr;
    if (Lib().FT_New_Face(Library(), path.c_str(), index, &face) != 0) face = nullptr;
    if (face) Lib().FT_Set_Pixel_Sizes(face, 0, FT_UInt(f->em));
    f->fallbacks[key] = face;
    return face;
}

void Render(FontFace* f, uint32_t codePoint, Glyph* g) {
    FT_Face face = static_cast<FT_Face>(f->ftFace);
    if (codePoint >= 0x80 && Lib().FT_Get_Char_Index(face, codePoint) == 0) {
        FT_Face other = FallbackFace(f, codePoint);
        if (other) face = other;
    }
    if (Lib().FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (f->emboldenGlyphs) Lib().FT_GlyphSlot_Embolden(slot);
    if (f->slantGlyphs) Lib().FT_GlyphSlot_Oblique(slot);
    g->advance = int((slot->advance.x + 32) >> 6);
    if (Lib().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g->width = int(bm.width);
    g->rows = int(bm.rows);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->coverage.resize(size_t(g->width) * g->rows);
    for (int y = 0; y < g->rows; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        std::copy(row, row + g->width, g->coverage.begin() + ptrdiff_t(y) * g->width);
    }
}

void DestroyFace(FontFace* f) {
    for (auto& [file, other] : f->fallbacks)
        if (other) Lib().FT_Done_Face(static_cast<FT_Face>(other));
    if (f->ftFace) Lib().FT_Done_Face(static_cast<FT_Face>(f->ftFace));
    delete f;
}

// Takes a face for a new holder; under the cache's lock.
FontFace* Hold(FontFace* f) {
    if (f->idle) {
        Cache().idle.erase(f->idleAt);
        Cache().idleGlyphBytes -= f->glyphBytes;
        f->idle = false;
    }
    ++f->holders;
    return f;
}

FontFace* HoldFaceFor(const LOGFONTW& lf) {
    std::string family = ToUtf8(std::u16string_view(lf.lfFaceName, [&] {
        size_t n = 0;
        while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
        return n;
    }()));
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : (lf.lfWeight > 1000 ? 1000 : int(lf.lfWeight));
    bool italic = lf.lfItalic != 0;
    std::lock_guard<std::mutex> hold(CacheLock());
    auto& faces = Cache().faces;
    std::string key = family + "|" + std::to_string(lf.lfHeight) + "|" + std::to_string(weight) + "|" +
                      (italic ? "i" : "r");
    auto it = faces.find(key);
    if (it != faces.end()) return Hold(it->second);
    Match match = MatchFont(family, weight, italic);
    FontFace* face = CreateFace(match, lf, weight, italic);
    if (!face && family != kDefaultFamily) {
        LOGFONTW fallback = lf;
        fallback.lfFaceName[0] = 0;
        face = CreateFace(MatchFont("", weight, italic), fallback, weight, italic);
    }
    if (!face) {
        // No font file at all: an empty face that measures and draws nothing
        // beats a crash; its metrics still follow the height asked.
        face = new FontFace;
        LONG height = ClampHeight(lf.lfHeight);
        face->em = height < 0 ? -height : (height > 0 ? height : 12);
        face->ascent = face->em * 4 / 5;
        face->descent = face->em - face->ascent;
    }
    try {
        face->cacheKey = key;
        faces[key] = face;
    } catch (...) {
        DestroyFace(face);  // not yet known to anyone
        throw;
    }
    return Hold(face);
}
}  // namespace

void PrepareFonts() {
    InitFontconfig();
    const Font* system = static_cast<const Font*>(GetStockObject(SYSTEM_FONT));
    ReleaseFontFace(HoldFaceFor(system->logFont));
}

void ReleaseFontFace(FontFace* f) {
    std::lock_guard<std::mutex> hold(CacheLock());
    if (--f->holders > 0) return;
    FaceCache& cache = Cache();
    try {
        cache.idle.push_front(f);
    } catch (const std::bad_alloc&) {
        // No memory to keep it for a font made again soon: it goes now
        // (a font's destructor comes here, and must not throw).
        cache.faces.erase(f->cacheKey);
        DestroyFace(f);
        return;
    }
    f->idleAt = cache.idle.begin();
    f->idle = true;
    {
        std::lock_guard<std::mutex> glyphs(f->lock);
        cache.idleGlyphBytes += f->glyphBytes;
    }
    while (cache.idle.size() > kMaxIdleFaces || (cache.idleGlyphBytes > kMaxIdleGlyphBytes && !cache.idle.empty())) {
        FontFace* oldest = cache.idle.back();
        cache.idle.pop_back();
        cache.idleGlyphBytes -= oldest->glyphBytes;
        cache.faces.erase(oldest->cacheKey);
        DestroyFace(oldest);
    }
}

bool ReleaseFontconfig(DWORD idleMs) {
    std::unique_lock<std::mutex> hold(FontconfigLock(), std::try_to_lock);
    if (!hold.owns_lock() || !g_fontconfigLoaded) return false;
    if (GetTickCount() - g_fontconfigUsedAt < idleMs) {
        WakeForIdleRelease(g_fontconfigUsedAt + idleMs);
        return false;
    }
    Lib().FcFini();
    g_fontconfigLoaded = false;
    return true;
}

size_t CachedFontFaces() {
    std::lock_guard<std::mutex> hold(CacheLock());
    return Cache().faces.size();
}

Font::~Font() {
    if (face) ReleaseFontFace(face);
}

const Glyph& GlyphFor(FontFace* f, uint32_t codePoint) {
    std::lock_guard<std::mutex> hold(f->lock);
    if (codePoint < 128) {
        if (!f->asciiLoaded[codePoint]) {
            if (f->ftFace) Render(f, codePoint, &f->ascii[codePoint]);
            f->asciiLoaded[codePoint] = true;
            f->glyphBytes += f->ascii[codePoint].coverage.size();
        }
        return f->ascii[codePoint];
    }
    auto it = f->others.find(codePoint);
    if (it != f->others.end()) return it->second;
    // Text in many scripts at a large size must not grow the face without
    // end: past the budget the other glyphs start again from none.
    if (f->othersBytes > kMaxOtherGlyphBytes) {
        f->glyphBytes -= f->othersBytes;
        f->othersBytes = 0;
        f->others.clear();
    }
    Glyph& g = f->others[codePoint];
    if (f->ftFace) Render(f, codePoint, &g);
    const size_t bytes = g.coverage.size() + sizeof(Glyph);
    f->othersBytes += bytes;
    f->glyphBytes += bytes;
    return g;
}

FontFace* FaceOfFont(Font* font) {
    if (!font->face) font->face = HoldFaceFor(font->logFont);
    return font->face;
}

const char* FontFaceFamily(FontFace* f) {
    FT_Face face = static_cast<FT_Face>(f->ftFace);
    return face && face->family_name ? face->family_name : "";
}

extern "C" HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    return GuardEntry(HFONT(nullptr), [&]() -> HFONT {
        if (!logFont) return nullptr;
        auto* font = new Font;
        font->logFont = *logFont;
        RegisterGdiObject(font);
        return reinterpret_cast<HFONT>(font);
    });
}
