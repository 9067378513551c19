// Freedesktop icon theme lookup (see icon_theme.h).
#include "gdi/icon_theme.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "kernel/search_list.h"

namespace {
struct ThemeDir {
    std::string path;  // <base>/<theme>/<folder>
    int size = 0;
};

struct Theme {
    std::vector<ThemeDir> dirs;  // in search order for one wanted size
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
    std::ifstream in(base + "/" + name + "/index.theme");
    if (!in) return;
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::vector<std::string> order;
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        sections[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    std::stringstream dirs(sections["Icon Theme"]["Directories"]);
    std::string dir;
    std::vector<ThemeDir> found;
    while (std::getline(dirs, dir, ',')) {
        dir = Trim(dir);
        if (dir.empty() || !sections.count(dir)) continue;
        auto& keys = sections[dir];
        if (keys["Type"] == "Scalable") continue;
        int size = atoi(keys["Size"].c_str());
        int scale = keys.count("Scale") ? atoi(keys["Scale"].c_str()) : 1;
        if (scale != 1 || size < wanted) continue;
        found.push_back(ThemeDir{base + "/" + name + "/" + dir, size});
    }
    std::stable_sort(found.begin(), found.end(), [](const ThemeDir& a, const ThemeDir& b) { return a.size < b.size; });
    out->insert(out->end(), found.begin(), found.end());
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
