// The device's four hardware buttons: a press goes to the window that holds
// the button's hotkey, or else starts the program assigned to the button in
// the registry (HKEY_LOCAL_MACHINE "Software\Device\Buttons", values "1".."4").
#pragma once

#include <string>

#include "device/gwe.h"

enum ButtonOutcome { kButtonToWindow, kButtonStartedProgram, kButtonUnassigned, kButtonFailed };

// Button n (1..4) has the virtual key VK_APP1 + n - 1.
ButtonOutcome PressHardwareButton(int n);
// Writes the assignment (an empty program removes it) and tells every
// top-level window: WM_SETTINGCHANGE with SPI_APPBUTTONCHANGE.
bool AssignHardwareButton(int n, const std::u16string& program);
// The registered hotkey of a key, for a press: its window and identifier.
bool FindHotKey(UINT modifiers, UINT virtualKey, HWND* hwnd, int* id);
