// The pages of the program's libraries that nothing writes (their symbol and
// relocation tables, code, constant data) are let go of after loading, after
// each piece of start-up work and when the start-up is over: all of that
// touches much of them once, and a resident program would otherwise keep it
// mapped for good. What is still needed comes back from the file at its
// next use.
#include "kernel/library_pages.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

namespace {

// An object whose code was patched while it was loaded has written pages in
// a segment that is not writable: those must stay.
bool HasTextRelocations(const dl_phdr_info* info) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_TEXTREL) return true;
            if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL)) return true;
        }
    }
    return false;
}

int DropReadOnlySegments(dl_phdr_info* info, size_t, void* prefixOrNull) {
    // Only objects loaded from a file, not the kernel's page of code.
    if (!info->dlpi_name || !strchr(info->dlpi_name, '/') || HasTextRelocations(info)) return 0;
    const char* prefix = static_cast<const char*>(prefixOrNull);
    if (prefix && strncmp(strrchr(info->dlpi_name, '/') + 1, prefix, strlen(prefix)) != 0) return 0;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // The relocated data (RELRO) lies in the writable segment: never here.
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) || ph.p_memsz == 0) continue;
        // Whole pages inside the segment only, so no neighbour is touched.
        const uintptr_t begin = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz) & ~(page - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
    return 0;
}

// A debugger's breakpoints are written into the code's pages: under one,
// nothing is let go.
bool Traced() {
    int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char text[4096];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return true;
    text[n] = 0;
    const char* tracer = strstr(text, "TracerPid:");
    return !tracer || atoi(tracer + strlen("TracerPid:")) != 0;
}

}  // namespace

void ReleaseLibraryPages(const char* prefix) {
    if (!Traced()) dl_iterate_phdr(DropReadOnlySegments, const_cast<char*>(prefix));
}

void ReleaseStartUpPages() {
    static std::once_flag once;
    std::call_once(once, [] { ReleaseLibraryPages(); });
}
