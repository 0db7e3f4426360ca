// The connect settings: defaults, SetDefaultValues, the stored type tree, the round trips through
// the three readers, a stored form without the purchasing block, and the four analytics settings
// calls with and without the manager in slot 22.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Network/ConnectSettingsScriptBindings.h"
#include "Runtime/Network/VexelAnalyticsManager.h"
#include "Runtime/Network/VexelConnectSettings.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Common/TypeTreeDescription.h"
#include "tests/Network/NetworkTestSupport.h"

namespace
{
    // The fields a test compares, in one record.
    struct Fields
    {
        bool purchasingEnabled, purchasingTestMode, enabled, initializeOnStartup, testMode;
        std::string eventUrl, configUrl;
        bool operator==(const Fields&) const = default;
    };

    Fields FieldsOf(const VexelConnectSettings& settings)
    {
        const VexelAnalyticsSettings& a = settings.m_AnalyticsSettings;
        return {settings.m_PurchasingSettings.m_Enabled, settings.m_PurchasingSettings.m_TestMode, a.m_Enabled, a.m_InitializeOnStartup, a.m_TestMode,
                a.m_TestEventUrl.c_str(), a.m_TestConfigUrl.c_str()};
    }

    std::ostream& operator<<(std::ostream& out, const Fields& f)
    {
        return out << "{purchasing " << f.purchasingEnabled << f.purchasingTestMode << ", analytics " << f.enabled << f.initializeOnStartup << f.testMode
                   << ", '" << f.eventUrl << "', '" << f.configUrl << "'}";
    }

    struct Settings
    {
        Settings() : object(ProduceBare<VexelConnectSettings>()) {}
        ~Settings() { DestroyObjectHighLevel(&object); }
        VexelConnectSettings& object;
    };

    void Customize(VexelConnectSettings& settings)
    {
        settings.m_PurchasingSettings.m_Enabled = true;
        settings.m_PurchasingSettings.m_TestMode = true;
        settings.m_AnalyticsSettings.m_Enabled = true;
        settings.m_AnalyticsSettings.m_InitializeOnStartup = false;
        settings.m_AnalyticsSettings.m_TestMode = true;
        settings.m_AnalyticsSettings.m_TestEventUrl = "http://127.0.0.1:9/events";
        settings.m_AnalyticsSettings.m_TestConfigUrl = "cfg";
    }

    // A file of an older project: the analytics block only.
    struct StoredWithoutPurchasing
    {
        VexelAnalyticsSettings analytics{nullptr};
        static const char* GetTypeString() { return "VexelConnectSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.Transfer(analytics, "VexelAnalyticsSettings"); }
    };

    std::string Utf8(ManagedString* text)
    {
        if (text == nullptr)
            return "(null)";
        const EngineString utf8 = ScriptingStringToUtf8(text);
        return std::string(utf8.c_str(), utf8.size());
    }
}

TEST(VexelConnectSettings, ANewObjectAndSetDefaultValuesHoldTheDocumentedDefaults)
{
    const Fields kDefaults = {false, false, false, true, false, "", ""};
    Settings fresh;
    EXPECT_EQ(FieldsOf(fresh.object), kDefaults);
    EXPECT_EQ(fresh.object.m_PurchasingSettings.m_Owner, &fresh.object);
    EXPECT_EQ(fresh.object.m_AnalyticsSettings.m_Owner, &fresh.object);

    // SetDefaultValues resets the analytics switches only: the addresses and the purchasing block stay.
    Settings reset;
    Customize(reset.object);
    reset.object.SetDefaultValues();
    EXPECT_EQ(FieldsOf(reset.object), (Fields{true, true, false, true, false, "http://127.0.0.1:9/events", "cfg"}));
}

TEST(VexelConnectSettings, TheTypeTreeIsTheStoredLayout)
{
    Settings settings;
    TypeTree tree;
    BuildTypeTree(settings.object, tree);
    // Each block's last bool and each address are aligned to 4 after them ([4000]).
    const std::string kString = "(Array:Array[1](size:int,data:char))";
    EXPECT_EQ(DescribeTypeTree(tree),
              "Base:VexelConnectSettings[8000]("
              "VexelPurchasingSettings:VexelPurchasingSettings(m_Enabled:bool,m_TestMode:bool[4000]),"
              "VexelAnalyticsSettings:VexelAnalyticsSettings(m_Enabled:bool,m_InitializeOnStartup:bool,m_TestMode:bool[4000],"
              "m_TestEventUrl:string[4000]" + kString + ",m_TestConfigUrl:string[4000]" + kString + "))");
}

// The streamed writer's bytes come back equal through each reader; the swapped reader takes the
// two lengths byte-swapped.
TEST(VexelConnectSettings, RoundTripsThroughEveryReaderGiveEqualObjects)
{
    Settings source;
    Customize(source.object);
    const Fields expected = FieldsOf(source.object);
    const dynamic_array<uint8_t> bytes = WriteObject(source.object);
    // 2 + 2 pad, 3 + 1 pad, 4 + 25 + 3 pad, 4 + 3 + 1 pad.
    ASSERT_EQ(bytes.size(), 48u);
    TypeTree tree;
    BuildTypeTree(source.object, tree);

    struct Case
    {
        const char* reader;
        bool swapped;
    };
    const Case kCases[] = {{"streamed", false}, {"byte-swapped", true}, {"matching", false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.reader);
        dynamic_array<uint8_t> copy(bytes);
        if (c.swapped)
        {
            // Bytes and padding stay; the two lengths turn.
            std::vector<size_t> sizes(8, 1);
            sizes.push_back(4);
            sizes.insert(sizes.end(), 25 + 3, 1);
            sizes.push_back(4);
            sizes.insert(sizes.end(), 3 + 1, 1);
            ASSERT_TRUE(SwapFields(copy, sizes));
        }
        Settings target;
        bool read = false;
        if (std::string(c.reader) == "streamed")
            read = ReadObjectWith<StreamedDataReader>(target.object, copy);
        else if (c.swapped)
            read = ReadObjectWith<SwappedStreamedDataReader>(target.object, copy);
        else
            read = MatchReadObject(target.object, copy, tree);
        ASSERT_TRUE(read);
        EXPECT_EQ(FieldsOf(target.object), expected);
    }
}

TEST(VexelConnectSettings, AStoredFormWithoutThePurchasingBlockKeepsItsDefaults)
{
    StoredWithoutPurchasing stored;
    stored.analytics.m_Enabled = true;
    stored.analytics.m_TestEventUrl = "events";
    Settings target;
    ASSERT_TRUE(ReadStoredForm(target.object, stored));
    EXPECT_EQ(FieldsOf(target.object), (Fields{false, false, true, true, false, "events", ""}));
}

// The four calls read the analytics block of the manager in slot 22; without one they answer
// false and "" (never null).
TEST(VexelAnalyticsSettingsCalls, ReadTheManagerInSlot22OrAnswerFalseAndEmpty)
{
    struct Answers
    {
        bool enabled, testMode;
        std::string eventUrl, configUrl;
        bool operator==(const Answers&) const = default;
    };
    auto ask = [] {
        return Answers{VexelAnalyticsSettingsScriptBindings::get_enabled() != 0, VexelAnalyticsSettingsScriptBindings::get_testMode() != 0,
                       Utf8(VexelAnalyticsSettingsScriptBindings::get_testEventUrl()), Utf8(VexelAnalyticsSettingsScriptBindings::get_testConfigUrl())};
    };
    ASSERT_EQ(GetManagerPtrFromContext(kVexelConnectSettings), nullptr);
    EXPECT_EQ(ask(), (Answers{false, false, "", ""})) << "no manager";

    Settings settings;
    SetManagerInContext(kVexelConnectSettings, &settings.object);
    EXPECT_EQ(ask(), (Answers{false, false, "", ""})) << "defaults";
    Customize(settings.object);
    EXPECT_EQ(ask(), (Answers{true, true, "http://127.0.0.1:9/events", "cfg"})) << "customized";
    SetManagerInContext(kVexelConnectSettings, nullptr);
}

// A stored form cut anywhere inside the addresses, or whose address length claims more bytes than
// remain, is refused by each reader: it reports reading past the end instead of reading on.
TEST(VexelConnectSettings, CutOrOverlongAddressesAreRefusedByEveryReader)
{
    Settings source;
    Customize(source.object);
    const dynamic_array<uint8_t> bytes = WriteObject(source.object);
    TypeTree tree;
    BuildTypeTree(source.object, tree);
    struct Damage
    {
        const char* what;
        size_t keep;          // bytes kept from the start
        size_t lengthOffset;  // where to write a new first length, or 0
        uint32_t length;
    };
    const Damage kDamages[] = {{"cut inside the event address", 20, 0, 0},
                               {"cut inside the config length", 38, 0, 0},
                               {"cut inside the config address", 45, 0, 0},
                               {"event address claims 4 GB", bytes.size(), 8, 0xFFFFFFF0u},
                               {"event address claims one byte more than the file", bytes.size(), 8, 41}};
    for (const Damage& d : kDamages)
        for (int reader = 0; reader < 3; ++reader)
        {
            SCOPED_TRACE(std::string(d.what) + " / reader " + std::to_string(reader));
            dynamic_array<uint8_t> copy(kMemTempAlloc);
            copy.assign(bytes.begin(), bytes.begin() + d.keep);
            if (d.lengthOffset != 0)
            {
                uint32_t length = d.length;
                if (reader == 1)
                    length = __builtin_bswap32(length);
                std::memcpy(&copy[d.lengthOffset], &length, 4);
            }
            Settings target;
            bool read = false;
            if (reader == 0)
                read = ReadObjectWith<StreamedDataReader>(target.object, copy);
            else if (reader == 1)
                read = ReadObjectWith<SwappedStreamedDataReader>(target.object, copy);
            else
                read = MatchReadObject(target.object, copy, tree);
            EXPECT_FALSE(read);
        }
}
