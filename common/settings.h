// The persisted settings: the key both programs keep them under, and the
// reader that fills the application record from it.
#pragma once

#include "device.h"

// "Software\Ostravin\Orbilo" under HKEY_CURRENT_USER.
extern const WCHAR SettingsKey[];

// Fills menuFolder, startButtonBitmap and the hasCustomFolder and
// useStartButton bits of g_app from the key; a value that is absent or
// cannot be read takes its default. A copy that cannot be allocated leaves
// its field null (and a null menuFolder clears hasCustomFolder).
void ReadSettings();
// Frees the strings ReadSettings made; the fields become null.
void FreeSettings();
