#include "pipe_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

PipeInPlace::PipeInPlace(const std::string& hostPath, int patienceMs) : path_(hostPath) {
    made_ = mkfifo(path_.c_str(), 0644) == 0;
    if (!made_) return;
    writer_ = std::thread([this, patienceMs] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        while (!stop_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!stop_) {
            // Succeeds only while a reader has the pipe open.
            int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                waited_ = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

PipeInPlace::~PipeInPlace() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
}
