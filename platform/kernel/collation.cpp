// The device's word sort: lstrcmpW and lstrcmpiW on ICU collation.
//
// Two strings are compared in three steps; each later step decides only when
// every earlier one ties:
//  1. ICU's root collation, with hyphens and apostrophes made ignorable:
//     letters first, then accents, then case (lowercase before uppercase).
//     Blanks and other punctuation weigh as usual; digits are characters,
//     so "Item 10" sorts before "Item 2".
//  2. The hyphens and apostrophes: a name without them comes first, then the
//     one whose first mark stands earlier ("coop" < "co-op" < "Co-Op").
//  3. The code points, so that 0 means identical. Two spellings of one name
//     (composed and decomposed accents, an invisible control character) tie
//     in step 1 but still get a fixed order, which keeps a sorted menu stable.
// lstrcmpiW leaves case out of step 1 and compares case-folded text in step 3.
//
// The collators are made once per process and only read afterwards, which
// ICU allows from any thread; a comparison allocates nothing.
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "device/kernel.h"

namespace {

// Hyphen-minus, apostrophe, and their typographic forms (hyphen, non-breaking
// hyphen, right single quotation mark as apostrophe).
bool IsWeakMark(WCHAR c) { return c == u'-' || c == u'\'' || c == 0x2010 || c == 0x2011 || c == 0x2019; }

// The same marks as collation rules: ignorable at every level of ICU's
// comparison, so that step 2 alone decides on them.
const UChar kWeakMarkRules[] = u"&[first tertiary ignorable]=\\-=\\'=\u2010=\u2011=\u2019";

UCollator* OpenWordSort(UCollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    UCollator* collator = ucol_openRules(kWeakMarkRules, -1, UCOL_ON, strength, &where, &status);
    if (U_SUCCESS(status)) ucol_setAttribute(collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
    if (U_FAILURE(status)) {
        // Without ICU's data the steps 2 and 3 still give a sound order.
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

UCollator* CaseSensitiveSort() {
    static UCollator* const collator = OpenWordSort(UCOL_TERTIARY);
    return collator;
}

UCollator* CaseInsensitiveSort() {
    static UCollator* const collator = OpenWordSort(UCOL_SECONDARY);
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
        int order = ucol_strcoll(collator, a, -1, b, -1);
        if (order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    }
    if (int order = CompareWeakMarks(a, b)) return order;
    if (!ignoreCase) return Sign(u_strcmpCodePointOrder(a, b));
    UErrorCode status = U_ZERO_ERROR;
    return Sign(u_strCaseCompare(a, -1, b, -1, U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status));
}

}  // namespace

extern "C" {

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return CompareWords(CaseSensitiveSort(), a, b, false); }

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareWords(CaseInsensitiveSort(), a, b, true); }

}  // extern "C"
