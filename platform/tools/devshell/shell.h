// The parts of the device shell.
#pragma once

constexpr int kDeviceWidth = 240;
constexpr int kDeviceHeight = 320;

// The taskbar: class "HHTaskBar", empty text, 26 pixels high across the top.
bool CreateTaskbar();
// Opens every shortcut of \Windows\StartUp, as the device does after a reset.
void RunStartUpFolder();
