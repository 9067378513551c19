// The device's word sort: lstrcmpW and lstrcmpiW on ICU collation.
//
// Two strings are compared in three steps; each later step decides only when
// every earlier one ties:
//  1. ICU's root collation tailored to the device (see word_sort_rules.cpp):
//     letters first, then accents, then case (lowercase before uppercase);
//     hyphens, the en dash and the apostrophe ignorable. Blanks, then
//     punctuation (the typographic apostrophe among it) and symbols, come
//     before digits, digits before letters; digits are characters, so
//     "Item 10" sorts before "Item 2". Symbols beyond the basic plane
//     (emoji) come after the letters and the kana.
//  2. The hyphens and apostrophes: a name without them comes first, then the
//     one whose first mark stands earlier ("coop" < "co-op" < "Co-Op").
//  3. The code points of the decomposed (NFD) text, so that 0 means the same
//     text: two spellings of one accented letter (composed and decomposed)
//     are equal, while strings that only collation holds equal (an invisible
//     control character) still get a fixed order, which keeps a sorted menu
//     stable.
// Steps 2 and 3 read the NFD form, so canonically equivalent strings never
// split there either. A zero-width space counts in none of the steps.
// lstrcmpiW leaves case out of step 1 and compares case-folded text in step 3.
//
// The collators are made once per process (from the tailoring's image that
// the build made) and only read afterwards; without ICU's data, steps 2 and 3
// still give a sound order. ICU allows reading a collator from any thread,
// and a comparison allocates only for text that is not already in NFD form.
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>

#include "device/kernel.h"
#include "kernel/collation_library.h"
#include "kernel/entry_guard.h"
#include "kernel/word_sort_image.h"

namespace {

// Hyphen-minus, apostrophe, hyphen, non-breaking hyphen and en dash; between
// two marks the lower code comes first (a hyphen before an en dash).
bool IsWeakMark(WCHAR c) { return c == u'-' || c == u'\'' || c == 0x2010 || c == 0x2011 || c == 0x2013; }

const WCHAR kZeroWidthSpace = 0x200B;

UCollator* CaseSensitiveSort() {
    static UCollator* const collator = OpenWordSortFrom(kBuiltWordSortImage, UCOL_TERTIARY);
    return collator;
}

UCollator* CaseInsensitiveSort() {
    static UCollator* const collator = OpenWordSortFrom(kBuiltWordSortImage, UCOL_SECONDARY);
    return collator;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Walks a string's weak marks in order, each with the number of other
// characters before it.
struct MarkCursor {
    LPCWSTR next;
    int others = 0;

    bool Advance(int* offset, WCHAR* mark) {
        for (; *next; ++next) {
            if (IsWeakMark(*next)) {
                *offset = others;
                *mark = *next++;
                return true;
            }
            ++others;
        }
        return false;
    }
};

// A string's NFD form without zero-width spaces: the string itself when it
// is already that (as most names are), else a copy.
class Decomposed {
public:
    explicit Decomposed(LPCWSTR s) : text(s) {
        if (u_strchr(s, kZeroWidthSpace)) {
            for (; *s; ++s)
                if (*s != kZeroWidthSpace) spaceless_ += *s;
            s = text = spaceless_.c_str();
        }
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
        if (U_FAILURE(status) || unorm2_quickCheck(nfd, s, -1, &status) == UNORM_YES || U_FAILURE(status)) return;
        status = U_ZERO_ERROR;
        int32_t length = unorm2_normalize(nfd, s, -1, nullptr, 0, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR) return;
        copy_.resize(size_t(length));
        status = U_ZERO_ERROR;
        unorm2_normalize(nfd, s, -1, copy_.data(), length + 1, &status);
        if (U_SUCCESS(status)) text = copy_.c_str();
    }
    Decomposed(const Decomposed&) = delete;
    Decomposed& operator=(const Decomposed&) = delete;
    LPCWSTR text;

private:
    std::u16string spaceless_;
    std::u16string copy_;
};

int CompareWeakMarks(LPCWSTR a, LPCWSTR b) {
    MarkCursor ca{a}, cb{b};
    for (;;) {
        int offsetA = 0, offsetB = 0;
        WCHAR markA = 0, markB = 0;
        bool hasA = ca.Advance(&offsetA, &markA);
        bool hasB = cb.Advance(&offsetB, &markB);
        if (!hasA || !hasB) return int(hasA) - int(hasB);
        if (offsetA != offsetB) return offsetA < offsetB ? -1 : 1;
        if (markA != markB) return markA < markB ? -1 : 1;
    }
}

int CompareWords(UCollator* collator, LPCWSTR a, LPCWSTR b, bool ignoreCase) {
    if (!a || !b) return int(a != nullptr) - int(b != nullptr);  // null first
    if (collator) {
        int order = Collation()->ucol_strcoll(collator, a, -1, b, -1);  // there, as there is a collator
        if (order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    }
    Decomposed da(a), db(b);
    if (int order = CompareWeakMarks(da.text, db.text)) return order;
    uint32_t options = U_COMPARE_CODE_POINT_ORDER | (ignoreCase ? U_COMPARE_IGNORE_CASE | U_FOLD_CASE_DEFAULT : 0);
    UErrorCode status = U_ZERO_ERROR;
    return Sign(unorm_compare(da.text, -1, db.text, -1, options, &status));
}

// The word sort when memory for it runs out: the order of the code units,
// which needs none, so that strings that differ still never compare equal.
int CompareWordsOrUnits(bool ignoreCase, LPCWSTR a, LPCWSTR b) {
    constexpr int kNoOrder = 2;
    int order = GuardEntry(kNoOrder, [&] {
        return CompareWords(ignoreCase ? CaseInsensitiveSort() : CaseSensitiveSort(), a, b, ignoreCase);
    });
    if (order != kNoOrder) return order;
    if (!a || !b) return int(a != nullptr) - int(b != nullptr);
    while (*a && *a == *b) ++a, ++b;
    return *a == *b ? 0 : *a < *b ? -1 : 1;
}

}  // namespace

extern "C" {

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareWordsOrUnits(false, a, b); }

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareWordsOrUnits(true, a, b); }

}  // extern "C"
