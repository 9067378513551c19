// A private X server for one test: Xvfb on a display number of its own
// (chosen by the server, -displayfd), so that tests run side by side. The
// test's process talks to it through DISPLAY; programs started later inherit it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateXvfb {
public:
    // Starts the server with a 24-bit screen of the given size and sets
    // DISPLAY; `options` go to the server as they are.
    bool Start(int width = 240, int height = 320, const std::vector<std::string>& options = {});
    ~PrivateXvfb();
    // Ends the server now (a lost connection for every client).
    void Stop();
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// A program that runs beside the test and is ended (SIGTERM) with the object.
class BackgroundProgram {
public:
    bool Start(const std::vector<std::string>& argv);
    ~BackgroundProgram();
    // Waits for the program to end by itself; its exit code, or -1 on timeout.
    int Wait(int timeoutMs);
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

// Polls a condition every few milliseconds until it holds or the time is up.
bool WaitUntil(int timeoutMs, bool (*condition)(void*), void* context);
template <typename F>
bool WaitFor(int timeoutMs, F f) {
    return WaitUntil(timeoutMs, [](void* c) { return (*static_cast<F*>(c))(); }, &f);
}
