// The platform's tools as a person runs them: a device that a tool creates
// is told of, so a mistyped --device does not go unnoticed.
#include <filesystem>
#include <string>

#include "device_fixture.h"

namespace {

class ToolsTest : public DeviceTest {
protected:
    // What devctl writes to both of its outputs.
    static std::string DevctlOutput(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1",
                                         std::string(ORBILO_BINARY_DIR) + "/bin/devctl"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string output;
        RunProgram(argv, &output);
        return output;
    }
};

TEST_F(ToolsTest, AToolThatCreatesADeviceSaysSoWithItsFolder) {
    const std::string fresh = DeviceDir() + "-typo/deeper/device";
    std::string output = DevctlOutput({"--device", fresh, "settings"});
    EXPECT_NE(output.find("devctl: created a new device in " + fresh + "\n"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_directory(fresh + "/fs"));
    // The second use finds the device and says nothing of it.
    output = DevctlOutput({"--device", fresh, "settings"});
    EXPECT_EQ(output.find("new device"), std::string::npos) << output;
    std::filesystem::remove_all(DeviceDir() + "-typo");
}

}  // namespace
