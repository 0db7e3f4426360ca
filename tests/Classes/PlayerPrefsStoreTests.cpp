// The engine's player preferences over the shell's user defaults: strict reads by type, the key
// spelling rule, invalid text, and DeleteAll leaving the system domain alone.
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "Classes/PlayerPrefsStore.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"

namespace
{
    class PlayerPrefsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/vexel-prefs-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Sandbox = pattern;
            m_Saved = GetDeviceProfile();
            DeviceProfile profile = m_Saved;
            profile.sandboxPath = m_Sandbox.string();
            SetDeviceProfile(profile);
            ShellPathsReset();
            UserDefaults::Standard().ForgetLoadedDomain();
            InstallPlayerPrefsStore();
        }
        void TearDown() override
        {
            SetPlayerPrefsStore(nullptr);
            UserDefaults::Standard().ForgetLoadedDomain();
            SetDeviceProfile(m_Saved);
            ShellPathsReset();
            std::filesystem::remove_all(m_Sandbox);
        }
        std::filesystem::path m_Sandbox;
        DeviceProfile m_Saved;
    };
}

TEST_F(PlayerPrefsTest, ReadsAreStrictAboutTheStoredType)
{
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    const struct
    {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"i", 42, -1.0f, "default"},
        {"f", -1, 2.5f, "default"},
        {"s", -1, -1.0f, "text"},
        {"missing", -1, -1.0f, "default"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(std::string(PlayerPrefs::GetString(c.key, "default").c_str()), c.asString) << c.key;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    // Values other code stored: a boolean counts as an integer, a wide integer is truncated.
    PlistValue flag;
    flag.type = PlistValue::kBoolean;
    flag.boolean = true;
    UserDefaults::Standard().SetObject("flag", flag);
    PlistValue wide;
    wide.type = PlistValue::kInteger;
    wide.integer = (int64_t(1) << 32) + 5;
    UserDefaults::Standard().SetObject("wide", wide);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("wide", 0), 5);
}

TEST_F(PlayerPrefsTest, KeysSpellingsInvalidTextAndDeleteAll)
{
    PlayerPrefs::SetInt("a@b", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a_b", 0), 1);
    PlayerPrefs::SetInt("a_b", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a@b", 0), 2);

    PlayerPrefs::SetString("bad", "ok");
    EXPECT_TRUE(PlayerPrefs::SetString("bad", "\xC3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));

    PlayerPrefs::SetFloat("volume", 1.0f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a_b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    std::vector<std::string> languages;
    EXPECT_TRUE(UserDefaults::Standard().StringArrayForKey("AppleLanguages", languages));
    EXPECT_EQ(languages, GetDeviceProfile().languages);

    // Saved and read again by a new process.
    PlayerPrefs::SetInt("level", 9);
    ASSERT_TRUE(PlayerPrefs::Sync());
    UserDefaults::Standard().ForgetLoadedDomain();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 9);
}

TEST_F(PlayerPrefsTest, TextAndYesNoPreferencesReadBackWithTheirDefaults)
{
    SetPrefString("report", "sent on 2026-12-16");
    EXPECT_EQ(GetPrefString("report"), "sent on 2026-12-16");
    EXPECT_EQ(GetPrefString("missing"), "");
    SetPrefBool("on", true);
    SetPrefBool("off", false);
    EXPECT_EQ(GetPrefString("on"), "yes");
    EXPECT_EQ(GetPrefString("off"), "no");
    SetPrefString("shouting", "YES");
    PlayerPrefs::SetInt("number", 1);
    const struct
    {
        const char* key;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } cases[] = {
        {"on", true, true},
        {"off", false, false},
        {"shouting", false, true}, // only the exact small-letter texts count
        {"number", false, true},   // another type is no text
        {"missing", false, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetPrefBool(c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(GetPrefBool(c.key, true), c.whenDefaultTrue) << c.key;
    }
    // What was written is in the platform store and survives it being loaded again.
    EXPECT_TRUE(PlayerPrefs::Sync());
    UserDefaults::Standard().ForgetLoadedDomain();
    EXPECT_EQ(GetPrefString("report"), "sent on 2026-12-16");
    EXPECT_TRUE(GetPrefBool("on", false));
}
