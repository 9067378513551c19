// Names on the host and names on the device. Host names are bytes, usually
// UTF-8; device names are UTF-16. The mapping is reversible for every host
// name: a byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC00 + byte (0xDC80..0xDCFF), and a backslash (the device's separator)
// becomes U+DC5C. Valid UTF-8 never yields a lone surrogate, so no two host
// names share a device name.
#pragma once

#include <string>
#include <string_view>

std::u16string DeviceNameFromHost(std::string_view hostName);
// False for a device name that no host name maps to (an unpaired surrogate
// outside the escapes, or a NUL).
bool HostNameFromDevice(std::u16string_view deviceName, std::string* hostName);
// The same, appended to *out (left partly written on failure).
bool AppendHostName(std::u16string_view deviceName, std::string* out);
// The name folded for comparison without regard to letter case.
std::u16string FoldDeviceName(std::u16string_view name);
// Matches a name against a pattern of '*' and '?' without regard to case;
// "*.*" matches every name, with or without a dot. Both already folded.
bool MatchesPattern(std::u16string_view foldedName, std::u16string_view foldedPattern);
