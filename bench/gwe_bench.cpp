// The window system's figures: a message posted to another process's window
// is dispatched there within 0.5 ms (median); an idle program wakes up at
// most once a minute; a full repaint of a 240 x 320 window takes at most 2 ms;
// making and walking child windows costs the same at 20,000 as at the first.
// Runs on $DISPLAY, or on an Xvfb of its own when there is none.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device.h"
#include "gwe/queue.h"
#include "gwe/screen_tools.h"

namespace {

uint32_t MicrosecondsNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000000 + uint64_t(ts.tv_nsec) / 1000);
}

pid_t g_xvfb = 0;

void StartXvfbIfNeeded() {
    if (getenv("DISPLAY") && *getenv("DISPLAY")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    g_xvfb = fork();
    if (g_xvfb == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "240x320x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

HWND MakeWindow(LPCWSTR cls, WNDPROC proc, int width, int height) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

void DrainQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The other process: on WM_USER it answers how long the message took to be
// dispatched (microseconds since the time in lParam).
LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        const uint32_t latency = MicrosecondsNow() - uint32_t(lParam);
        PostMessageW(FindWindowW(u"BenchHome", nullptr), WM_USER + 1, latency, 0);
        return 0;
    }
    if (message == WM_USER + 2) PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK HomeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void BM_PostToAnotherProcess(benchmark::State& state) {
    pid_t child = fork();
    if (child == 0) {
        MakeWindow(u"BenchEcho", EchoProc, 10, 10);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
        _exit(0);
    }
    MakeWindow(u"BenchHome", HomeProc, 10, 10);
    HWND echo = nullptr;
    while (!(echo = FindWindowW(u"BenchEcho", nullptr))) usleep(1000);
    std::vector<double> latencies;
    for (auto _ : state) {
        PostMessageW(echo, WM_USER, 0, LPARAM(MicrosecondsNow()));
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1) DispatchMessageW(&msg);
        latencies.push_back(double(msg.wParam));
    }
    PostMessageW(echo, WM_USER + 2, 0, 0);
    waitpid(child, nullptr, 0);
    std::sort(latencies.begin(), latencies.end());
    state.counters["dispatch_median_us"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    state.counters["dispatch_p99_us"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
}

// A full repaint as programs do it: the background, then text lines.
bool g_withText;
LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all = {0, 0, 240, 320};
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    if (g_withText) {
        SetBkMode(dc, TRANSPARENT);
        for (int line = 0; line < 18; ++line) {
            RECT r = {4, line * 18, 236, line * 18 + 18};
            DrawTextW(dc, u"Programs  Settings  Help  Exit", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void BM_FullRepaint240x320(benchmark::State& state) {
    g_withText = state.range(0) != 0;
    HWND hwnd = MakeWindow(u"BenchPaint", PaintProc, 240, 320);
    DrainQueue();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        SyncScreen();  // the pixels are on the screen
    }
    DestroyWindow(hwnd);
    UnregisterClassW(u"BenchPaint", nullptr);
}

// An idle program with nothing to do but a one-minute timer (the clock of
// the taskbar): the wake-ups in that minute.
void BM_IdleWakeupsPerMinute(benchmark::State& state) {
    MakeWindow(u"BenchIdle", HomeProc, 10, 10);
    DrainQueue();
    usleep(200000);
    DrainQueue();
    for (auto _ : state) {
        const long before = GweWakeups();
        SetTimer(nullptr, 0, 60000, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessageW(&msg);
        state.counters["wakeups_per_minute"] = double(GweWakeups() - before);
    }
}

// 20,000 child windows of one window side by side, made one after another
// as a dialog makes its controls, then walked from the first by
// GW_HWNDNEXT: the cost of a thousand at the start and at the end, which
// should stay the same. Shown (argument 1), each also costs the X server
// the clipping of its parent, which grows with the children.
void BM_TwentyThousandChildren(benchmark::State& state) {
    constexpr int kWindows = 20000, kBlock = 1000;
    const DWORD style = WS_CHILD | (state.range(0) ? WS_VISIBLE : 0);
    for (auto _ : state) {
        HWND parent = MakeWindow(u"BenchParent", HomeProc, 240, 320);
        std::vector<double> made;
        for (int block = 0; block < kWindows / kBlock; ++block) {
            const uint32_t start = MicrosecondsNow();
            for (int i = 0; i < kBlock; ++i)
                CreateWindowExW(0, u"BenchParent", u"", style, (i % 100) * 22, (block * 10 + i / 100) * 12, 20, 10,
                                parent, nullptr, nullptr, nullptr);
            made.push_back(double(MicrosecondsNow() - start));
        }
        std::vector<double> walked;
        HWND w = GetWindow(parent, GW_CHILD);
        while (w) {
            const uint32_t start = MicrosecondsNow();
            for (int i = 0; i < kBlock && w; ++i) w = GetWindow(w, GW_HWNDNEXT);
            walked.push_back(double(MicrosecondsNow() - start));
        }
        state.counters["create_first_1000_us"] = made.front();
        state.counters["create_last_1000_us"] = made.back();
        state.counters["create_last_to_first"] = made.back() / std::max(1.0, made.front());
        state.counters["walk_first_1000_us"] = walked.empty() ? 0 : walked.front();
        state.counters["walk_last_1000_us"] = walked.empty() ? 0 : walked.back();
        state.counters["walked_blocks"] = double(walked.size());
        DestroyWindow(parent);
        DrainQueue();
    }
}

}  // namespace

BENCHMARK(BM_TwentyThousandChildren)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostToAnotherProcess)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint240x320)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleWakeupsPerMinute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    StartXvfbIfNeeded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
    }
    return 0;
}
