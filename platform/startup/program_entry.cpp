// The entry of every device program. It makes the program's embedded
// resources the resources of its own module, builds the command line the
// program was given, and returns WinMain's result as the exit code. The
// program itself never sees the host's argument vector, and the standard
// streams are left as they were inherited.
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "device/kernel.h"
#include "gdi/fonts.h"
#include "kernel/address_space.h"
#include "kernel/entry_guard.h"
#include "kernel/library_pages.h"
#include "kernel/modules.h"
#include "kernel/platform_thread.h"
#include "kernel/text.h"
#include "kernel/stack_pages.h"
#include "shell/scan_preparation.h"

// Defined by the resource object that orbilo_add_resources adds to a
// program; absent (null) in a program without resources.
extern "C" {
extern const unsigned char orbilo_program_resources[] __attribute__((weak));
extern const unsigned char orbilo_program_resources_end[] __attribute__((weak));
}

namespace {

// The device's command line: the exact text a device process was started
// with (CreateProcessW passes it in DEVICE_COMMAND_LINE), else the host
// arguments joined by blanks. The variable is taken away so that it reaches
// no process this one starts by other means.
std::u16string CommandLine(int argc, char** argv) {
    if (const char* text = getenv("DEVICE_COMMAND_LINE")) {
        std::u16string line = FromUtf8(text);
        unsetenv("DEVICE_COMMAND_LINE");
        return line;
    }
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) joined += ' ';
        joined += argv[i];
    }
    return FromUtf8(joined);
}

// Standard streams that are open are left exactly as inherited. One that is
// closed gets /dev/null, so that no file the platform opens later (the
// registry, a library) can take its number and receive a stray write.
void KeepStandardStreamsValid() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

constexpr int kShowNormal = 1;

}  // namespace

int main(int argc, char** argv) {
    // Loading the libraries read their symbol and relocation tables.
    ReleaseLibraryPages();
    KeepStandardStreamsValid();
    // Two heaps: the main thread's, and one that every other thread shares.
    // With one, the start-up threads (fontconfig above all) wait for the main
    // thread and the menu scan at nearly every allocation, and the first
    // paint waits for them; with one per thread, each arena's pages would
    // stay with a resident program long after its thread's short work.
    mallopt(M_ARENA_MAX, 2);
    // The word sort's collators, the icon themes' indexes, fontconfig's
    // configuration and the system font's face take milliseconds to load:
    // that happens beside the program's start (registry, window system), in
    // the order the program needs them, and a comparison, icon or font that
    // comes sooner waits for it. Each is made once, under its own lock, and
    // only read afterwards, so the threads may still be running when the
    // program ends.
    // Fontconfig's configuration takes longest and the first paint of text
    // waits for it, so it has a thread of its own beside the collators and
    // the icon themes, which a menu scan wants first. Reading fontconfig's
    // files runs much of its code once: those pages go as soon as it is done
    // (font matches fetch back what they use), so that they never add to
    // what the rest of the start-up keeps. The thread lets go of the stack
    // its deepest calls touched, which the host keeps for the next thread.
    // Under a cap on the address space fontconfig reads its configuration
    // first, on this thread, while the most room is left: it does not live
    // through an allocation that fails on the way (see gdi/fonts.cpp).
    const bool capped = AddressSpaceLeft() != SIZE_MAX;
    if (capped) GuardEntry([] { PrepareFonts(); });
    StartScanPreparation();
    if (!capped) {
        StartPlatformThread([] {
            PrepareFonts();
            ReleaseLibraryPages("libfontconfig");
            ReleaseLibraryPages("libexpat");
            ReleaseStackBelowCaller();
        });
    }
    // WinMain may write into its command line, as on the device.
    std::u16string line;
    const bool ready = GuardEntry(false, [&] {
        const unsigned char* begin = orbilo_program_resources;
        const unsigned char* end = orbilo_program_resources_end;
        if (begin && end > begin) SetProgramResources(begin, size_t(end - begin));
        line = CommandLine(argc, argv);
        return true;
    });
    if (!ready) {
        fprintf(stderr, "%s: not enough memory to start\n", program_invocation_short_name);
        return 1;
    }
    return WinMain(GetModuleHandleW(nullptr), nullptr, line.data(), kShowNormal);
}
