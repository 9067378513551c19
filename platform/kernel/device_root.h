// Where the device lives on the host: a folder holding fs/ (the device's file
// system) and registry.db (its registry). DEVICE_DIR picks the folder; without
// it the default device lies under $XDG_DATA_HOME (or ~/.local/share).
#pragma once

#include <string>

// The device folder, created on first use. Never ends with a slash.
const std::string& DeviceRoot();
// The host folder that the device path "\" maps to (DeviceRoot() + "/fs",
// or the scratch folder while a new device is made).
std::string DeviceFsRoot();

// Modules that cache state of one device (an open database, an image list)
// register a hook that drops it; SwitchDevice runs them, so a test can move
// a process to a fresh device.
void RegisterDeviceResetHook(void (*hook)());
void SwitchDevice(const std::string& folder);

// Called once when DeviceRoot() makes a new device, so the shell can populate
// it through the device's own calls; the device paths then lead into a
// scratch folder that becomes fs/ whole when the populator returns. At most
// one populator.
void SetNewDevicePopulator(void (*populate)());

// A tool that a person runs names itself here: a device it creates from now
// on is told of on standard error, with its folder.
void AnnounceNewDevice(const char* tool);
