// What the player's start-up installs for the player and quality settings, in process: data in
// linear colour space renders linear only where the graphics capabilities allow sRGB, the loaded
// settings' default cursor becomes the process's default and current cursor, and the
// "VexelGraphicsQuality" preference chooses the quality level (clamped into the levels).
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Screen/CursorImages.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettingsHooksInstall.h"
#include "tests/Common/StoredFormReader.h"

namespace
{
    // The settings as a file with a few of their fields stores them.
    struct StoredSettings
    {
        int32_t colorSpace = 0;
        InstanceID cursor = 0;
        Vector2f hotspot{0.0f, 0.0f};

        static const char* GetTypeString() { return "PlayerSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(colorSpace, "m_ActiveColorSpace");
            TransferStoredReference<StoredTexture2D>(cursor, "defaultCursor", transfer);
            transfer.Transfer(hotspot, "cursorHotspot");
        }
    };

    // An in-memory preferences store of integers.
    std::map<std::string, int64_t> s_Preferences;
    const PlayerPrefsStore kMemoryStore = {
        [](const std::string& key, PlayerPrefsRawValue& value) {
            const auto it = s_Preferences.find(key);
            if (it == s_Preferences.end())
                return false;
            value.kind = PlayerPrefsRawValue::kInteger;
            value.integer = it->second;
            return true;
        },
        [](const std::string& key, const PlayerPrefsRawValue& value) { s_Preferences[key] = value.integer; },
        [](const std::string& key) { s_Preferences.erase(key); },
        [] {
            std::vector<std::string> keys;
            for (const auto& entry : s_Preferences)
                keys.push_back(entry.first);
            return keys;
        },
        [] { return true; }};

    class PlayerSettingsHooksTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite() { RegisterPlayerClasses(); }
        void SetUp() override
        {
            m_SRGB = GetGraphicsCaps().hasSRGBReadWrite;
            m_Previous = GetManagerFromContext(kPlayerSettings);
            s_Preferences.clear();
            SetPlayerPrefsStore(&kMemoryStore);
            InstallPlayerSettingsHooks();
        }
        void TearDown() override
        {
            UninstallPlayerSettingsHooks();
            SetPlayerPrefsStore(nullptr);
            SetManagerInContext(kPlayerSettings, m_Previous);
            GetGraphicsCaps().hasSRGBReadWrite = m_SRGB;
            for (Object* object : m_Objects)
                Object::DeleteObject(object);
        }

        Object& Produce(int classID)
        {
            Object* object = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
            m_Objects.push_back(object);
            return *object;
        }
        PlayerSettings& LoadSettings(StoredSettings stored)
        {
            PlayerSettings& settings = static_cast<PlayerSettings&>(Produce(PlayerSettings::kClassID));
            settings.SetDefaultValues();
            EXPECT_TRUE(ReadStoredForm(settings, stored));
            SetManagerInContext(kPlayerSettings, &settings);
            return settings;
        }

        std::vector<Object*> m_Objects;
        bool m_SRGB = false;
        GameManager* m_Previous = nullptr;
    };
}

TEST_F(PlayerSettingsHooksTest, LinearDataRendersLinearOnlyWhereTheCapsAllowSRGB)
{
    struct Case
    {
        int32_t stored;
        bool sRGB;
        int active;
    };
    for (const Case& c : {Case{1, true, 1}, Case{1, false, 0}, Case{0, true, 0}})
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", sRGB " << c.sRGB);
        StoredSettings stored;
        stored.colorSpace = c.stored;
        LoadSettings(stored);
        GetGraphicsCaps().hasSRGBReadWrite = c.sRGB;
        EXPECT_EQ(c.active, GetActiveColorSpace());
    }
}

TEST_F(PlayerSettingsHooksTest, TheLoadedDefaultCursorBecomesTheCurrentCursor)
{
    Object& texture = Produce(kClassID_Texture2D);
    StoredSettings stored;
    stored.cursor = texture.GetInstanceID();
    stored.hotspot = Vector2f(4.0f, 9.0f);
    PlayerSettings& settings = LoadSettings(stored);
    TakeCursorChanged();

    // Loaded before any graphics device: the cursor waits for the graphics start-up.
    settings.AwakeAfterLoad(1);
    EXPECT_EQ(0, GetDefaultCursor().texture);
    EXPECT_FALSE(TakeCursorChanged());

    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(texture.GetInstanceID(), GetDefaultCursor().texture);
    EXPECT_EQ(Vector2f(4.0f, 9.0f), GetDefaultCursor().hotspot);
    EXPECT_EQ(texture.GetInstanceID(), GetCurrentCursor().texture);
    EXPECT_TRUE(TakeCursorChanged());
    EXPECT_FALSE(TakeCursorChanged());

    // The engine clean-up goes back to the system's cursor.
    UninstallPlayerSettingsHooks();
    EXPECT_EQ(0, GetDefaultCursor().texture);
    EXPECT_EQ(0, GetCurrentCursor().texture);
}

TEST_F(PlayerSettingsHooksTest, TheQualityPreferenceChoosesTheLoadedLevel)
{
    struct Case
    {
        bool stored;
        int32_t preference;
        int expected;
    };
    for (const Case& c : {Case{false, 0, 5}, Case{true, 0, 0}, Case{true, 2, 2}, Case{true, 17, 5}, Case{true, -3, 0}})
    {
        SCOPED_TRACE(c.preference);
        s_Preferences.clear();
        if (c.stored)
            PlayerPrefs::SetInt("VexelGraphicsQuality", c.preference);
        QualitySettings& quality = static_cast<QualitySettings&>(Produce(QualitySettings::kClassID));
        quality.SetDefaultValues();
        quality.CheckConsistency();
        quality.AwakeAfterLoad(0);
        EXPECT_EQ(c.expected, quality.GetCurrentIndex());
    }
}
