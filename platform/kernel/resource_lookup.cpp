// Finding one resource by type and name, as FindResourceW is asked for it.
#include "kernel/resource_directory.h"

namespace {

WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? WCHAR(c - 32) : c; }

// A FindResourceW argument: MAKEINTRESOURCE(id), "#id", or a name.
ResourceKey KeyOf(const WCHAR* text) {
    ResourceKey key;
    if (IS_INTRESOURCE(text)) {
        key.id = WORD(reinterpret_cast<uintptr_t>(text));
        return key;
    }
    if (text[0] == u'#' && text[1]) {
        uint32_t id = 0;
        const WCHAR* p = text + 1;
        for (; *p >= u'0' && *p <= u'9' && id <= 0xFFFF; ++p) id = id * 10 + uint32_t(*p - u'0');
        if (*p == 0 && id <= 0xFFFF) {
            key.id = WORD(id);
            return key;
        }
    }
    key.isName = true;
    key.name = text;
    return key;
}

bool Matches(const ResourceKey& stored, const ResourceKey& wanted) {
    if (stored.isName != wanted.isName) return false;
    if (!stored.isName) return stored.id == wanted.id;
    if (stored.name.size() != wanted.name.size()) return false;
    for (size_t i = 0; i < stored.name.size(); ++i)
        if (Upper(stored.name[i]) != Upper(wanted.name[i])) return false;
    return true;
}

}  // namespace

const ResourceEntry* FindResourceEntry(const ResourceDirectory& directory, const WCHAR* name, const WCHAR* type) {
    if (!name || !type) return nullptr;
    ResourceKey wantedName = KeyOf(name), wantedType = KeyOf(type);
    const ResourceEntry* first = nullptr;
    for (const ResourceEntry& e : directory.entries) {
        if (!Matches(e.type, wantedType) || !Matches(e.name, wantedName)) continue;
        if (e.language == 0) return &e;
        if (!first) first = &e;
    }
    return first;
}
