// Text in a block of local memory, as the clipboard holds CF_UNICODETEXT:
// the characters and a terminating 0.
#pragma once

#include <string>

#include "device.h"

// A new block with the text; null when there is no memory for it.
HLOCAL BlockOfText(const std::u16string& text);
// The text of a block: up to its first 0, never past its end.
std::u16string TextOfBlock(HLOCAL block);
