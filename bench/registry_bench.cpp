// The registry's warm paths: one value read as the programs read it (open,
// query, close), and ReadSettings on a populated settings key. Each run uses
// a fresh device in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "appstate.h"
#include "kernel/device_root.h"
#include "settings.h"

namespace {

struct TemporaryDevice {
    std::string parent;
    TemporaryDevice() {
        char pattern[] = "/tmp/orbilo-bench-XXXXXX";
        parent = mkdtemp(pattern);
        SwitchDevice(parent + "/device");
    }
    ~TemporaryDevice() {
        SwitchDevice(parent + "/gone");
        std::error_code ignored;
        std::filesystem::remove_all(parent, ignored);
    }
};

void PopulateSettings() {
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Windows\\Start Menu\\Programs\\Tools");
    SetRegDword(HKEY_CURRENT_USER, SettingsKey, u"Start Button", 1);
    SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Start Button Bitmap", u"\\My Documents\\start.bmp");
    // Neighbours, so that lookups run in a registry of some size.
    for (int i = 0; i < 200; ++i) {
        WCHAR name[32];
        wsprintfW(name, u"Software\\Vendor%d\\Product", i);
        SetRegDword(HKEY_CURRENT_USER, name, u"Value", DWORD(i));
    }
}

void BM_OpenQueryClose(benchmark::State& state) {
    TemporaryDevice device;
    PopulateSettings();
    for (auto _ : state) {
        HKEY key = nullptr;
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != 0 ||
            RegQueryValueExW(key, u"Start Button", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        RegCloseKey(key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_OpenQueryClose)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadSettings(benchmark::State& state) {
    TemporaryDevice device;
    PopulateSettings();
    g_app.defaultMenuFolder = DuplicateString(u"\\Windows\\Start Menu\\Programs");
    for (auto _ : state) {
        ReadSettings();
        if (!g_app.startButtonBitmap) {
            state.SkipWithError("settings not read");
            break;
        }
        FreeSettings();
    }
    FreeSettings();
    FreeAppString(&g_app.defaultMenuFolder);
}
BENCHMARK(BM_ReadSettings)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
