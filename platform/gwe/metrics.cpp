// System metrics of the device.
#include "device.h"
#include "gwe/window.h"
#include "kernel/entry_guard.h"
#include "x11/driver.h"

extern "C" int GetSystemMetrics(int index) {
    return GuardEntry(0, [&]() -> int {
        const bool ready = DrvOpen();
        switch (index) {
        case SM_CXSCREEN: return ready ? DrvScreenWidth() : 240;
        case SM_CYSCREEN: return ready ? DrvScreenHeight() : 320;
        case SM_CXVSCROLL: case SM_CYHSCROLL: return 13;
        case SM_CYCAPTION: return 26;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXICON: case SM_CYICON: return 32;
        case SM_CYMENU: return 26;
        case SM_CXSMICON: case SM_CYSMICON: return 16;
        default: return 0;
        }
    });
}
