#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/StaticCallbacks/ApplicationInfo.h"

namespace
{
    class ApplicationInfoTest : public ::testing::Test
    {
    protected:
        void TearDown() override { SetDeviceProfile(GetDefaultDeviceProfile()); }
    };
}

TEST_F(ApplicationInfoTest, ProcessWideRecordExistsAfterStartUp)
{
    ASSERT_NE(gApplicationInfo.Get(), nullptr);
    EXPECT_EQ(gApplicationInfo.GetLabel(), kMemManager);
    EXPECT_EQ(gApplicationInfo.GetAlignment(), 16);
    EXPECT_STREQ(gApplicationInfo.GetAreaName(), "");
}

TEST_F(ApplicationInfoTest, FieldsAreFilledFromTheBundleOnFirstRequest)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.bundleIdentifier = "com.example.game";
    profile.bundleVersion = "";
    profile.bundleShortVersion = "2.1";
    SetDeviceProfile(profile);

    ApplicationInfo info;
    EXPECT_EQ(GetApplicationBundleIdentifier(info), "com.example.game");
    // Without a bundle version, the short version string.
    EXPECT_EQ(GetApplicationVersion(info), "2.1");

    // Kept once filled.
    profile.bundleIdentifier = "com.example.other";
    profile.bundleVersion = "77";
    SetDeviceProfile(profile);
    EXPECT_EQ(GetApplicationBundleIdentifier(info), "com.example.game");
    EXPECT_EQ(GetApplicationVersion(info), "2.1");

    ApplicationInfo fresh;
    EXPECT_EQ(GetApplicationVersion(fresh), "77");
}

TEST_F(ApplicationInfoTest, InstallModeIsComputedOnce)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.installMode = 3;
    SetDeviceProfile(profile);
    ApplicationInfo& info = *gApplicationInfo.Get();
    int32_t first = GetApplicationInstallMode(info);
    EXPECT_EQ(first, 3);
    profile.installMode = 4;
    SetDeviceProfile(profile);
    EXPECT_EQ(GetApplicationInstallMode(info), first);
}
