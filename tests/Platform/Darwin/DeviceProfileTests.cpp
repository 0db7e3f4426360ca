#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <cstring>
#include "Platform/Darwin/DeviceProfile.h"

TEST(DeviceProfile, ParsesEveryKeyOverTheDefaults)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    std::string error;
    const char* text =
        "# an iPad\nmodel = iPad6,8\nsystemVersion = 10.2\nprocessorCount = 4\nmemoryBytes = 4294967296\n"
        "languages = pt-BR, en\nscreen = 1024 x 1366 @ 2, 120\nscreen = 1920x1080@1\n"
        "hasAdSupport = false\n"
        "graphicsAPIs = 4, 3\nsandboxPath = /sandbox\nforceTouchCapability = 1\ntouchForce = 0.5\nmaximumTouchForce = 4\n"
        "npotTextureSupport = 1\n";
    ASSERT_TRUE(ParseDeviceProfile(text, profile, &error)) << error;
    EXPECT_EQ(profile.model, "iPad6,8");
    EXPECT_EQ(profile.systemVersion, "10.2");
    EXPECT_EQ(profile.systemName, GetDefaultDeviceProfile().systemName);
    EXPECT_EQ(profile.processorCount, 4);
    EXPECT_EQ(profile.memoryBytes, 4294967296ull);
    EXPECT_EQ(profile.languages, (std::vector<std::string>{"pt-BR", "en"}));
    ASSERT_EQ(profile.screens.size(), 2u);
    EXPECT_EQ(profile.screens[0].widthPoints, 1024.0f);
    EXPECT_EQ(profile.screens[0].maximumFramesPerSecond, 120);
    EXPECT_EQ(profile.screens[1].scale, 1.0f);
    EXPECT_EQ(profile.screens[1].maximumFramesPerSecond, 60);
    EXPECT_FALSE(profile.hasAdSupport);
    EXPECT_EQ(profile.graphicsAPIs, (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(profile.sandboxPath, "/sandbox");
    EXPECT_EQ(profile.forceTouchCapability, 1);
    EXPECT_EQ(profile.touchForce, 0.5f);
    EXPECT_EQ(profile.maximumTouchForce, 4.0f);
    EXPECT_EQ(profile.npotTextureSupport, 1);
    EXPECT_EQ(GetDefaultDeviceProfile().npotTextureSupport, 2);
}

TEST(DeviceProfile, BadLinesAreNamedAndChangeNothing)
{
    const char* cases[] = {"processorCount = 0", "processorCount = many", "screen = 100x@2", "screen = 0x10@1",
                           "installMode = 9", "graphicsAPIs = 2, 7", "unknownKey = 1", "no equals sign",
                           "languages = en,,fr", "forceTouchCapability = 3", "forceTouchCapability = yes", "touchForce = -1",
                           "maximumTouchForce = nan", "touchForce = ",
                           "npotTextureSupport = 3", "npotTextureSupport = -1"};
    for (const char* text : cases)
    {
        DeviceProfile profile = GetDefaultDeviceProfile();
        std::string error;
        EXPECT_FALSE(ParseDeviceProfile(std::string("model = iPod5,1\n") + text, profile, &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(profile.model, GetDefaultDeviceProfile().model) << text;
    }
    DeviceProfile profile;
    std::string error;
    EXPECT_FALSE(LoadDeviceProfile("/nonexistent/profile.txt", profile, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    // A file past the bound is refused even when every line of it would parse.
    const std::string large = ::testing::TempDir() + "/large-device-profile.txt";
    {
        std::ofstream file(large, std::ios::binary);
        const std::string line = "model = iPod5,1\n";
        for (size_t written = 0; written <= kDeviceProfileMaximumBytes; written += line.size())
            file << line;
    }
    profile = GetDefaultDeviceProfile();
    EXPECT_FALSE(LoadDeviceProfile(large.c_str(), profile, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_EQ(profile.model, GetDefaultDeviceProfile().model);
    std::remove(large.c_str());
}

TEST(DeviceProfile, SysctlAnswersFromTheProfile)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.model = "iPhone7,1";
    profile.processorCount = 6;
    profile.memoryBytes = 1ull << 30;
    SetDeviceProfile(profile);

    size_t length = 0;
    ASSERT_EQ(sysctlbyname("hw.machine", nullptr, &length, nullptr, 0), 0);
    EXPECT_EQ(length, strlen("iPhone7,1") + 1);
    char small[4];
    length = sizeof(small);
    EXPECT_EQ(sysctlbyname("hw.machine", small, &length, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOMEM);
    char model[32];
    length = sizeof(model);
    ASSERT_EQ(sysctlbyname("hw.machine", model, &length, nullptr, 0), 0);
    EXPECT_STREQ(model, "iPhone7,1");

    const int ncpu[2] = {CTL_HW, HW_NCPU};
    int32_t count = 0;
    length = sizeof(count);
    ASSERT_EQ(sysctl(ncpu, 2, &count, &length, nullptr, 0), 0);
    EXPECT_EQ(count, 6);
    uint64_t memory = 0;
    length = sizeof(memory);
    ASSERT_EQ(sysctlbyname("hw.memsize", &memory, &length, nullptr, 0), 0);
    EXPECT_EQ(memory, 1ull << 30);
    EXPECT_EQ(sysctlbyname("hw.nothing", nullptr, &length, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOENT);
    SetDeviceProfile(GetDefaultDeviceProfile());
}
