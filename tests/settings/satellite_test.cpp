// Binding the satellite resource library while each allocation of its
// loading fails in turn: the program keeps its own module and nothing of the
// attempt stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "allocation_failures.h"
#include "appstate.h"
#include "device_fixture.h"
#include "satellite.h"

namespace {

long OpenFiles() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

std::u16string StringOf(UINT id) {
    WCHAR text[128] = {0};
    LoadResourceString(id, text, 128);
    return text;
}

}  // namespace

using Satellite = DeviceTest;

TEST_F(Satellite, EachFailedAllocationOfTheLoadLeavesTheProgramsOwnModuleAndNoLeak) {
    std::ifstream in(SAMPLE_LIBRARY, std::ios::binary);
    std::string library((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(library.empty()) << SAMPLE_LIBRARY;
    WriteHostFile("Windows/kivra.dll", library);
    g_app = AppState{};
    g_app.hInstance = GetModuleHandleW(nullptr);
    const UINT kTranslated = 101;  // a launcher string that the library holds
    ASSERT_TRUE(BindResourceModule());
    const std::u16string translated = StringOf(kTranslated);
    ASSERT_FALSE(translated.empty());
    ReleaseResourceModule();

    long files = OpenFiles();
    long blocks = LiveAllocations();
    long run = 0;
    long runs = FailEachAllocationInTurn([&] {
        SetLastError(0);
        BOOL bound = BindResourceModule();
        if (AnAllocationFailed()) {
            EXPECT_FALSE(bound) << run;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY)) << run;
            EXPECT_EQ(g_app.hResources, g_app.hInstance) << run;
            EXPECT_EQ(GetModuleHandleW(u"kivra.dll"), nullptr) << run;
        } else {
            EXPECT_TRUE(bound);
            EXPECT_NE(g_app.hResources, g_app.hInstance);
            EXPECT_EQ(StringOf(kTranslated), translated);
        }
        ReleaseResourceModule();
        EXPECT_EQ(g_app.hResources, g_app.hInstance) << run;
        EXPECT_EQ(GetModuleHandleW(u"kivra.dll"), nullptr) << run;
        EXPECT_EQ(OpenFiles(), files) << run;
        EXPECT_EQ(LiveAllocations(), blocks) << run;
        ++run;
    });
    EXPECT_GT(runs, 1) << "the load met no allocation that could fail";
}
