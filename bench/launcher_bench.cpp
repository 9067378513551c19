// The resident launcher as a person meets it, timed on a private X server
// with the device shell: from a hardware-button press to its menu on the
// screen (a built menu of 100 items; the first show of 1,000 items, scan and
// build included), its private memory with a 1,000-item menu built, and the
// processor time it takes while idle. Run from a build without sanitizers.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "appstate.h"
#include "device.h"
#include "gwe/buttons.h"
#include "kernel/device_root.h"
#include "launcher_ids.h"
#include "settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// The programs lie beside this one in the build's bin folder.
std::string Beside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

pid_t Spawn(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A private Xvfb (the server picks its display number) and DISPLAY set to it.
pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "240x320x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char number[32] = {0};
    ssize_t n = read(fds[0], number, sizeof(number) - 1);
    close(fds[0]);
    if (n <= 0) return -1;
    std::string display(":");
    display.append(number, size_t(n));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    setenv("DISPLAY", display.c_str(), 1);
    return pid;
}

template <typename F>
bool WaitFor(int timeoutMs, F condition) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (condition()) return true;
        usleep(200);
    }
    return condition();
}

HWND VisibleMenu() {
    HWND menu = FindWindowW(u"Menu", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

void CloseMenu() {
    if (HWND menu = FindWindowW(u"Menu", nullptr)) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitFor(2000, [] { return FindWindowW(u"Menu", nullptr) == nullptr; });
}

long PrivateKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        long kib = 0;
        if (sscanf(line.c_str(), "Private_Clean: %ld kB", &kib) == 1 || sscanf(line.c_str(), "Private_Dirty: %ld kB", &kib) == 1)
            total += kib;
    }
    return total;
}

long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// One device for the whole run (the process keeps its connection to one X
// server): menu folders of 100 and of 1,000 files (the larger in folders of
// 50), the launcher's hardware button assigned, devshell and kivra.exe
// running.
struct Launcher {
    pid_t xvfb = -1, shell = -1, kivra = -1;
    std::string dir;
    bool ok = false;

    static void MakeFolder(const std::string& path, int items, bool subfolders) {
        for (int i = 0; i < items; ++i) {
            std::string folder = path + (subfolders ? "/Folder " + std::to_string(i / 50) : "");
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/Program " + std::to_string(i) + ".exe") << "x";
        }
    }

    bool Start() {
        xvfb = StartXvfb();
        if (xvfb <= 0) return false;
        char pattern[] = "/tmp/orbilo-bench-XXXXXX";
        if (!mkdtemp(pattern)) return false;
        dir = pattern;
        SwitchDevice(dir + "/device");
        DeviceRoot();
        MakeFolder(dir + "/device/fs/Menu100", 100, false);
        MakeFolder(dir + "/device/fs/Menu1000", 1000, true);
        SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", u"\\Menu100");
        SetRegString(HKEY_LOCAL_MACHINE, u"Software\\Device\\Buttons", u"1", u"\\Program Files\\Orbilo\\kivra.exe");
        shell = Spawn({Beside("devshell"), "--root", "--no-startup"});
        if (!WaitFor(10000, [] { return FindWindowW(u"HHTaskBar", u"") != nullptr; })) return false;
        kivra = Spawn({Beside("kivra.exe"), "/s"});
        if (!WaitFor(10000, [] { return FindWindowW(u"Orbilo", nullptr) != nullptr; })) return false;
        // The hotkey is registered a moment after the window exists; the first
        // show (not timed) also builds the menu.
        bool shown = WaitFor(10000, [] {
            if (PressHardwareButton(1) != kButtonToWindow) return false;
            return WaitFor(2000, [] { return VisibleMenu() != nullptr; });
        });
        CloseMenu();
        return shown;
    }
    // Another menu folder, read by the launcher's reload.
    void UseFolder(LPCWSTR folder) {
        SetRegString(HKEY_CURRENT_USER, SettingsKey, u"Menu Folder", folder);
        PostMessageW(FindWindowW(u"Orbilo", nullptr), WMU_RELOAD, 0, 0);
        PressToMenuUntimed();
    }
    static void PressToMenuUntimed() {
        PressHardwareButton(1);
        WaitFor(5000, [] { return VisibleMenu() != nullptr; });
        CloseMenu();
    }
    ~Launcher() {
        Stop(kivra);
        Stop(shell);
        Stop(xvfb);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

Launcher& TheLauncher() {
    static Launcher launcher;
    static bool started = (launcher.ok = launcher.Start());
    (void)started;
    return launcher;
}

// Press to visible: the popup is drawn before its window is shown.
double PressToMenu() {
    auto start = Clock::now();
    PressHardwareButton(1);
    bool shown = WaitFor(5000, [] { return VisibleMenu() != nullptr; });
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    CloseMenu();
    return shown ? seconds : 5.0;
}

void BM_PressToBuiltMenu100(benchmark::State& state) {
    Launcher& launcher = TheLauncher();
    if (!launcher.ok) {
        state.SkipWithError("no launcher");
        return;
    }
    launcher.UseFolder(u"\\Menu100");
    for (auto _ : state) state.SetIterationTime(PressToMenu());
}
BENCHMARK(BM_PressToBuiltMenu100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FirstShowOf1000Items(benchmark::State& state) {
    Launcher& launcher = TheLauncher();
    if (!launcher.ok) {
        state.SkipWithError("no launcher");
        return;
    }
    launcher.UseFolder(u"\\Menu1000");
    HWND main = FindWindowW(u"Orbilo", nullptr);
    for (auto _ : state) {
        // Refresh drops menu and tree and scans again: the next show is a
        // first show of the whole folder.
        auto start = Clock::now();
        PostMessageW(main, WM_COMMAND, IDM_REFRESH, 0);
        PressHardwareButton(1);
        bool shown = WaitFor(5000, [] { return VisibleMenu() != nullptr; });
        state.SetIterationTime(shown ? std::chrono::duration<double>(Clock::now() - start).count() : 5.0);
        CloseMenu();
    }
    state.counters["private_KiB"] = double(PrivateKiB(launcher.kivra));
    long before = CpuTicks(launcher.kivra);
    usleep(3 * 1000 * 1000);
    state.counters["idle_cpu_ticks_3s"] = double(CpuTicks(launcher.kivra) - before);
}
BENCHMARK(BM_FirstShowOf1000Items)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
