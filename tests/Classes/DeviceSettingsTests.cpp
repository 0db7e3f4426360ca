#include <gtest/gtest.h>
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include "Classes/DeviceSettings.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/NetworkReachability.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Runtime/Serialization/FileSystem/PlatformFileFlags.h"
#include "Runtime/Platform/iOS/SystemFonts.h"
#include "Platform/CoreText/CoreTextStandIn.h"
#include "Runtime/Platform/iOS/SystemLanguage.h"

namespace
{
    class ShellDeviceTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexel-shell-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            folder = pattern;
            Use(GetDefaultDeviceProfile());
        }
        void TearDown() override
        {
            SetDeviceProfile(GetDefaultDeviceProfile());
            ShellPathsReset();
            ShellDeviceSettingsResetForTests();
            UserDefaults::Standard().RemoveObject("AppleLanguages");
            ResetSystemLanguageForTests();
            std::string command = "rm -rf '" + folder + "'";
            ASSERT_EQ(system(command.c_str()), 0);
        }
        void Use(DeviceProfile profile)
        {
            if (profile.sandboxPath.empty())
                profile.sandboxPath = folder + "/sandbox";
            if (profile.bundlePath.empty())
                profile.bundlePath = folder + "/Game.app";
            SetDeviceProfile(profile);
            ShellPathsReset();
            ShellDeviceSettingsResetForTests();
            ResetSystemLanguageForTests();
        }
        void WriteFile(const std::string& path, const std::string& text)
        {
            std::string command = "mkdir -p \"$(dirname '" + path + "')\"";
            ASSERT_EQ(system(command.c_str()), 0);
            std::ofstream(path, std::ios::binary) << text;
        }
        std::string folder;
    };
}

TEST_F(ShellDeviceTest, DeviceQueriesReadTheProfile)
{
    struct Case { const char* model; int generation; float dpi; bool special = false; };
    const Case cases[] = {
        {"iPhone2,1", 3, 163}, {"iPhone5,3", 17, 326}, {"iPhone5,1", 13, 326}, {"iPhone7,1", 22, 401},
        {"iPhone7,2", 21, 326}, {"iPhone8,2", 26, 401}, {"iPhone9,1", 10001, 326}, {"iPod4,1", 9, 326},
        {"iPod7,1", 10003, 326}, {"iPad2,5", 15, 163}, {"iPad2,1", 10, 132}, {"iPad4,7", 23, 326},
        {"iPad5,3", 24, 264}, {"iPad6,8", 27, 264, true}, {"iPad6,3", 30, 264, true}, {"iPad6,1", 10002, 264},
        {"x86_64", 0, 0},
    };
    for (const Case& c : cases)
    {
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.model = c.model;
        Use(profile);
        EXPECT_STREQ(ShellGetDeviceModel(), c.model);
        EXPECT_EQ(ShellGetDeviceGeneration(), c.generation) << c.model;
        EXPECT_EQ(ShellGetScreenDPI(), c.dpi) << c.model;
        EXPECT_EQ(ShellIsSpecialGeneration(), c.special) << c.model;
    }

    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.systemName = "iPhone OS";
    profile.systemVersion = "8.1.3";
    profile.processorCount = 3;
    profile.vendorIdentifier = "11111111-2222-3333-4444-555555555555";
    profile.languages = {"de-AT", "en"};
    Use(profile);
    EXPECT_STREQ(ShellGetSystemName(), "iPhone OS");
    EXPECT_STREQ(ShellGetSystemVersion(), "8.1.3");
    EXPECT_EQ(ShellGetProcessorCount(), 3);
    EXPECT_STREQ(ShellGetVendorIdentifier(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(ShellGetDeviceID(), ShellGetVendorIdentifier());
    EXPECT_STREQ(ShellGetPreferredLanguage(), "de-AT");
    EXPECT_EQ(LookupSystemLanguage(), 15);
    EXPECT_EQ(std::string(ShellGetBundlePath()), folder + "/Game.app");
    EXPECT_EQ(std::string(ShellGetDocumentsPath()), folder + "/sandbox/Documents");
    EXPECT_EQ(std::string(ShellGetLibraryPath()), folder + "/sandbox/Library");
    EXPECT_EQ(std::string(ShellGetCachesPath()), folder + "/sandbox/Library/Caches");
    EXPECT_STREQ(GetApplicationIdentifier(), "com.vexel.arcade");

    // Cached for the process: a later profile change does not move them.
    const char* name = ShellGetSystemVersion();
    profile.systemVersion = "10.0";
    SetDeviceProfile(profile);
    EXPECT_EQ(ShellGetSystemVersion(), name);

    profile.systemName.clear();
    profile.systemVersion.clear();
    Use(profile);
    EXPECT_EQ(ShellGetSystemName(), nullptr);
    EXPECT_EQ(ShellGetSystemVersion(), nullptr);
}

TEST_F(ShellDeviceTest, VersionFallsBackAndAdvertisingFollowsTheSystem)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.bundleVersion.clear();
    profile.bundleShortVersion = "2.5";
    profile.advertisingIdentifier = "AAAAAAAA-0000-0000-0000-000000000001";
    profile.advertisingTrackingEnabled = true;
    Use(profile);
    EXPECT_STREQ(GetApplicationVersion(), "2.5");
    const char* first = ShellGetAdvertisingIdentifier();
    EXPECT_STREQ(first, "AAAAAAAA-0000-0000-0000-000000000001");
    EXPECT_EQ(ShellGetAdvertisingIdentifier(), first); // unchanged text keeps its copy
    EXPECT_TRUE(ShellIsAdvertisingTrackingEnabled());
    profile.advertisingIdentifier = "BBBBBBBB-0000-0000-0000-000000000002";
    SetDeviceProfile(profile);
    EXPECT_STREQ(ShellGetAdvertisingIdentifier(), "BBBBBBBB-0000-0000-0000-000000000002");

    profile.hasAdSupport = false;
    Use(profile);
    EXPECT_EQ(ShellGetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(ShellIsAdvertisingTrackingEnabled());

    ShellRegisterFeatures();
    EXPECT_FALSE(gShellFeatures.gyroscopeInput);
    EXPECT_FALSE(gShellFeatures.preciseStylusInput);
    SetAllowScreenSleep(false);
    EXPECT_FALSE(GetAllowScreenSleep());
    SetAllowScreenSleep(true);
    EXPECT_TRUE(GetAllowScreenSleep());
}

TEST_F(ShellDeviceTest, InstallModeFromTheEmbeddedProvisioningProfile)
{
    auto profileText = [](const std::string& body) {
        return std::string("\x30\x82" "binary-signature<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") + body +
               "</dict></plist>\xA0" "trailer";
    };
    struct Case { const char* name; std::string text; int mode; };
    const Case cases[] = {
        {"no markers", "not a profile", 0},
        {"unterminated", "<plist><dict>", 0},
        {"malformed", "<plist><dict><key>a</key></dict></plist>", 0},
        {"empty dictionary", "<plist><dict/></plist>", 1},
        {"no device list", profileText("<key>Name</key><string>Store</string>"), 1},
        {"debuggable", profileText("<key>ProvisionedDevices</key><array><string>u1</string></array><key>Entitlements</key><dict><key>get-task-allow</key><true/></dict>"), 2},
        {"ad hoc", profileText("<key>ProvisionedDevices</key><array><string>u1</string></array><key>Entitlements</key><dict/>"), 3},
        {"empty device list", profileText("<key>ProvisionedDevices</key><array/>"), 1},
        {"enterprise", profileText("<key>ProvisionedDevices</key><array><string>u1</string></array><key>ProvisionsAllDevices</key><true/>"), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallModeFromProvisioningText(c.text.data(), c.text.size()), c.mode) << c.name;

    EXPECT_EQ(GetInstallMode(), 0); // the bundle has no profile
    Use(GetDefaultDeviceProfile());
    WriteFile(folder + "/Game.app/embedded.mobileprovision", cases[8].text);
    EXPECT_EQ(GetInstallMode(), 4);
}

TEST_F(ShellDeviceTest, InternetReachabilityFromTheNetworkFlags)
{
    struct Case { uint32_t flags; bool readable; int answer; };
    const uint32_t reachable = kSCNetworkReachabilityFlagsReachable;
    const Case cases[] = {
        {reachable, true, 2},
        {reachable | kSCNetworkReachabilityFlagsIsWWAN, true, 1},
        {reachable | kSCNetworkReachabilityFlagsConnectionRequired, true, 0},
        {reachable | kSCNetworkReachabilityFlagsConnectionRequired | kSCNetworkReachabilityFlagsIsWWAN, true, 1},
        {0, true, 0},
        {reachable, false, 0},
    };
    for (const Case& c : cases)
    {
        SCNetworkReachabilitySetFlags(c.flags, c.readable);
        EXPECT_EQ(GetInternetReachability(), c.answer) << c.flags;
    }
    SCNetworkReachabilitySetFlags(reachable, true);
}

TEST_F(ShellDeviceTest, LanguageNumbersFromCodes)
{
    struct Case { const char* code; int number; };
    const Case cases[] = {{"pt-BR", 28}, {"zh-HK", 41}, {"zh-TW", 6}, {"zh-Hans", 40}, {"en", 10}, {"nb", 26},
                          {"iw", 17}, {"xx", 42}, {"x", 42}, {"", 42}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromCode(c.code), c.number) << c.code;
    EXPECT_EQ(SystemLanguageFromCode(nullptr), 42);

    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.languages.clear();
    Use(profile);
    EXPECT_EQ(ShellGetPreferredLanguage(), nullptr);
    EXPECT_EQ(LookupSystemLanguage(), 42);
    UserDefaults::Standard().SetStringArray("AppleLanguages", {"fr-CA"});
    EXPECT_STREQ(ShellGetPreferredLanguage(), "fr-CA"); // an empty list was not cached
    EXPECT_EQ(LookupSystemLanguage(), 42);               // the engine's number was remembered
}

TEST_F(ShellDeviceTest, SystemFontsByFamilyAndStyle)
{
    // A folder of fonts: the family must be the face's own, the traits choose among its faces.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vexel-system-fonts-" + std::to_string(getpid()));
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    std::filesystem::create_directories(folder);
    for (const char* name : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
        std::filesystem::create_symlink(dejavu / name, folder / name);
    ASSERT_TRUE(CTStandInUseFontFolder(folder.c_str()));
    SystemFontRecord bold = FindSystemFontFile("DejaVu Sans Mono", true, true);  // no bold italic face: the bold one
    EXPECT_EQ(std::string(bold.familyName.c_str()), "DejaVu Sans Mono");
    EXPECT_EQ(std::string(bold.styleName.c_str()), "Bold");
    EXPECT_EQ(std::string(bold.fontName.c_str()), "DejaVu Sans Mono Bold");
    EXPECT_EQ(std::string(bold.filePath.c_str()), (folder / "DejaVuSansMono-Bold.ttf").string());
    EXPECT_TRUE(bold.bold);
    EXPECT_FALSE(bold.italic);
    SystemFontRecord regular = FindSystemFontFile("DejaVu Sans Mono", false, true);
    EXPECT_EQ(std::string(regular.styleName.c_str()), "Book");
    EXPECT_FALSE(regular.bold);
    for (const char* family : {"Not Installed", "", "dejavu sans mono", "DejaVu Sans"})
    {
        SystemFontRecord none = FindSystemFontFile(family, false, false);
        EXPECT_TRUE(none.fontName.empty() && none.familyName.empty() && none.styleName.empty() && none.filePath.empty()) << family;
        EXPECT_FALSE(none.bold || none.italic);
    }
    // A path that does not fit the platform's 256-byte buffer is not reported.
    const std::filesystem::path deep = folder / std::string(200, 'd') / std::string(60, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::create_symlink(dejavu / "DejaVuSerif.ttf", deep / "DejaVuSerif.ttf");
    ASSERT_TRUE(CTStandInUseFontFolder(deep.c_str()));
    EXPECT_TRUE(FindSystemFontFile("DejaVu Serif", false, false).filePath.empty());
    EXPECT_EQ(std::string(FindSystemFontFile("DejaVu Serif", false, false).familyName.c_str()), "DejaVu Serif");
    CTStandInUseSystemFonts();
    std::filesystem::remove_all(folder);

    // The host's fonts through fontconfig.
    EXPECT_EQ(std::filesystem::path(FindSystemFontFile("DejaVu Sans", true, false).filePath.c_str()).filename(), "DejaVuSans-Bold.ttf");

    const char** names = GetPlatformFallbackFontNames();
    int count = 0;
    while (names[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 16);
    EXPECT_STREQ(names[0], "Hiragino Kaku Gothic ProN");
    EXPECT_STREQ(names[15], ".LastResort");
}

TEST_F(ShellDeviceTest, NoBackupFlagIsAUserExtendedAttribute)
{
    const std::string path = folder + "/cached.bin";
    WriteFile(path, "data");
    unsigned char probe = 1;
    if (setxattr(path.c_str(), "user.vexel.probe", &probe, 1, 0) != 0)
        GTEST_SKIP() << "the file system refuses user extended attributes (errno " << errno << ")";

    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 0x8, 0x8));
    unsigned char value = 0;
    ASSERT_EQ(getxattr(path.c_str(), kShellNoBackupAttributeName, &value, 1), 1);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 0x1, 0x0)); // clearing 0x1 alone leaves it
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 0x2, 0x0)); // other flags: nothing to do
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 0x9, 0x0)); // mask with 0x8 removes it
    EXPECT_FALSE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_EQ(getxattr(path.c_str(), kShellNoBackupAttributeName, &value, 1), -1);
    EXPECT_TRUE(SetPlatformFileFlags(path.c_str(), 0x1, 0x1));
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));

    EXPECT_FALSE(ShellSetNoBackupFlag((folder + "/missing").c_str(), 1));
    EXPECT_FALSE(ShellSetNoBackupFlag(nullptr, 1));
}
