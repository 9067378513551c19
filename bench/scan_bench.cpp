// ScanMenuFolder over a generated menu of 10,000 entries in 500 folders, a
// tenth of them shortcuts to folders, against a floor measured on the same
// host tree: a plain walk that makes only the system calls the scan cannot
// avoid (two directory passes per folder scanned, one status per entry, one
// read per shortcut, one status per shortcut target). Each shortcut's target
// folder is scanned too, so the floor walks it twice as well. The single
// platform calls that the scan makes per entry are timed over all entries
// alongside, to show where its time goes.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device.h"
#include "kernel/device_root.h"
#include "menutree.h"

namespace {

const int kFolders = 500;        // folders on disk: the tree and the shortcut targets
const int kTargetFolders = 50;   // of them, outside the menu: what the shortcuts lead to
const int kEntries = 10000;      // entries of the menu's folders, subfolders included
const int kShortcuts = kEntries / 10;

struct BenchDevice {
    std::string dir;
    std::string fs;
    std::vector<std::string> treeFolders;  // host paths, the menu's own folders
};

BenchDevice& Device() {
    static BenchDevice device = [] {
        BenchDevice d;
        char pattern[] = "/tmp/orbilo-scan-bench-XXXXXX";
        d.dir = std::string(mkdtemp(pattern)) + "/device";
        SwitchDevice(d.dir);
        d.fs = d.dir + "/fs";
        const int treeCount = kFolders - kTargetFolders;
        // A 20-way tree below \menu: folder k holds folders 20k+1 .. 20k+20.
        std::vector<std::string> relative(treeCount);
        relative[0] = "menu";
        for (int k = 1; k < treeCount; ++k) relative[k] = relative[(k - 1) / 20] + "/Folder " + std::to_string(k);
        for (auto& r : relative) {
            std::filesystem::create_directories(d.fs + "/" + r);
            d.treeFolders.push_back(d.fs + "/" + r);
        }
        for (int t = 0; t < kTargetFolders; ++t) std::filesystem::create_directories(d.fs + "/targets/t" + std::to_string(t));
        // The remaining entries spread over the tree's folders in turn.
        int files = kEntries - (treeCount - 1) - kShortcuts;
        for (int i = 0; i < kShortcuts + files; ++i) {
            const std::string& folder = d.treeFolders[size_t(i % treeCount)];
            if (i < kShortcuts) {
                std::string target = "\\targets\\t" + std::to_string(i % kTargetFolders);
                std::ofstream(folder + "/Shortcut " + std::to_string(i) + ".lnk")
                    << target.size() << "#" << target;
            } else {
                std::ofstream(folder + "/Document " + std::to_string(i) + ".txt") << "x";
            }
        }
        return d;
    }();
    return device;
}

// One directory pass: the names of a folder, without "." and "..".
std::vector<std::string> ReadFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    }
    closedir(dir);
    return names;
}

size_t WalkFolder(const std::string& fs, const std::string& path) {
    size_t seen = ReadFolder(path).size();
    std::vector<std::string> subfolders;
    for (const std::string& name : ReadFolder(path)) {
        std::string entry = path + "/" + name;
        struct stat st;
        if (stat(entry.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            subfolders.push_back(entry);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0) {
            char text[520];
            int fd = open(entry.c_str(), O_RDONLY);
            ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : 0;
            if (fd >= 0) close(fd);
            if (n > 0) {
                text[n] = 0;
                const char* hash = strchr(text, '#');
                std::string target = fs + (hash ? hash + 1 : "");
                for (char& c : target) c = c == '\\' ? '/' : c;
                if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    ReadFolder(target);
                    ReadFolder(target);
                }
            }
        }
    }
    for (const std::string& sub : subfolders) seen += WalkFolder(fs, sub);
    return seen;
}

void BM_FloorWalk(benchmark::State& state) {
    BenchDevice& device = Device();
    for (auto _ : state) benchmark::DoNotOptimize(WalkFolder(device.fs, device.treeFolders[0]));
}

void BM_ScanMenuFolder(benchmark::State& state) {
    Device();
    DWORD warm = IDM_FIRSTITEM;
    FreeMenuListing(ScanMenuFolder(u"\\menu", warm, nullptr, TRUE));  // icon theme and caches
    for (auto _ : state) {
        DWORD counter = IDM_FIRSTITEM;
        MenuListing* tree = ScanMenuFolder(u"\\menu", counter, nullptr, TRUE);
        benchmark::DoNotOptimize(tree);
        FreeMenuListing(tree);
        state.counters["items"] = double(counter - IDM_FIRSTITEM);
    }
}

// The device paths of every entry of the menu's folders, for the single
// platform calls below: where the scan's time goes.
const std::vector<std::u16string>& EntryPaths() {
    static std::vector<std::u16string> paths = [] {
        BenchDevice& device = Device();
        std::vector<std::u16string> all;
        for (const std::string& folder : device.treeFolders) {
            for (const std::string& name : ReadFolder(folder)) {
                std::string devicePath = folder.substr(device.fs.size()) + "/" + name;
                std::u16string wide;
                for (char c : devicePath) wide += c == '/' ? u'\\' : char16_t((unsigned char)c);
                all.push_back(wide);
            }
        }
        return all;
    }();
    return paths;
}

void BM_GetFileAttributes(benchmark::State& state) {
    const auto& paths = EntryPaths();
    for (auto _ : state) {
        for (const auto& path : paths) benchmark::DoNotOptimize(GetFileAttributesW(path.c_str()));
    }
}

void BM_ShellDisplayName(benchmark::State& state) {
    const auto& paths = EntryPaths();
    SHFILEINFO info;
    for (auto _ : state) {
        for (const auto& path : paths)
            benchmark::DoNotOptimize(SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME));
    }
}

void BM_ShellDisplayNameAndIcon(benchmark::State& state) {
    const auto& paths = EntryPaths();
    SHFILEINFO info;
    for (auto _ : state) {
        for (const auto& path : paths)
            benchmark::DoNotOptimize(SHGetFileInfo(path.c_str(), 0, &info, sizeof info,
                                                   SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON));
    }
}

BENCHMARK(BM_FloorWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetFileAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellDisplayName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellDisplayNameAndIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMenuFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
