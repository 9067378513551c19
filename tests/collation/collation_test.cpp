// The device's word sort as a person reading a menu expects it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device.h"

namespace {

std::string Show(const char16_t* s) {
    if (!s) return "(null)";
    std::string out;
    for (; *s; ++s) {
        if (*s < 0x80) {
            out += char(*s);
        } else {
            char hex[12];
            snprintf(hex, sizeof hex, "\\u%04x", unsigned(*s));
            out += hex;
        }
    }
    return out;
}

// Every chain is in strictly ascending order; every pair of it is checked in
// both directions.
void ExpectAscending(int (*compare)(LPCWSTR, LPCWSTR), const std::vector<const char16_t*>& chain) {
    for (size_t i = 0; i < chain.size(); ++i)
        for (size_t j = i + 1; j < chain.size(); ++j) {
            EXPECT_LT(compare(chain[i], chain[j]), 0) << Show(chain[i]) << " before " << Show(chain[j]);
            EXPECT_GT(compare(chain[j], chain[i]), 0) << Show(chain[j]) << " after " << Show(chain[i]);
        }
}

}  // namespace

TEST(WordSort, OrdersByTheDevicesRules) {
    const std::vector<std::vector<const char16_t*>> chains = {
        // case is the last difference, lowercase first
        {u"apple", u"Apple", u"APPLE", u"banana"},
        {u"apple", u"Banana", u"banana2"},
        {u"a", u"B"},
        // accents weigh more than case
        {u"ecole", u"Ecole", u"\u00e9cole", u"\u00c9cole"},
        // digits are characters, not numbers
        {u"Item 1", u"Item 10", u"Item 2"},
        // hyphens and apostrophes count only when all else is equal
        {u"coop", u"co-op", u"Coop", u"Co-Op"},
        {u"its", u"it's", u"Its"},
        {u"coop", u"co-op", u"co--op", u"coo-p"},
        {u"recover", u"re-cover", u"recovered"},
        // the hyphen and the en dash are such marks too, the hyphen first
        {u"a b", u"ab", u"a-b", u"a\u2010b", u"a\u2011b", u"a\u2013b", u"abc"},
        {u"x", u"\u2010x", u"\u2013x", u"y"},
        // blanks and other punctuation count as usual
        {u"a b", u"a.b", u"ab", u"a-b"},
        {u"Pocket Word", u"PocketWord"},
        // a null string sorts before everything, the empty one next
        {nullptr, u"", u"-", u" ", u"a"},
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpW, chain);
}

TEST(WordSort, PutsSymbolsBeforeDigitsAndDigitsBeforeLetters) {
    const std::vector<std::vector<const char16_t*>> chains = {
        // the punctuation a file name can hold, then the rest of ASCII's
        {u" ", u"!", u"#", u"$", u"%", u"&", u"(", u")", u",", u".", u";", u"@", u"[", u"]", u"^", u"_", u"`",
         u"{", u"}", u"~", u"+", u"=", u"0", u"9", u"a", u"z"},
        {u" ", u"!", u"\"", u"#", u"$", u"%", u"&", u"(", u")", u"*", u",", u".", u"/", u":", u";", u"?", u"@",
         u"[", u"\\", u"]", u"^", u"_", u"`", u"{", u"|", u"}", u"~", u"+", u"<", u"=", u">", u"0"},
        // inside names, and symbols beyond ASCII
        {u"Notes 2", u"Notes!", u"Notes(old)", u"Notes_old", u"Notes+", u"Notes0", u"NotesA"},
        {u"\u00a7", u"\u20ac", u"0"},
        {u"~Temp", u"1st", u"A"},
        // the typographic apostrophe is punctuation, not a weak mark
        {u"it s", u"it\u2019s", u"it0", u"Item 02", u"its", u"it's", u"Its"},
        {u"don\u2019t", u"dont", u"Dont", u"dot"},
        {u" ", u"\u2019", u"0", u"a"},
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpW, chain);
}

TEST(WordSort, OrdersAccentsAndKanaAsTheDeviceDoes) {
    const std::vector<std::vector<const char16_t*>> chains = {
        // a diaeresis before a ring, composed or not, before case
        {u"a", u"\u00e4", u"\u00c4", u"\u00e5", u"\u00c5", u"b"},
        {u"o\u0308", u"o\u030a"},
        {u"M\u00e4rz", u"M\u00e5rz", u"Marz2"},
        // halfwidth katakana, katakana, hiragana for one kana
        {u"\uff71", u"\u30a2", u"\u3042", u"\uff72"},
        {u"\uff67", u"\u30a1", u"\u3041"},
        {u"\uff76\uff9e", u"\u30ac", u"\u304c"},
        {u"\uff76\uff9e", u"\u30ab\u3099", u"\u304b\u3099"},
        {u"\uff7a\uff9d", u"\u30b3\u30f3", u"\u3053\u3093", u"\uff7b"},
        // symbols beyond the basic plane after the letters and the kana
        {u"\u00a7", u"0", u"Z", u"\u3042", u"\u30f3", u"\U0001F000", u"\U0001F600", u"\U0001FAF8"},
        {u"Notes", u"Notes\u3042", u"Notes\U0001F4DD"},
        {u"\u3093", u"\U0001D15E", u"\U0001D15F"},  // musical symbols of two parts
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpW, chain);
}

namespace {

// Canonically equivalent spellings of one text: composed and decomposed
// accents, two marks in either order where they sit on different places.
const std::vector<std::vector<const char16_t*>> kEquivalents = {
    {u"caf\u00e9", u"cafe\u0301"},
    {u"\u00c1rbol-Caf\u00e9", u"A\u0301rbol-Cafe\u0301"},
    {u"\u1e69", u"s\u0323\u0307", u"s\u0307\u0323"},
    {u"\u304c", u"\u304b\u3099"},
    {u"\u212b", u"\u00c5"},
    // a zero-width space is not there for the word sort
    {u"ab", u"a\u200bb", u"\u200bab\u200b"},
    {u"co-op", u"co\u200b-op"},
};

bool SameText(const char16_t* a, const char16_t* b) {
    if (std::u16string(a) == std::u16string(b)) return true;
    for (const auto& group : kEquivalents) {
        auto in = [&](const char16_t* s) {
            return std::any_of(group.begin(), group.end(), [&](auto g) { return std::u16string(g) == s; });
        };
        if (in(a) && in(b)) return true;
    }
    return false;
}

}  // namespace

TEST(WordSort, ZeroOnlyForTheSameText) {
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmpW(u"", u""), 0);
    EXPECT_EQ(lstrcmpW(u"Co-Op", u"Co-Op"), 0);
    for (const auto& group : kEquivalents)
        for (auto a : group)
            for (auto b : group) {
                EXPECT_EQ(lstrcmpW(a, b), 0) << Show(a) << " vs " << Show(b);
                EXPECT_EQ(lstrcmpiW(a, b), 0) << Show(a) << " vs " << Show(b);
            }
    // Strings that collation alone holds equal still differ: an invisible
    // control character, the typographic apostrophe against the plain one.
    const std::vector<std::pair<const char16_t*, const char16_t*>> lookalikes = {
        {u"ab", u"a\u0001b"},
        {u"it's", u"it\u2019s"},
        {u"co-op", u"co\u2010op"},
    };
    for (auto [a, b] : lookalikes) {
        int ab = lstrcmpW(a, b), ba = lstrcmpW(b, a);
        EXPECT_NE(ab, 0) << Show(a) << " vs " << Show(b);
        EXPECT_EQ(ab, -ba) << Show(a) << " vs " << Show(b);
    }
}

TEST(WordSort, IsATotalOrderOverAMixedPool) {
    std::vector<const char16_t*> pool = {
        u"coop", u"co-op", u"Co-Op", u"CO-OP", u"co'op", u"coo-p", u"its", u"it's", u"Its", u"it\u2019s",
        u"caf\u00e9", u"cafe\u0301", u"Cafe", u"cafe", u"a\u0001b", u"ab", u"a b", u"a-b", u"", u"Item 10",
        u"Item 2", u"\u00e9cole", u"Ecole", u"ecole", u"\U0001F600", u"\uFFFD", u"z", u"\u00df", u"ss", u"SS",
        u"\u1e69", u"s\u0323\u0307", u"s\u0307\u0323", u"\u304c", u"\u304b\u3099", u"\u30ac", u"\uff76\uff9e",
        u"+", u"=", u"!", u"~", u"0", u"a\u200bb", u"co\u200b-op", u"a\u2013b", u"\u2019", u"\u3042"};
    for (auto a : pool)
        for (auto b : pool) {
            int ab = lstrcmpW(a, b), ba = lstrcmpW(b, a);
            EXPECT_EQ(ab, -ba) << Show(a) << " vs " << Show(b);
            EXPECT_EQ(ab == 0, SameText(a, b)) << Show(a) << " vs " << Show(b);
        }
    std::sort(pool.begin(), pool.end(), [](auto a, auto b) { return lstrcmpW(a, b) < 0; });
    for (size_t i = 0; i < pool.size(); ++i)
        for (size_t j = i + 1; j < pool.size(); ++j)
            EXPECT_LT(lstrcmpW(pool[i], pool[j]), SameText(pool[i], pool[j]) ? 1 : 0)
                << Show(pool[i]) << " before " << Show(pool[j]);
}

TEST(WordSort, SortsAMenuAsAPersonExpects) {
    std::vector<const char16_t*> names = {
        u"Notes",     u"calendar", u"Uber",       u"Calendar",   u"Caf\u00e9", u"PocketWord",
        u"Cafe",      u"Zo\u00eb", u"Calculator", u"Co-Pilot",   u"Item 2",    u"Copilot",
        u"3D Chess",  u"elan",     u"ActiveSync", u"\u00dcber",  u"Item 10",   u"Pocket Word",
        u"_Backup",   u"zoe",      u"Solitaire",  u"\u00c9lan",
    };
    const std::vector<std::u16string> expected = {
        u"_Backup",  u"3D Chess",   u"ActiveSync", u"Cafe",    u"Caf\u00e9",   u"Calculator",
        u"calendar", u"Calendar",   u"Copilot",    u"Co-Pilot", u"elan",       u"\u00c9lan",
        u"Item 10",  u"Item 2",     u"Notes",      u"Pocket Word", u"PocketWord", u"Solitaire",
        u"Uber",     u"\u00dcber",  u"zoe",        u"Zo\u00eb",
    };
    qsort(names.data(), names.size(), sizeof names[0], [](const void* a, const void* b) {
        return lstrcmpW(*static_cast<const LPCWSTR*>(a), *static_cast<const LPCWSTR*>(b));
    });
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], expected[i]) << "at " << i;
}

TEST(WordSortIgnoringCase, DropsOnlyTheCaseDifference) {
    const std::vector<std::pair<const char16_t*, const char16_t*>> same = {
        {u"apple", u"APPLE"}, {u"Co-Op", u"co-op"}, {u"\u00c9cole", u"\u00e9cole"},
        {u"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3", u"\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2"}, {nullptr, nullptr}, {u"", u""},
    };
    for (auto [a, b] : same) EXPECT_EQ(lstrcmpiW(a, b), 0) << Show(a) << " vs " << Show(b);
    const std::vector<std::vector<const char16_t*>> chains = {
        {nullptr, u"", u"apple", u"Banana", u"banana2"},
        {u"ECOLE", u"\u00e9cole"},
        {u"Coop", u"co-op"},
        {u"ITS", u"it's"},
        {u"Item 10", u"item 2"},
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpiW, chain);
}
