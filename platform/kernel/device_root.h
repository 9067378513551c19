// Where the device lives on the host: a folder holding fs/ (the device's file
// system) and registry.db (its registry). DEVICE_DIR picks the folder; without
// it the default device lies under $XDG_DATA_HOME (or ~/.local/share).
#pragma once

#include <string>

// The device folder, created on first use. Never ends with a slash.
const std::string& DeviceRoot();
// The host folder that the device path "\" maps to (DeviceRoot() + "/fs").
std::string DeviceFsRoot();

// Modules that cache state of one device (an open database, an image list)
// register a hook that drops it; SwitchDevice runs them, so a test can move
// a process to a fresh device.
void RegisterDeviceResetHook(void (*hook)());
void SwitchDevice(const std::string& folder);

// Called once when DeviceRoot() has just created fs/ for a new device, so the
// shell can populate it. At most one populator.
void SetNewDevicePopulator(void (*populate)());
