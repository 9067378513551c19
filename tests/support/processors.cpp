#include "processors.h"

#include <stdlib.h>

OneProcessor::OneProcessor() {
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) abort();
    int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu >= 0 && CPU_ISSET(cpu, &saved_) ? cpu : 0, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) abort();
}

OneProcessor::~OneProcessor() { sched_setaffinity(0, sizeof saved_, &saved_); }
