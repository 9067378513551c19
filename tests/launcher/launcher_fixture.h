// A fresh device on a private X server with the launcher's record set up as
// its start-up leaves it: own resources, title, system image list, a parked
// main window that answers the menu's measuring and drawing.
#pragma once

#include <functional>
#include <string>

#include "appstate.h"
#include "device.h"
#include "device_fixture.h"
#include "settings.h"
#include "xvfb.h"

// A 24-bit Windows BMP file of one colour (0xRRGGBB), with the bottom-left
// pixel in another when given; a negative height is stored top-down.
std::string MakeBmp(int width, int height, uint32_t rgb, int64_t bottomLeftRgb = -1);
// The same picture with the short older header of 12 bytes (16-bit sizes),
// for a bottom-up picture.
std::string WithCoreHeader(const std::string& bmp);

class LauncherTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of class "HHTaskBar" across the top, as the device shell has.
    HWND MakeTaskbar();
    // Runs `action` from inside the next nested loop after `delayMs`.
    static void Soon(std::function<void()> action, UINT delayMs = 100);
    // The text of the open box of the class "Dialog" with this caption, and
    // presses Enter on it; empty when there is none.
    static std::u16string ReadAndCloseBox(LPCWSTR caption);

    PrivateXvfb xvfb_;
};
