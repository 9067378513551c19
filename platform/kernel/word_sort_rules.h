// The tailoring that turns ICU's root collation into the device's word sort.
#pragma once

#include <unicode/ucol.h>

#include <string>

// ICU collation rules: the weak marks ignorable, the device's punctuation
// order, a diaeresis before a ring, halfwidth katakana before katakana
// before hiragana for one kana, and the symbols beyond the basic plane after
// the kana.
std::u16string WordSortRules();
// The word sort's collator built from those rules (milliseconds of ICU's
// work), with its settings for STRENGTH; null when ICU cannot build it.
UCollator* OpenWordSortRules(UCollationStrength strength);
// Gives a collator of the word sort its settings: the rules' order, read in
// canonical decomposition, at STRENGTH, lowercase before uppercase.
bool SetWordSortSettings(UCollator* collator, UCollationStrength strength);
