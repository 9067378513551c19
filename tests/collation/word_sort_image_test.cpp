// The word sort opened from the tailoring's image that the build made must
// order exactly as the word sort built from its rules, and an image that the
// running ICU refuses must leave the rules to do the work.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/word_sort_image.h"
#include "kernel/word_sort_rules.h"

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

std::vector<uint8_t> SortKey(const UCollator* collator, const std::u16string& text) {
    std::vector<uint8_t> key(64);
    int32_t size = ucol_getSortKey(collator, text.data(), int32_t(text.size()), key.data(), int32_t(key.size()));
    if (size > int32_t(key.size())) {
        key.resize(size_t(size));
        size = ucol_getSortKey(collator, text.data(), int32_t(text.size()), key.data(), size);
    }
    key.resize(size_t(size));
    return key;
}

// Every BMP code point alone, a few beyond it, and names where the tailoring
// meets contractions, marks and case.
std::vector<std::u16string> Samples() {
    std::vector<std::u16string> samples;
    for (char32_t c = 1; c <= 0xffff; ++c) samples.push_back(std::u16string(1, char16_t(c)));
    for (const char16_t* s :
         {u"\U0001F600", u"\U00020000", u"co-op", u"Co-Op", u"it\u2019s", u"Item 10", u"Item 2", u"caf\u00e9",
          u"cafe\u0301", u"\u00c5ngstr\u00f6m", u"M\u00e4rz", u"M\u00e5rz", u"\u30ab\u3099", u"\u304b\u3099",
          u"\uff76\uff9e", u"\uff7a\uff9d", u"\u30b3\u30f3", u"Notes(old)", u"Notes_old", u"~Temp", u"a\u0001b",
          u"Stra\u00dfe", u"STRASSE", u"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3"})
        samples.push_back(s);
    return samples;
}

void ExpectSameKeys(const UCollator* fromImage, const UCollator* fromRules, const char* what) {
    ASSERT_NE(fromImage, nullptr) << what;
    ASSERT_NE(fromRules, nullptr) << what;
    int differing = 0;
    for (const std::u16string& s : Samples()) {
        if (SortKey(fromImage, s) == SortKey(fromRules, s)) continue;
        if (++differing <= 5) ADD_FAILURE() << what << ": another sort key for U+" << std::hex << unsigned(s[0]);
    }
    EXPECT_EQ(differing, 0) << what;
}

}  // namespace

TEST(WordSortImage, OrdersExactlyAsTheRules) {
    for (UCollationStrength strength : {UCOL_TERTIARY, UCOL_SECONDARY}) {
        Collator fromImage(OpenWordSortImage(kBuiltWordSortImage, strength));
        Collator fromRules(OpenWordSortRules(strength));
        ExpectSameKeys(fromImage.get(), fromRules.get(), strength == UCOL_TERTIARY ? "tertiary" : "secondary");
    }
}

TEST(WordSortImage, ARefusedImageLeavesItToTheRules) {
    std::vector<uint8_t> damaged(kBuiltWordSortImage.bytes, kBuiltWordSortImage.bytes + kBuiltWordSortImage.size);
    for (size_t i = 0; i < 16 && i < damaged.size(); ++i) damaged[i] = 0;
    const struct {
        const char* what;
        WordSortImage image;
    } refused[] = {
        {"damaged header", {damaged.data(), int32_t(damaged.size()), kBuiltWordSortImage.icuVersion}},
        {"cut short", {kBuiltWordSortImage.bytes, 40, kBuiltWordSortImage.icuVersion}},
        {"another ICU", {kBuiltWordSortImage.bytes, kBuiltWordSortImage.size, "1.0"}},
        {"no image", {nullptr, 0, nullptr}},
    };
    Collator fromRules(OpenWordSortRules(UCOL_TERTIARY));
    for (const auto& c : refused) {
        EXPECT_EQ(Collator(OpenWordSortImage(c.image, UCOL_TERTIARY)), nullptr) << c.what;
        Collator opened(OpenWordSortFrom(c.image, UCOL_TERTIARY));
        ExpectSameKeys(opened.get(), fromRules.get(), c.what);
    }
}
