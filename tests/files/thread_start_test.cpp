// A thread that starts to list folders and read shortcuts while another
// thread is loading a library (as the start-up threads load the collators
// and fontconfig beside a menu scan) does not wait for that library.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "device.h"
#include "device_fixture.h"

namespace {

class ThreadStart : public DeviceTest {};

// Lists `\Menu` and reads its shortcut, as a scan's worker starts.
bool ListAndRead() {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(u"\\Menu\\*.*", &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    WCHAR target[MAX_PATH];
    return SHGetShortcutTarget(u"\\Menu\\Notes.lnk", target, MAX_PATH) &&
           std::u16string(target) == u"\\Windows\\notes.exe";
}

TEST_F(ThreadStart, ListingAndReadingDoNotWaitForALibraryBeingLoaded) {
    WriteHostFile("Menu/Notes.lnk", "18#\\Windows\\notes.exe");
    int begun[2], go[2];
    ASSERT_EQ(pipe2(begun, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    setenv("ORBILO_LOADING_BEGUN", std::to_string(begun[1]).c_str(), 1);
    setenv("ORBILO_LOADING_GO", std::to_string(go[0]).c_str(), 1);

    std::thread loader([] { dlopen(LOADING_LIBRARY, RTLD_NOW | RTLD_LOCAL); });
    char byte;
    ASSERT_EQ(read(begun[0], &byte, 1), 1);  // the loader now holds its lock

    std::atomic<int> result{-1};
    int done[2];
    ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
    std::thread scanner([&] {
        result = ListAndRead() ? 1 : 0;
        write(done[1], "x", 1);
    });
    pollfd wait = {done[0], POLLIN, 0};
    int ready = poll(&wait, 1, 10000);

    // Whatever came of it, the library is let go so that both threads end.
    EXPECT_EQ(write(go[1], "x", 1), 1);
    loader.join();
    scanner.join();
    EXPECT_EQ(ready, 1) << "the new thread waited for the library being loaded";
    EXPECT_EQ(result.load(), 1);
    unsetenv("ORBILO_LOADING_BEGUN");
    unsetenv("ORBILO_LOADING_GO");
    for (int fd : {begun[0], begun[1], go[0], go[1], done[0], done[1]}) close(fd);
}

}  // namespace
