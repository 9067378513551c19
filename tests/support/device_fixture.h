// A fresh device for every test: a temporary folder with its own fs/ and
// registry, removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of the device folder and of a device path's file below fs/.
    const std::string& DeviceDir() const { return deviceDir_; }
    std::string HostPath(const std::string& relativeToFs) const;
    // Writes a host file below fs/ (folders made as needed).
    void WriteHostFile(const std::string& relativeToFs, const std::string& content) const;
    void MakeHostDir(const std::string& relativeToFs) const;

private:
    std::string deviceDir_;
};

// Runs a command line (argument vector, no shell) and returns its exit code;
// its standard output is put into *output when given.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);
