// A named pipe where the platform expects a file, with nobody at its other
// end: an open or a read that waits for a writer would wait for good. After
// `patienceMs` the pipe plays the writer (opens its end and closes it again,
// over and over), which ends any such wait, and remembers that it had to:
// a test then fails instead of hanging.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class PipeInPlace {
public:
    PipeInPlace(const std::string& hostPath, int patienceMs = 5000);
    ~PipeInPlace();
    bool Made() const { return made_; }
    // Whether a reader waited on the pipe beyond the patience.
    bool ReaderWaited() const { return waited_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread writer_;
};
