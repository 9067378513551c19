// Rules for names that a device program may create.
#pragma once

#include <string>

// False for the empty name, "." and "..", and names holding a character that
// the device never allows in a file name (* ? " < > | : and control codes).
bool IsValidNewName(const std::string& hostName);
// The host path below fs/ of the folder that holds `relative` ("" for the root).
std::string ParentOf(const std::string& relative);
