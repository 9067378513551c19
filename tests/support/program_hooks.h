// What the device's start-up does for a real program, done for a test
// program that runs a program's code in its own process: the resources
// embedded in the test become its module's, and the program may be placed
// at a chosen device path (where it looks for the files beside it).
#pragma once

#include <string>

// False when the test program has no embedded resources or they do not parse.
bool UseEmbeddedResources();
void PlaceProgramAt(const std::u16string& devicePath);
