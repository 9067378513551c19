// Opening the word sort's collator from the tailoring's image made at build
// time, with the rules as the fallback.
#include "kernel/word_sort_image.h"

#include <unicode/uversion.h>

#include <string.h>

#include "kernel/collation_library.h"
#include "kernel/word_sort_rules.h"

namespace {

// The root collation that an image's tailoring is laid on; ICU needs it for
// as long as the tailored collator lives, so it is opened once and kept.
const UCollator* Root() {
    static UCollator* const root = [] {
        const CollationLibrary* icu = Collation();
        if (!icu) return static_cast<UCollator*>(nullptr);
        UErrorCode status = U_ZERO_ERROR;
        UCollator* collator = icu->ucol_open("", &status);
        if (U_SUCCESS(status)) return collator;
        icu->ucol_close(collator);
        return static_cast<UCollator*>(nullptr);
    }();
    return root;
}

bool MadeByThisIcu(const WordSortImage& image) {
    UVersionInfo running;
    u_getVersion(running);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(running, text);
    return image.icuVersion && strcmp(image.icuVersion, text) == 0;
}

}  // namespace

UCollator* OpenWordSortImage(const WordSortImage& image, UCollationStrength strength) {
    if (!image.bytes || image.size <= 0 || !MadeByThisIcu(image) || !Root()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    const CollationLibrary* icu = Collation();  // there, as there is a root
    UCollator* collator = icu->ucol_openBinary(image.bytes, image.size, Root(), &status);
    if (U_SUCCESS(status) && SetWordSortSettings(collator, strength)) return collator;
    icu->ucol_close(collator);
    return nullptr;
}

UCollator* OpenWordSortFrom(const WordSortImage& image, UCollationStrength strength) {
    if (UCollator* collator = OpenWordSortImage(image, strength)) return collator;
    return OpenWordSortRules(strength);
}
