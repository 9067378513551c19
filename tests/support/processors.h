// The calling thread kept to one processor while the object lives, as on a
// device with one: what the programs spread over threads then runs on one.
#pragma once

#include <sched.h>

class OneProcessor {
public:
    OneProcessor();
    ~OneProcessor();
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t saved_;
};
