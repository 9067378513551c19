// Freedesktop icon theme lookup (see icon_theme.h).
#include "gdi/icon_theme.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "gdi/icon_cache.h"
#include "gdi/theme_index.h"
#include "kernel/idle_release.h"
#include "kernel/plain_file.h"
#include "kernel/search_list.h"

namespace {
struct ThemeDir {
    std::string path;    // <base>/<theme>/<folder>
    std::string folder;  // <folder>, as the theme names it
    int size = 0;
    int cache = -1;  // the index in Theme::caches of the icon cache of its copy of the theme, or -1
};

struct Theme {
    std::vector<ThemeDir> dirs;       // in search order for one wanted size
    std::vector<std::string> caches;  // the current icon-theme.cache of each copy of the theme that has one
};

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An index is a few hundred lines; the largest themes' are some 100 KB.
constexpr size_t kLargestIndex = 4u << 20;

// The whole file, read plainly: the first use of a file stream costs a
// program more than reading the largest theme's index.
bool ReadWholeFile(const std::string& path, std::string* text) {
    return ReadHostPlainFile(path, kLargestIndex, text) == PlainFile::Ok;
}

std::vector<std::string> IconBases() {
    std::vector<std::string> bases;
    for (const std::string& dir : HostSearchList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        bases.push_back(dir + "/icons");
    if (std::find(bases.begin(), bases.end(), "/usr/share/icons") == bases.end()) bases.push_back("/usr/share/icons");
    return bases;
}

// The theme folder's icon cache when it is as new as the folder (to the
// second, as the cache tool and its readers compare them), else "".
std::string CurrentIconCache(const std::string& themeFolder) {
    std::string path = themeFolder + "/icon-theme.cache";
    struct stat folder, cache;
    if (stat(themeFolder.c_str(), &folder) != 0 || stat(path.c_str(), &cache) != 0 || !S_ISREG(cache.st_mode) ||
        cache.st_mtim.tv_sec < folder.st_mtim.tv_sec)
        return "";
    return path;
}

// Folders of one theme that hold PNGs of fixed sizes: the wanted size
// first, then larger sizes ascending. Scalable (SVG) folders are skipped.
void ReadTheme(const std::string& base, const std::string& name, int wanted, Theme* theme) {
    std::string folder = base + "/" + name;
    std::string index;
    if (!ReadWholeFile(folder + "/index.theme", &index)) return;
    int cache = -1;
    std::string cachePath = CurrentIconCache(folder);
    if (!cachePath.empty()) {
        cache = int(theme->caches.size());
        theme->caches.push_back(cachePath);
    }
    for (ThemeFolder& listed : ThemeIndexFolders(index, wanted))
        theme->dirs.push_back(ThemeDir{folder + "/" + listed.name, listed.name, listed.size, cache});
}

// An icon cache mapped while lookups need it; every mapping is let go when
// the program goes idle (its pages would stay with a resident program).
struct MappedCache {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    MappedCache() = default;
    MappedCache(const MappedCache&) = delete;
    MappedCache& operator=(const MappedCache&) = delete;
    ~MappedCache() {
        if (bytes) munmap(const_cast<uint8_t*>(bytes), size);
    }
};

// A cache larger than this is not read: the largest themes' are a few MB.
constexpr uint64_t kLargestIconCache = uint64_t(64) << 20;

std::mutex& MappedLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<const MappedCache>>& Mapped() {
    static auto& mapped = *new std::map<std::string, std::shared_ptr<const MappedCache>>;
    return mapped;
}

bool ReleaseMappedCaches() {
    std::lock_guard<std::mutex> hold(MappedLock());
    if (Mapped().empty()) return false;
    Mapped().clear();
    return true;
}

// The cache at `path`, mapped; null when it cannot be read.
std::shared_ptr<const MappedCache> MapIconCache(const std::string& path) {
    std::lock_guard<std::mutex> hold(MappedLock());
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        RegisterIdleRelease(ReleaseMappedCaches);
    }
    auto& mapped = Mapped();
    auto it = mapped.find(path);
    if (it != mapped.end()) return it->second;
    auto made = std::make_shared<MappedCache>();
    PlainFile result;
    struct stat st;
    int fd = OpenHostPlainFile(path, kLargestIconCache, &result, &st);
    if (fd >= 0 && st.st_size > 0) {
        void* bytes = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (bytes != MAP_FAILED) {
            made->bytes = static_cast<const uint8_t*>(bytes);
            made->size = size_t(st.st_size);
        }
    }
    if (fd >= 0) close(fd);
    if (!made->bytes) made.reset();
    return mapped[path] = made;
}

// What one copy's icon cache says of a name: whether it could tell, and the
// folders that hold it as a PNG (views into the mapping, which it keeps).
struct CacheAnswer {
    std::shared_ptr<const MappedCache> file;
    std::vector<std::string_view> folders;
    bool known = false;
};

CacheAnswer AskIconCache(const std::string& path, const std::string& name) {
    CacheAnswer answer;
    answer.file = MapIconCache(path);
    answer.known = answer.file && PngFoldersInIconCache(answer.file->bytes, answer.file->size, name, &answer.folders);
    return answer;
}

// False only when the folder's icon cache tells that the name is not in it.
bool MayHold(const ThemeDir& dir, const std::vector<CacheAnswer>& answers) {
    if (dir.cache < 0) return true;
    const CacheAnswer& answer = answers[size_t(dir.cache)];
    if (!answer.known) return true;
    return std::find(answer.folders.begin(), answer.folders.end(), dir.folder) != answer.folders.end();
}

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

using Themes = std::vector<Theme>;

std::map<int, std::shared_ptr<const Themes>>& Cache() {
    static auto& cache = *new std::map<int, std::shared_ptr<const Themes>>;
    return cache;
}

// Shared, so that a lookup copies nothing and a concurrent ForgetIconThemes
// cannot pull the themes away from it.
std::shared_ptr<const Themes> ThemesFor(int wanted) {
    std::lock_guard<std::mutex> hold(CacheLock());
    auto& cache = Cache();
    auto it = cache.find(wanted);
    if (it != cache.end()) return it->second;
    auto themes = std::make_shared<Themes>();
    for (const char* name : {"Adwaita", "hicolor"}) {
        Theme theme;
        for (const std::string& base : IconBases()) ReadTheme(base, name, wanted, &theme);
        themes->push_back(std::move(theme));
    }
    return cache[wanted] = std::move(themes);
}
}  // namespace

std::string FindThemeIcon(const std::string& name, int size) {
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return "";
    const std::shared_ptr<const Themes> themes = ThemesFor(size);
    std::string path;
    for (const Theme& theme : *themes) {
        std::vector<CacheAnswer> answers;
        for (const std::string& cache : theme.caches) answers.push_back(AskIconCache(cache, name));
        for (const ThemeDir& dir : theme.dirs) {
            if (!MayHold(dir, answers)) continue;
            path.assign(dir.path).append("/").append(name).append(".png");
            if (IsFile(path)) return path;
        }
    }
    return "";
}

void ReadIconThemes(int size) { ThemesFor(size); }

void ForgetIconThemes() {
    {
        std::lock_guard<std::mutex> hold(CacheLock());
        Cache().clear();
    }
    ReleaseMappedCaches();
}
