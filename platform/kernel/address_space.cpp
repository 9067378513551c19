// The room under the address-space cap: the cap less what is mapped now
// (/proc/self/statm), read into a buffer on the stack.
#include "kernel/address_space.h"

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

size_t AddressSpaceLeft() {
    struct rlimit cap;
    if (getrlimit(RLIMIT_AS, &cap) != 0 || cap.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    char text[128];
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SIZE_MAX;  // no way to tell: as without a cap
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return SIZE_MAX;
    text[got] = 0;
    const size_t mapped = size_t(strtoull(text, nullptr, 10)) * size_t(sysconf(_SC_PAGESIZE));
    return mapped < cap.rlim_cur ? size_t(cap.rlim_cur) - mapped : 0;
}
