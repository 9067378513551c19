// Helpers of the resource tests: reading the build's outputs, installing
// them on the test device, and the program resources compiled into this test.
#pragma once

#include <string>

#include "device.h"
#include "utf8.h"

std::string ReadHostFile(const std::string& hostPath);

// Makes the program module's resources those of the settings program (linked
// into this test) or of the launcher (read from its .res file).
void UseSettingsResources();
void UseLauncherResources();

// A string of a module as UTF-8; "<none>" when LoadStringW gives 0.
std::string StringOf(HMODULE module, UINT id);
