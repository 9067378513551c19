// A device with a menu folder built from real files, and readers of the tree
// that the scan makes of it.
#pragma once

#include <string>
#include <vector>

#include "appstate.h"
#include "device.h"
#include "device_fixture.h"
#include "menutree.h"
#include "settings.h"
#include "utf8.h"

class MenuTest : public DeviceTest {
protected:
    void TearDown() override;

    // A shortcut file in the device's own "N#target" text.
    void WriteShortcut(const std::string& relativeToFs, const std::string& target) const;
    // Scans a device folder as the launcher's root scan does; the tree is
    // freed when the test ends.
    MenuListing* Scan(const std::string& devicePath);
    // The display names of a listing in its order.
    static std::vector<std::string> DisplayNames(const MenuListing* listing);
    // The entry of a listing with this file name, or null.
    static const MenuEntry* Find(const MenuListing* listing, const std::string& fileName);

    DWORD counter_ = IDM_FIRSTITEM;
    std::vector<MenuListing*> trees_;
};
