// The thread that makes the word sort and the icon themes ready early.
#include "shell/scan_preparation.h"

#include "gdi/system_image_list.h"
#include "kernel/library_pages.h"
#include "kernel/platform_thread.h"
#include "kernel/stack_pages.h"
#include "kernel/word_sort_ready.h"

void StartScanPreparation() {
    // Opening the collators runs much of ICU's code once: those pages go as
    // soon as it is done (comparisons fetch back what they use). The thread
    // lets go of the stack its deepest calls touched, which the host keeps
    // for the next thread.
    StartPlatformThread([] {
        PrepareWordSort();
        ReleaseLibraryPages("libicu");
        PrepareSystemImageList();
        ReleaseStackBelowCaller();
    });
}
