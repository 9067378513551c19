// A device program built like the launcher (embedded resources, the
// platform's entry) run as a process of its own.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device_fixture.h"
#include "resource_test_support.h"

namespace {

class Program : public DeviceTest {
protected:
    std::string Run(const std::vector<std::string>& argv, int* code) {
        std::string output;
        *code = RunProgram(argv, &output);
        return output;
    }
};

TEST_F(Program, CarriesItsResourcesAndGetsItsArguments) {
    unsetenv("DEVICE_COMMAND_LINE");
    int code = -1;
    std::string out = Run({PROBE_PROGRAM, "/s", "two words"}, &code);
    EXPECT_EQ(code, 7);
    EXPECT_NE(out.find("cmdline=/s two words\n"), std::string::npos) << out;
    EXPECT_NE(out.find("instance=own\n"), std::string::npos) << out;
    EXPECT_NE(out.find("title=Orbilo\n"), std::string::npos) << out;
    EXPECT_NE(out.find("library=none\n"), std::string::npos) << out;
    // Started from outside the device, it reports its host path.
    EXPECT_NE(out.find(std::string("path=") + PROBE_PROGRAM), std::string::npos) << out;
}

TEST_F(Program, DeviceCommandLineIsTakenExactlyAndNotPassedOn) {
    setenv("DEVICE_COMMAND_LINE", " \"\\My Documents\\a b.txt\"  /S ", 1);
    int code = -1;
    std::string out = Run({PROBE_PROGRAM, "ignored"}, &code);
    unsetenv("DEVICE_COMMAND_LINE");
    EXPECT_EQ(code, 7);
    EXPECT_NE(out.find("cmdline= \"\\My Documents\\a b.txt\"  /S \n"), std::string::npos) << out;
    EXPECT_NE(out.find("inherited=no\n"), std::string::npos) << out;
}

TEST_F(Program, InstalledOnTheDeviceItFindsTheLibraryBesideIt) {
    WriteHostFile("Program Files/Orbilo/probe.exe", ReadHostFile(PROBE_PROGRAM));
    chmod(HostPath("Program Files/Orbilo/probe.exe").c_str(), 0755);
    WriteHostFile("Program Files/Orbilo/kivra.dll", ReadHostFile(SAMPLE_LIBRARY));
    unsetenv("DEVICE_COMMAND_LINE");
    int code = -1;
    std::string out = Run({HostPath("Program Files/Orbilo/probe.exe")}, &code);
    EXPECT_EQ(code, 7);
    EXPECT_NE(out.find("cmdline=\n"), std::string::npos) << out;
    EXPECT_NE(out.find("path=\\Program Files\\Orbilo\\probe.exe\n"), std::string::npos) << out;
    EXPECT_NE(out.find("library=\\Program Files\\Orbilo\\kivra.dll\n"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=Beenden\n"), std::string::npos) << out;
}

TEST_F(Program, SampleLibraryIsAStandardPeDll) {
    std::string out;
    ASSERT_EQ(RunProgram({"/usr/bin/file", "-b", SAMPLE_LIBRARY}, &out), 0);
    EXPECT_NE(out.find("PE32+"), std::string::npos) << out;
    EXPECT_NE(out.find("(DLL)"), std::string::npos) << out;
    // The mingw-w64 resource tool reads its resources back as a script.
    const char* windres = "/usr/bin/x86_64-w64-mingw32-windres";
    if (access(windres, X_OK) != 0) GTEST_SKIP() << "no " << windres;
    ASSERT_EQ(RunProgram({windres, "-i", SAMPLE_LIBRARY, "-O", "rc"}, &out), 0);
    EXPECT_NE(out.find("CAPTION \"Allgemein\""), std::string::npos) << out;
    EXPECT_NE(out.find("115, \"Beenden\""), std::string::npos) << out;
}

}  // namespace
