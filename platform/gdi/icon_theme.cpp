// Freedesktop icon theme lookup (see icon_theme.h).
#include "gdi/icon_theme.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "gdi/theme_index.h"
#include "kernel/search_list.h"

namespace {
struct ThemeDir {
    std::string path;  // <base>/<theme>/<folder>
    int size = 0;
};

struct Theme {
    std::vector<ThemeDir> dirs;  // in search order for one wanted size
};

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file, read plainly: the first use of a file stream costs a
// program more than reading the largest theme's index.
bool ReadWholeFile(const std::string& path, std::string* text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    text->clear();
    if (ok) text->resize(size_t(st.st_size) + 1);
    size_t done = 0;
    while (ok) {  // to the end, should the file have grown
        if (done == text->size()) text->resize(text->size() * 2);
        ssize_t n = read(fd, text->data() + done, text->size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0;
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
    text->resize(ok ? done : 0);
    return ok;
}

std::vector<std::string> IconBases() {
    std::vector<std::string> bases;
    for (const std::string& dir : HostSearchList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        bases.push_back(dir + "/icons");
    if (std::find(bases.begin(), bases.end(), "/usr/share/icons") == bases.end()) bases.push_back("/usr/share/icons");
    return bases;
}

// Folders of one theme that hold PNGs of fixed sizes: the wanted size
// first, then larger sizes ascending. Scalable (SVG) folders are skipped.
void ReadTheme(const std::string& base, const std::string& name, int wanted, std::vector<ThemeDir>* out) {
    std::string index;
    if (!ReadWholeFile(base + "/" + name + "/index.theme", &index)) return;
    for (ThemeFolder& folder : ThemeIndexFolders(index, wanted))
        out->push_back(ThemeDir{base + "/" + name + "/" + folder.name, folder.size});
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
        for (const std::string& base : IconBases()) ReadTheme(base, name, wanted, &theme.dirs);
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
        for (const ThemeDir& dir : theme.dirs) {
            path.assign(dir.path).append("/").append(name).append(".png");
            if (IsFile(path)) return path;
        }
    }
    return "";
}

void ReadIconThemes(int size) { ThemesFor(size); }

void ForgetIconThemes() {
    std::lock_guard<std::mutex> hold(CacheLock());
    Cache().clear();
}
