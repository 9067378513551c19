#include "menu_fixture.h"


void MenuTest::TearDown() {
    for (MenuListing* tree : trees_) FreeMenuListing(tree);
    trees_.clear();
    DeviceTest::TearDown();
}

void MenuTest::WriteShortcut(const std::string& relativeToFs, const std::string& target) const {
    WriteHostFile(relativeToFs, std::to_string(Wide(target).size()) + "#" + target);
}

MenuListing* MenuTest::Scan(const std::string& devicePath) {
    counter_ = IDM_FIRSTITEM;
    MenuListing* tree = ScanMenuFolder(Wide(devicePath).c_str(), counter_, nullptr, TRUE);
    if (tree) trees_.push_back(tree);
    return tree;
}

std::vector<std::string> MenuTest::DisplayNames(const MenuListing* listing) {
    std::vector<std::string> names;
    if (!listing) return names;
    for (DWORD i = 0; i < listing->count; ++i) names.push_back(Narrow(listing->entries[i].displayName));
    return names;
}

const MenuEntry* MenuTest::Find(const MenuListing* listing, const std::string& fileName) {
    if (!listing) return nullptr;
    for (DWORD i = 0; i < listing->count; ++i) {
        if (Narrow(listing->entries[i].fileName) == fileName) return &listing->entries[i];
    }
    return nullptr;
}
