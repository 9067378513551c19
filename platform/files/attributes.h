// File attributes and times of the device from a host file's status.
#pragma once

#include <sys/stat.h>

#include <string>

#include "device/files.h"

// Directory from the type, hidden for a name that starts with a dot,
// read-only when the owner may not write; archive for every other file.
DWORD AttributesFromStat(const struct stat& st, const std::string& hostName);
FILETIME FileTimeFrom(const struct timespec& time);
