// The shell's system image list of 16 x 16 icons, filled on demand from the
// host's icon theme. Each theme name is looked up and loaded once and keeps
// its index; names that are not found share the generic icon.
#include "gdi/system_image_list.h"

#include <map>
#include <mutex>
#include <string>

#include "device/commctrl.h"
#include "gdi/argb.h"
#include "gdi/icon_theme.h"
#include "gdi/png_decode.h"

namespace {
constexpr int kIconSize = 16;

struct SystemList {
    std::map<std::string, int> indexOfName;  // -1: not in the theme
    int generic = -1;
};

SystemList& State() {
    static auto& state = *new SystemList;  // for the whole process
    return state;
}

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Made once, by whichever thread asks first, and kept for the whole
// process: every SHGetFileInfo asks for it, without a lock.
ImageList* TheList() {
    static ImageList* const list = [] {
        auto* made = GdiCast<ImageList>(ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 64, 16),
                                        GdiKind::ImageList);
        made->stock = true;  // ImageList_Destroy leaves the shell's list alone
        return made;
    }();
    return list;
}

// Adds an image and returns its index; others may be drawing from the list.
int Append(std::vector<uint32_t> argb) {
    ImageList* list = TheList();
    std::lock_guard<std::mutex> hold(list->lock);
    list->images.push_back(std::move(argb));
    return int(list->images.size()) - 1;
}

// A plain grey-edged page with its top right corner cut off, for a host
// without any generic theme icon.
std::vector<uint32_t> DrawnGenericIcon() {
    std::vector<uint32_t> argb(kIconSize * kIconSize, 0);
    const int left = 3, right = 12, top = 1, bottom = 14, cut = 4;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            int intoCorner = (x - (right - cut)) - (y - top);  // > 0 beyond the cut
            if (intoCorner > 0) continue;
            bool edge = x == left || x == right || y == top || y == bottom || intoCorner == 0;
            argb[size_t(y) * kIconSize + x] = edge ? 0xFF606060u : 0xFFFFFFFFu;
        }
    }
    return argb;
}

// Loads one theme icon into the list; -1 when the theme has no usable file.
// The file is found and decoded outside the lock, so threads that scan at
// once load their icons side by side; when two load one name, the first to
// finish gives its index to both.
int LoadNamed(const std::string& name) {
    SystemList& s = State();
    {
        std::lock_guard<std::mutex> hold(Lock());
        auto found = s.indexOfName.find(name);
        if (found != s.indexOfName.end()) return found->second;
    }
    std::string path = FindThemeIcon(name, kIconSize);
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    bool decoded = !path.empty() && DecodePngFile(path, &argb, &width, &height);
    if (decoded && (width != kIconSize || height != kIconSize))
        argb = ScaleArgb(argb.data(), width, height, kIconSize, kIconSize);
    std::lock_guard<std::mutex> hold(Lock());
    auto found = s.indexOfName.find(name);
    if (found != s.indexOfName.end()) return found->second;
    int index = decoded ? Append(std::move(argb)) : -1;
    s.indexOfName[name] = index;
    return index;
}

int GenericIndex() {
    SystemList& s = State();
    {
        std::lock_guard<std::mutex> hold(Lock());
        if (s.generic >= 0) return s.generic;
    }
    int index = -1;
    for (const char* name : {"application-x-generic", "text-x-generic", "unknown"}) {
        index = LoadNamed(name);
        if (index >= 0) break;
    }
    std::lock_guard<std::mutex> hold(Lock());
    if (s.generic >= 0) return s.generic;
    s.generic = index >= 0 ? index : Append(DrawnGenericIcon());
    return s.generic;
}
}  // namespace

void PrepareSystemImageList() { ReadIconThemes(kIconSize); }

HIMAGELIST SystemImageList() { return reinterpret_cast<HIMAGELIST>(TheList()); }

int SystemImageListIndex(const char* const* themeNames, int count) {
    for (int i = 0; themeNames && i < count; ++i) {
        if (!themeNames[i]) continue;
        int index = LoadNamed(themeNames[i]);
        if (index >= 0) return index;
    }
    return GenericIndex();
}
