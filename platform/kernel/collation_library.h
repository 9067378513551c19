// ICU's collation library (libicui18n), opened by the platform when the word
// sort is first made rather than linked to every program: its loading then
// happens on a program's start-up thread (see PrepareWordSort), beside the
// program's start, and not before its main(). The rest of ICU the platform
// uses (normalisation, case folding) stays linked.
#pragma once

#include <unicode/ucol.h>

// Every collation function the word sort uses.
#define ORBILO_COLLATION_FUNCTIONS(X) \
    X(ucol_open) X(ucol_openRules) X(ucol_openBinary) X(ucol_close) X(ucol_setAttribute) X(ucol_setStrength) X(ucol_strcoll)

struct CollationLibrary {
#define ORBILO_COLLATION_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
    ORBILO_COLLATION_FUNCTIONS(ORBILO_COLLATION_FUNCTION_POINTER)
#undef ORBILO_COLLATION_FUNCTION_POINTER
};

// The functions, the library opened on the first call (from any thread; a
// second caller waits for the first); null when the library of the ICU the
// platform was built with, or one of its functions, cannot be had.
const CollationLibrary* Collation();
