// The platform's quick equality of names (window classes and titles): the
// same answer as lstrcmpiW == 0, without building the word sort where the
// answer is plain.
#include <gtest/gtest.h>

#include "device.h"
#include "kernel/text.h"
#include "kernel/word_sort_ready.h"

namespace {

TEST(SameTextIgnoringCase, AgreesWithTheWordSort) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int equal;  // 1 or 0 where the answer is fixed; -1: whatever lstrcmpiW says
    } cases[] = {
        {u"HHTaskBar", u"HHTaskBar", 1},
        {u"HHTaskBar", u"hhtaskbar", 1},
        {u"BUTTON", u"Button", 1},
        {u"Menu", u"Menus", 0},
        {u"", u"", 1},
        {u"", u"a", 0},
        {u"co-op", u"coop", 0},          // the marks count when all else ties
        {u"Co-Op", u"co-op", 1},
        {u"\u00E9cole", u"\u00C9COLE", 1},
        {u"\u00E9cole", u"e\u0301cole", -1},  // composed and decomposed
        {u"Stra\u00DFe", u"STRASSE", -1},
        {u"\u00DF-a", u"ss-a", -1},         // folding moves the mark
        {u"K", u"\u212A", -1},              // the Kelvin sign
    };
    for (const Case& c : cases) {
        bool wordSort = lstrcmpiW(c.a, c.b) == 0;
        EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), wordSort) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
        if (c.equal >= 0) {
            EXPECT_EQ(wordSort, c.equal == 1) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
        }
    }
    EXPECT_TRUE(SameTextIgnoringCase(nullptr, nullptr));
    EXPECT_FALSE(SameTextIgnoringCase(u"a", nullptr));
}

}  // namespace
