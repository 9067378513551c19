// The platform's own reads of files that a user or another program can put
// in place: pipes never hold a reader, only plain files are read, and every
// read stays within the cap of its kind. First the reader itself, then each
// place that reads a file, given a named pipe where it looks.
#include <fcntl.h>
#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device.h"
#include "device_fixture.h"
#include "gdi/icon_theme.h"
#include "gdi/png_decode.h"
#include "kernel/modules.h"
#include "kernel/plain_file.h"
#include "pipe_in_place.h"
#include "scoped_env.h"
#include "shell/desktop_entries.h"

namespace {

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class PlainFileTest : public DeviceTest {
protected:
    std::string Tmp(const std::string& name) const { return DeviceDir() + "/../" + name; }
};

TEST_F(PlainFileTest, OnlyPlainFilesWithinTheCapAreRead) {
    WriteFile(Tmp("small"), "twelve bytes");
    ASSERT_EQ(mkdir(Tmp("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", Tmp("zero").c_str()), 0);
    {
        int fd = open(Tmp("sparse").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t(2) << 30), 0);  // 2 GB that take no room
        close(fd);
    }
    PipeInPlace pipe(Tmp("pipe"));
    ASSERT_TRUE(pipe.Made());
    const struct {
        const char* name;
        size_t cap;
        PlainFile expected;
    } cases[] = {
        {"small", 64, PlainFile::Ok},
        {"small", 12, PlainFile::Ok},  // exactly at the cap
        {"small", 11, PlainFile::TooLarge},
        {"sparse", 64u << 20, PlainFile::TooLarge},
        {"folder", 64, PlainFile::NotPlain},
        {"zero", 64, PlainFile::NotPlain},
        {"pipe", 64, PlainFile::NotPlain},
        {"missing", 64, PlainFile::OpenFailed},
    };
    for (const auto& c : cases) {
        std::string content = "left over";
        EXPECT_EQ(ReadHostPlainFile(Tmp(c.name), c.cap, &content), c.expected) << c.name << " cap " << c.cap;
        EXPECT_EQ(content, c.expected == PlainFile::Ok ? "twelve bytes" : "left over") << c.name << " cap " << c.cap;
    }
    EXPECT_FALSE(pipe.ReaderWaited());
}

TEST_F(PlainFileTest, AKeptDescriptorWaitsAsUsualAgain) {
    WriteFile(Tmp("kept"), "content");
    int fd = open(Tmp("kept").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    struct stat st;
    EXPECT_EQ(CheckPlainFile(fd, 100, &st), PlainFile::Ok);
    EXPECT_EQ(st.st_size, 7);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    std::vector<uint8_t> bytes;
    char first;
    ASSERT_EQ(read(fd, &first, 1), 1);
    EXPECT_EQ(ReadPlainFile(fd, 100, &bytes), PlainFile::Ok);  // from the start, whatever was read before
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "content");
    close(fd);
    PlainFile result;
    EXPECT_EQ(OpenHostPlainFile(Tmp("kept"), 6, &result), -1);
    EXPECT_EQ(result, PlainFile::TooLarge);
}

// Every reader of the platform, with a named pipe where it looks for a
// file: it answers at once, as for a file that is not there (or damaged),
// and goes on to the next place it looks.
class PipesInPlace : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        SetProgramPath(u"\\Program Files\\Orbilo\\kivra.exe");
        MakeHostDir("Program Files/Orbilo");
        MakeHostDir("Windows/Start Menu/Programs");
        MakeHostDir("My Documents");
        first = DeviceDir() + "/../first";
        second = DeviceDir() + "/../second";
        std::filesystem::create_directories(first + "/icons/hicolor");
        std::filesystem::create_directories(first + "/applications");
        dataDirs = std::make_unique<ScopedEnv>("XDG_DATA_DIRS", first + ":" + second);
        ForgetIconThemes();
    }
    void TearDown() override {
        dataDirs.reset();
        ForgetIconThemes();
        DeviceTest::TearDown();
    }
    // A theme copy in the second folder with one 48-pixel icon.
    void WriteSecondTheme() {
        std::string theme = second + "/icons/hicolor";
        WriteFile(theme + "/index.theme",
                  "[Icon Theme]\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        std::vector<uint32_t> red(48 * 48, 0xFFFF0000u);
        png_image image;
        memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = image.height = 48;
        image.format = PNG_FORMAT_BGRA;
        std::string icon = theme + "/48x48/apps/orbilo-neighbour.png";
        std::filesystem::create_directories(theme + "/48x48/apps");
        ASSERT_TRUE(png_image_write_to_file(&image, icon.c_str(), 0, red.data(), 0, nullptr));
    }
    std::string LibraryPath(HMODULE module) {
        WCHAR path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        return std::string(path, path + std::char_traits<char16_t>::length(path));
    }
    std::string first, second;
    std::unique_ptr<ScopedEnv> dataDirs;
};

TEST_F(PipesInPlace, NoReaderWaitsForAWriter) {
    struct Case {
        const char* place;
        std::string pipe;  // host path of the named pipe
        std::function<void()> prepare;
        std::function<bool()> answersAsIfAbsent;
    };
    const Case cases[] = {
        {"kivra.dll beside the program", HostPath("Program Files/Orbilo/kivra.dll"),
         [&] { WriteHostFile("Windows/kivra.dll", ReadHostFile(SAMPLE_LIBRARY)); },
         [&] {
             HMODULE library = LoadLibraryW(u"kivra.dll");
             bool passedOver = library && LibraryPath(library) == "\\Windows\\kivra.dll";
             FreeLibrary(library);
             return passedOver;
         }},
        {"kivra.dll in \\Windows", HostPath("Windows/kivra.dll"), [] {},
         [] { return LoadLibraryW(u"kivra.dll") == nullptr && GetLastError() == ERROR_MOD_NOT_FOUND; }},
        {"a theme's index.theme", first + "/icons/hicolor/index.theme", [&] { WriteSecondTheme(); },
         [&] { return FindThemeIcon("orbilo-neighbour", 16) == second + "/icons/hicolor/48x48/apps/orbilo-neighbour.png"; }},
        {"a theme's icon-theme.cache", second + "/icons/hicolor/icon-theme.cache", [&] { WriteSecondTheme(); },
         [&] { return !FindThemeIcon("orbilo-neighbour", 16).empty(); }},
        {"a theme's icon", first + "/icons/hicolor/orbilo-pipe.png", [] {},
         [&] {
             std::vector<uint32_t> argb;
             int width = 0, height = 0;
             return !DecodePngFile(first + "/icons/hicolor/orbilo-pipe.png", &argb, &width, &height);
         }},
        {"a desktop entry", first + "/applications/orbilo-pipe.desktop",
         [&] {
             WriteFile(first + "/applications/orbilo-neighbour.desktop",
                       "[Desktop Entry]\nType=Application\nName=Pipe Neighbour\nExec=true\n");
         },
         [] {
             std::vector<DesktopProgram> programs = ReadDesktopPrograms(5);
             return !programs.empty() && programs[0].name == "Pipe Neighbour";
         }},
        {"a shortcut", HostPath("Windows/Start Menu/Programs/Pipe.lnk"), [] {},
         [] {
             WCHAR target[MAX_PATH];
             return !SHGetShortcutTarget(u"\\Windows\\Start Menu\\Programs\\Pipe.lnk", target, MAX_PATH);
         }},
        {"a start-button picture", HostPath("My Documents/pipe.bmp"), [] {},
         [] {
             return SHLoadDIBitmap(u"\\My Documents\\pipe.bmp") == nullptr &&
                    LoadImageW(nullptr, u"\\My Documents\\pipe.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) == nullptr;
         }},
        {"the help file", HostPath("Windows/kivra.htm"), [] {},
         [] {
             return CreateFileW(u"\\Windows\\kivra.htm", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr) ==
                        INVALID_HANDLE_VALUE &&
                    GetLastError() == ERROR_ACCESS_DENIED;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        std::filesystem::create_directories(std::filesystem::path(c.pipe).parent_path());
        c.prepare();
        std::filesystem::remove(c.pipe);  // what an earlier case left there
        ForgetIconThemes();
        PipeInPlace pipe(c.pipe);
        ASSERT_TRUE(pipe.Made()) << c.pipe;
        EXPECT_TRUE(c.answersAsIfAbsent());
        EXPECT_FALSE(pipe.ReaderWaited()) << "the reader waited for a writer";
        unlink(c.pipe.c_str());
    }
}

}  // namespace
