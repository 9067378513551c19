// Helpers of the resource tests: reading the build's outputs, installing
// them on the test device, and the program resources compiled into this test.
#pragma once

#include <string>

#include "device.h"

std::string ReadHostFile(const std::string& hostPath);
// The device path of `text` as UTF-16 (for calls that take device paths).
std::u16string Wide(const std::string& text);
std::string Narrow(const WCHAR* text);

// Makes the program module's resources those of the settings program (linked
// into this test) or of the launcher (read from its .res file).
void UseSettingsResources();
void UseLauncherResources();

// A string of a module as UTF-8; "<none>" when LoadStringW gives 0.
std::string StringOf(HMODULE module, UINT id);
