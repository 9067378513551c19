// The device's word sort as ICU collation rules on top of the root order.
//
// ICU's rule syntax takes a backslash only before a single character (it has
// no \u escapes), so every character below is written as itself.
#include "kernel/word_sort_rules.h"

#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include "kernel/collation_library.h"

namespace {

// Hyphen-minus, apostrophe, hyphen, non-breaking hyphen and en dash:
// ignorable at every level, so that only the comparison of the marks
// themselves decides on them. The right single quotation mark is not among
// them: the device sorts it as punctuation.
const char16_t kWeakMarks[] = u"&[first tertiary ignorable]=\\-=\\'=\u2010=\u2011=\u2013";

// The device puts ASCII punctuation and symbols right after the blank, in
// this order, and all of them before digits and letters.
const char16_t kPunctuation[] =
    u"&' '<\\!<\\\"<\\#<\\$<\\%<\\&<\\(<\\)<\\*<\\,<\\.<\\/<\\:<\\;<\\?<\\@<\\[<\\\\<\\]<\\^<\\_<\\`<\\{<\\|<\\}<\\~"
    u"<\\+<\\<<\\=<\\>";

// For one base letter a diaeresis comes before a ring ("ä" before "å").
const char16_t kDiaeresisBeforeRing[] = u"&[before 2]\u030a<<\u0308";

const char16_t kFirstKatakana = 0x30a1, kLastKatakana = 0x30f6;  // small a .. small ke
const char16_t kFirstHalfwidth = 0xff66, kLastHalfwidth = 0xff9d;
const char16_t kHiraganaOffset = 0x60;                           // katakana - hiragana

bool HasDecomposition(const UNormalizer2* form, char16_t c) {
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    return unorm2_getRawDecomposition(form, c, out, 4, &status) > 0;
}

// The halfwidth form of each katakana (0 for none), indexed from the first
// katakana; found through the compatibility mappings rather than a table of
// our own, in one pass over the halfwidth forms.
std::u16string HalfwidthForms(const UNormalizer2* compatibility) {
    std::u16string forms(size_t(kLastKatakana - kFirstKatakana + 1), u'\0');
    for (char16_t c = kFirstHalfwidth; c <= kLastHalfwidth; ++c) {
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        if (unorm2_getRawDecomposition(compatibility, c, out, 4, &status) == 1 && out[0] >= kFirstKatakana &&
            out[0] <= kLastKatakana && !forms[out[0] - kFirstKatakana])
            forms[out[0] - kFirstKatakana] = c;
    }
    return forms;
}

// ICU orders hiragana before katakana before halfwidth katakana; the device
// the other way round. Voiced kana follow from their base kana and the voicing
// mark, so only kana without a canonical decomposition are tailored.
std::u16string KanaRules() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* canonical = unorm2_getNFDInstance(&status);
    const UNormalizer2* compatibility = unorm2_getNFKCInstance(&status);
    std::u16string rules;
    if (U_FAILURE(status)) return rules;
    const std::u16string halfwidth = HalfwidthForms(compatibility);
    for (char16_t katakana = kFirstKatakana; katakana <= kLastKatakana; ++katakana) {
        if (HasDecomposition(canonical, katakana)) continue;
        rules += u'&';
        if (char16_t form = halfwidth[katakana - kFirstKatakana]) {
            rules += form;
            rules += u"<<<";
        }
        rules += katakana;
        rules += u"<<<";
        rules += char16_t(katakana - kHiraganaOffset);
    }
    return rules;
}

void AppendCodePoint(std::u16string& text, UChar32 c) {
    if (c <= 0xFFFF) {
        text += char16_t(c);
        return;
    }
    text += char16_t(0xD800 + ((c - 0x10000) >> 10));
    text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// ICU puts the symbols beyond the basic plane (emoji, mahjong tiles, musical
// symbols) among the other symbols, before digits; the device after the
// letters and the kana. They go just before the ideographs, in code point
// order, as ranges of ICU's star syntax. Symbols with a canonical
// decomposition follow from their parts.
std::u16string SupplementarySymbolRules() {
    static const char16_t kPattern[] = u"[[:S:]&[\\U00010000-\\U0010FFFF]-[:NFD_QC=N:]]";
    UErrorCode status = U_ZERO_ERROR;
    USet* symbols = uset_openPattern(kPattern, -1, &status);
    std::u16string rules;
    if (U_SUCCESS(status)) {
        rules = u"&[before 1]\u4e00<*";
        for (int32_t i = 0; i < uset_getItemCount(symbols); ++i) {
            UChar32 first = 0, last = 0;
            status = U_ZERO_ERROR;
            uset_getItem(symbols, i, &first, &last, nullptr, 0, &status);
            AppendCodePoint(rules, first);
            if (last == first) continue;
            rules += u'-';
            AppendCodePoint(rules, last);
        }
    }
    uset_close(symbols);
    return rules;
}

}  // namespace

std::u16string WordSortRules() {
    return std::u16string(kWeakMarks) + kPunctuation + kDiaeresisBeforeRing + KanaRules() +
           SupplementarySymbolRules();
}

UCollator* OpenWordSortRules(UCollationStrength strength) {
    const CollationLibrary* icu = Collation();
    if (!icu) return nullptr;
    const std::u16string rules = WordSortRules();
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    UCollator* collator = icu->ucol_openRules(rules.c_str(), int32_t(rules.size()), UCOL_ON, strength, &where, &status);
    if (U_SUCCESS(status) && SetWordSortSettings(collator, strength)) return collator;
    icu->ucol_close(collator);
    return nullptr;
}

bool SetWordSortSettings(UCollator* collator, UCollationStrength strength) {
    const CollationLibrary* icu = Collation();
    if (!icu) return false;
    UErrorCode status = U_ZERO_ERROR;
    icu->ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    icu->ucol_setStrength(collator, strength);
    icu->ucol_setAttribute(collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
    return U_SUCCESS(status);
}
