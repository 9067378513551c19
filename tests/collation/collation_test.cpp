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
        {u"its", u"it\u2019s"},
        {u"recover", u"re-cover", u"recovered"},
        // blanks and other punctuation count as usual
        {u"a b", u"a.b", u"ab", u"a-b"},
        {u"Pocket Word", u"PocketWord"},
        // a null string sorts before everything, the empty one next
        {nullptr, u"", u"-", u" ", u"a"},
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpW, chain);
}

TEST(WordSort, ZeroOnlyForIdenticalStrings) {
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_EQ(lstrcmpW(u"", u""), 0);
    EXPECT_EQ(lstrcmpW(u"Co-Op", u"Co-Op"), 0);
    // Strings that collation alone holds equal still differ: a composed and a
    // decomposed accent, an invisible control character, the typographic
    // apostrophe against the plain one.
    const std::vector<std::pair<const char16_t*, const char16_t*>> lookalikes = {
        {u"caf\u00e9", u"cafe\u0301"},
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
        u"Item 2", u"\u00e9cole", u"Ecole", u"ecole", u"\U0001F600", u"\uFFFD", u"z", u"\u00df", u"ss", u"SS"};
    for (auto a : pool)
        for (auto b : pool) {
            int ab = lstrcmpW(a, b), ba = lstrcmpW(b, a);
            EXPECT_EQ(ab, -ba) << Show(a) << " vs " << Show(b);
            EXPECT_EQ(ab == 0, std::u16string(a) == std::u16string(b)) << Show(a) << " vs " << Show(b);
        }
    std::sort(pool.begin(), pool.end(), [](auto a, auto b) { return lstrcmpW(a, b) < 0; });
    for (size_t i = 0; i < pool.size(); ++i)
        for (size_t j = i + 1; j < pool.size(); ++j)
            EXPECT_LT(lstrcmpW(pool[i], pool[j]), 0) << Show(pool[i]) << " before " << Show(pool[j]);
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
        {u"cafe\u0301", u"caf\u00e9"},
    };
    for (const auto& chain : chains) ExpectAscending(lstrcmpiW, chain);
}
