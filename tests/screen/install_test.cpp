// devctl install: the programs of a build go into the device; the sample
// satellite (which turns the launcher German) only when asked for.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device_fixture.h"
#include "xvfb.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class InstallTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        built_ = DeviceDir() + "/../built";
        std::filesystem::create_directories(built_);
        Build("peghelp", "viewer");
        Build("kivra.exe", "launcher");
        Build("kivra.htm", "help");
    }
    void Build(const std::string& name, const std::string& content) {
        std::ofstream(built_ + "/" + name, std::ios::binary) << content;
    }
    void BuildProgram(const std::string& name, const std::string& from) {
        std::filesystem::copy_file(from, built_ + "/" + name, std::filesystem::copy_options::overwrite_existing);
    }
    int Install(const std::string& option = "") {
        std::vector<std::string> argv = {std::string(ORBILO_BINARY_DIR) + "/bin/devctl", "--device", DeviceDir(),
                                         "install", built_};
        if (!option.empty()) argv.push_back(option);
        return RunProgram(argv);
    }
    std::string Satellite() const { return HostPath("Program Files/Orbilo/kivra.dll"); }

    std::string built_;
};

}  // namespace

TEST_F(InstallTest, ProgramsGoInAndTheSampleSatelliteOnlyWhenAskedFor) {
    Build("kivra.dll", "German sample");
    ASSERT_EQ(Install(), 0);
    EXPECT_EQ(ReadFile(HostPath("Program Files/Orbilo/kivra.exe")), "launcher");
    EXPECT_EQ(ReadFile(HostPath("Windows/peghelp.exe")), "viewer");
    EXPECT_EQ(ReadFile(HostPath("Windows/kivra.htm")), "help");
    EXPECT_FALSE(Exists(Satellite()));

    ASSERT_EQ(Install("--with-satellite"), 0);
    EXPECT_EQ(ReadFile(Satellite()), "German sample");

    // A plain install takes the sample out again: the launcher speaks its own language.
    ASSERT_EQ(Install(), 0);
    EXPECT_FALSE(Exists(Satellite()));
}

TEST_F(InstallTest, AnotherSatelliteOnTheDeviceStays) {
    Build("kivra.dll", "German sample");
    WriteHostFile("Program Files/Orbilo/kivra.dll", "a translator's own");
    ASSERT_EQ(Install(), 0);
    EXPECT_EQ(ReadFile(Satellite()), "a translator's own");
}

TEST_F(InstallTest, RefusesWhatItCannotDo) {
    EXPECT_NE(Install("--with-satellite"), 0);  // no satellite was built
    EXPECT_FALSE(Exists(Satellite()));
    EXPECT_EQ(Install("--bogus"), 64);
    std::filesystem::remove(built_ + "/peghelp");
    EXPECT_NE(Install(), 0);
}

TEST_F(InstallTest, AProgramThatIsRunningIsReplacedForItsNextStart) {
    BuildProgram("kivra.exe", "/bin/sleep");
    ASSERT_EQ(Install(), 0);
    const std::string installed = HostPath("Program Files/Orbilo/kivra.exe");
    BackgroundProgram running;
    ASSERT_TRUE(running.Start({installed, "30"}));
    ASSERT_TRUE(WaitFor(5000, [&] {  // its image is in use once it has started
        std::error_code error;
        return std::filesystem::read_symlink("/proc/" + std::to_string(running.Pid()) + "/exe", error) ==
               std::filesystem::path(installed);
    }));
    BuildProgram("kivra.exe", "/bin/true");
    Build("kivra.dll", "German sample");
    ASSERT_EQ(Install("--with-satellite"), 0);  // no "Text file busy", nothing left uncopied
    EXPECT_EQ(ReadFile(installed), ReadFile("/bin/true"));
    EXPECT_EQ(ReadFile(Satellite()), "German sample");
    EXPECT_EQ(running.Wait(100), -1);  // the running one keeps its own image
    EXPECT_EQ(RunProgram({installed}), 0);  // the next start is the new program
    for (auto& entry : std::filesystem::directory_iterator(HostPath("Program Files/Orbilo")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();  // no scratch copy left
}
