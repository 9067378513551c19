// The word sort made ready early, and the plain cases of equality.
#include "kernel/word_sort_ready.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "device/kernel.h"

void PrepareWordSort() {
    lstrcmpW(u"a", u"b");
    lstrcmpiW(u"a", u"b");
}

bool SameTextIgnoringCase(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return lstrcmpiW(a, b) == 0;
    if (u_strcmp(a, b) == 0) return true;
    UErrorCode status = U_ZERO_ERROR;
    int order = unorm_compare(a, -1, b, -1, U_COMPARE_IGNORE_CASE | U_FOLD_CASE_DEFAULT, &status);
    if (U_SUCCESS(status) && order != 0) return false;
    return lstrcmpiW(a, b) == 0;  // the same up to case: the word sort has the last word
}
