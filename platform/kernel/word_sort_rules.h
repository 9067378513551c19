// The tailoring that turns ICU's root collation into the device's word sort.
#pragma once

#include <string>

// ICU collation rules: the weak marks ignorable, the device's punctuation
// order, a diaeresis before a ring, and halfwidth katakana before katakana
// before hiragana for one kana.
std::u16string WordSortRules();
