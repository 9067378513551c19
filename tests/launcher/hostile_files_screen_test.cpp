// The real launcher, installed on the device, when named pipes stand where
// it looks for files: its resource library beside it and in \Windows, and
// the icon themes' indexes in a folder of $XDG_DATA_DIRS. Nobody writes to
// them; the launcher still starts and shows its menu.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pipe_in_place.h"
#include "screen_fixture.h"

namespace {

class KivraAmongPipes : public KivraScreenTest {
protected:
    void SetUp() override {
        KivraScreenTest::SetUp();
        MakeHostDir("Program Files/Orbilo");
        MakeHostDir("Windows");
        installed = HostPath("Program Files/Orbilo/kivra.exe");
        std::filesystem::copy_file(KIVRA_PROGRAM, installed);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_DIRS");
        KivraScreenTest::TearDown();
    }
    // The installed launcher, whose library search starts beside it.
    bool StartInstalledKivra() { return kivra.Start({installed}); }
    void Pipe(const std::string& hostPath) {
        std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
        pipes.push_back(std::make_unique<PipeInPlace>(hostPath, 8000));
        ASSERT_TRUE(pipes.back()->Made()) << hostPath;
    }
    bool AnyReaderWaited() const {
        for (const auto& pipe : pipes)
            if (pipe->ReaderWaited()) return true;
        return false;
    }
    std::string installed;
    std::vector<std::unique_ptr<PipeInPlace>> pipes;
    BackgroundProgram kivra;
};

TEST_F(KivraAmongPipes, PipesNamedKivraDllInBothPlaces) {
    Pipe(HostPath("Program Files/Orbilo/kivra.dll"));
    Pipe(HostPath("Windows/kivra.dll"));
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_TRUE(StartInstalledKivra());
    EXPECT_TRUE(WaitForMenu(true, 8000));
    EXPECT_FALSE(AnyReaderWaited());
}

TEST_F(KivraAmongPipes, PipesAsTheIconThemesIndexes) {
    std::string shared = DeviceDir() + "/../share";
    Pipe(shared + "/icons/Adwaita/index.theme");
    Pipe(shared + "/icons/hicolor/index.theme");
    setenv("XDG_DATA_DIRS", (shared + ":/usr/share").c_str(), 1);
    ASSERT_NE(StartShell(), nullptr);
    ASSERT_TRUE(StartInstalledKivra());
    EXPECT_TRUE(WaitForMenu(true, 8000));
    EXPECT_FALSE(AnyReaderWaited());
}

}  // namespace
