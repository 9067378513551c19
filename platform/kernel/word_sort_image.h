// The word sort's tailoring as ICU's binary image, made at build time.
//
// Building the tailored collator from its rules costs ICU milliseconds per
// process; opening the image of the same tailoring, made by the build with
// the ICU it links, costs a small fraction of that. A different ICU at run
// time refuses the image (or is not asked), and the rules are used instead.
#pragma once

#include <unicode/ucol.h>

#include <stdint.h>

struct WordSortImage {
    const uint8_t* bytes;
    int32_t size;
    const char* icuVersion;  // the version of ICU that made the image, as u_versionToString gives it
};

// The image the build made (a generated source; see module.cmake).
extern const WordSortImage kBuiltWordSortImage;

// The word sort's collator at STRENGTH from IMAGE, which must outlive it;
// null when the running ICU is not the one that made the image, or refuses it.
UCollator* OpenWordSortImage(const WordSortImage& image, UCollationStrength strength);
// The same, or built from the rules where the image is refused. Null only
// when ICU cannot build the word sort at all.
UCollator* OpenWordSortFrom(const WordSortImage& image, UCollationStrength strength);
