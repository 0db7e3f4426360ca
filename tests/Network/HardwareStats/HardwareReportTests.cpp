// The hardware report: the form encoding, the version shortening, the bodies and their hash for
// the iOS ES 3 device record, and the reporter's life: which calls post, where to, what
// "StatsDone" holds after, the update timer on an injected clock, the refusal of an address
// outside this machine and Cleanup's release of the transfers.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Serialization/WWW/FileWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Network/NetworkTestSupport.h"

namespace
{
    // The ES 3 device record's facts, with the device's other facts fixed.
    HardwareReportFacts DeviceFacts()
    {
        GraphicsCaps caps;
        InitDefaultGraphicsCaps(caps);
        ApplyGraphicsCapsProfile(caps, kGraphicsCapsProfileIOSES3);
        HardwareReportFacts facts;
        facts.operatingSystem = "iOS 9.3";
        facts.processor = "arm64";
        facts.renderer = caps.rendererString;
        facts.vendor = caps.vendorString;
        facts.version = caps.deviceVersionString;
        facts.driver = caps.driverString;
        facts.shaderLevel = caps.shaderLevel;
        facts.textureBits = HardwareReportTextureBits(caps);
        facts.renderTextureBits = HardwareReportRenderTextureBits(caps);
        facts.capabilityBits = HardwareReportCapabilityBits(caps);
        facts.flags = HardwareReportFlagsWord(caps);
        facts.videoMemoryMB = int32_t(caps.videoMemoryMB);
        facts.processorCount = 2;
        facts.memoryMB = 1024;
        facts.screenWidth = 1136;
        facts.screenHeight = 640;
        facts.dpi = 326;
        facts.bundleIdentifier = "com.vexel.arcade";
        facts.deviceIdentifier = "device-0001";
        facts.model = "iPhone8,1";
        facts.engineVersion = "1.0.0";
        facts.buildVersion = "1.0.0";
        facts.languageCode = "en";
        return facts;
    }

    const std::string kIntegrity = "vexel-hwstats-integrity-0001";

    // An in-memory preferences store.
    std::map<std::string, PlayerPrefsRawValue> s_Prefs;
    bool PrefGet(const std::string& key, PlayerPrefsRawValue& value)
    {
        auto it = s_Prefs.find(key);
        if (it == s_Prefs.end())
            return false;
        value = it->second;
        return true;
    }
    void PrefSet(const std::string& key, const PlayerPrefsRawValue& value) { s_Prefs[key] = value; }
    void PrefRemove(const std::string& key) { s_Prefs.erase(key); }
    std::vector<std::string> PrefKeys()
    {
        std::vector<std::string> keys;
        for (const auto& entry : s_Prefs)
            keys.push_back(entry.first);
        return keys;
    }
    bool PrefSync() { return true; }
    const PlayerPrefsStore kStore = {&PrefGet, &PrefSet, &PrefRemove, &PrefKeys, &PrefSync};

    // Every post the reporter makes, answered by a download that refuses the address (nothing
    // leaves the process); the test holds one reference to each.
    struct Posted
    {
        std::string url, body, contentType;
        WWW* transfer;
    };
    std::vector<Posted> s_Posts;
    WWW* RecordPost(const char* url, const void* body, int32_t length, const WWWHeaders& headers, bool cacheBundle, const Hash128& version, uint32_t crc)
    {
        WWW* transfer = new FileWWW(url, headers, cacheBundle, version, crc);
        transfer->Retain();
        auto type = headers.find("Content-Type");
        s_Posts.push_back({url, std::string(static_cast<const char*>(body), size_t(length)), type != headers.end() ? type->second : "", transfer});
        return transfer;
    }

    int64_t s_Now = 0;
    int64_t Clock() { return s_Now; }

    class HardwareReporter : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Prefs.clear();
            s_Posts.clear();
            s_Now = 100000;
            SetPlayerPrefsStore(&kStore);
            SetPlatformWWWFactory(&RecordPost);
            SetHardwareReportClock(&Clock);
            HardwareReportSettings settings;
            settings.serverAddress = "http://127.0.0.1:8123";
            SetHardwareReportSettings(settings);
            m_Player = &ProduceBare<PlayerSettings>();
            SetManagerInContext(kPlayerSettings, m_Player);
            const char* const arguments[] = {"tests"};
            ParseCommandLine(1, arguments);
        }
        void TearDown() override
        {
            HardwareInfoReporter::ResetForTests();
            for (Posted& post : s_Posts)
                post.transfer->Release();
            SetManagerInContext(kPlayerSettings, nullptr);
            DestroyObjectHighLevel(m_Player);
            SetHardwareReportSettings(HardwareReportSettings());
            SetHardwareReportClock(nullptr);
            SetPlatformWWWFactory(nullptr);
            SetPlayerPrefsStore(nullptr);
            const char* const arguments[] = {"tests"};
            ParseCommandLine(1, arguments);
        }
        PlayerSettings* m_Player = nullptr;
    };
}

TEST(HardwareReportText, FormEncodingEscapesTheListedCharactersAndControlBytes)
{
    struct Case
    {
        std::string text, encoded;
    };
    std::vector<Case> cases = {{"a b&c", "a+b%26c"}, {"plain-Text_1.2~", "plain-Text_1.2~"}, {"", ""},
                               {std::string("\x1F\x7F", 2), "%1f%7f"}, {"\xC3\xA9", "%c3%a9"}};
    for (const char c : std::string("@&;:<>=?\"'/\\!#%+"))
    {
        char expected[4];
        std::snprintf(expected, sizeof(expected), "%%%02x", static_cast<unsigned char>(c));
        cases.push_back({std::string(1, c), expected});
    }
    ASSERT_EQ(cases.size(), 21u);
    for (const Case& c : cases)
        EXPECT_EQ(HardwareInfoReporter::UrlEncode(c.text), c.encoded) << "'" << c.text << "'";
}

TEST(HardwareReportText, TheVersionLosesTheDriverTextOnlyWhenItComesLater)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* reported;
    };
    const Case kCases[] = {
        {"OpenGL ES 3.0 Apple A9", "Apple A9", "OpenGL ES 3.0"},   // ends with a space and the driver
        {"Apple A9 OpenGL ES 3.0", "Apple A9", "Apple A9 OpenGL ES 3.0"}, // begins with it: whole
        {"OpenGL ES 3.0", "", "OpenGL ES 3.0"},                    // no driver text
        {"OpenGL ES 3.0", "Mali", "OpenGL ES 3.0"},                // driver absent
        {"X Apple A9 (1)", "Apple A9", "X (1)"},                   // cut from the middle
        {"XApple", "Apple", "XApple"},                             // at position 1: whole
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ShortenGraphicsVersion(c.version, c.driver), c.reported) << c.version << " / " << c.driver;
}

// The one-time body of the ES 3 device, as a golden text; its hash is the MD5 of the integrity
// text and the unencoded facts; "&gfxapi=" only with a device, "&projectId=" only when set.
TEST(HardwareReportText, TheOneTimeBodyOfTheES3DeviceIsTheGolden)
{
    HardwareReportFacts facts = DeviceFacts();
    // The record names no vendor, version or driver: the texts of a device that does.
    facts.vendor = "Apple Inc.";
    facts.version = "OpenGL ES 3.0 Metal/1.0 #2";
    facts.driver = "Metal/1.0";
    const std::string shortened = ShortenGraphicsVersion(facts.version, facts.driver);
    const std::string hashInput = kIntegrity + facts.deviceIdentifier + facts.operatingSystem + facts.processor + facts.renderer + facts.vendor + shortened;
    const std::string hash = MD5HexDigest(hashInput.data(), hashInput.size());
    ASSERT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(HardwareReportHash(facts, kIntegrity), hash);

    const std::string body = BuildHardwareReportBody(facts, kIntegrity);
    // "&gfxtex=" 941: bits 0, 2, 3, 5, 7, 8, 9 (ASTC and ETC formats); "&gfxflags=" 8467: bits 0, 1, 4,
    // 8, 13; "&flags=" bits 6, 11, 30 and 31; the hash is the MD5 of the integrity text, the device
    // identifier, "iOS 9.3", "arm64", the renderer, the vendor and "OpenGL ES 3.0 #2".
    const std::string golden =
        "os=iOS+9.3&cpu=arm64&gfxname=Apple+A7+GPU&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+3.0+%232&gfxdriver=Metal%2f1.0"
        "&gfxshader=40&gfxtex=941&gfxrt=1&gfxflags=8467&cpucount=2&cpufreq=0&ram=1024&vram=16&screen=1136+x+640&dpi=326"
        "&platform=8&flags=-1073739712&hash=101bc892d199f1f3c886f88875f4168c&appId=com.vexel.arcade&uuid=device-0001"
        "&model=iPhone8,1&vexel=1.0.0&build=1.0.0";
    EXPECT_EQ(body, golden);
    EXPECT_EQ(hash, "101bc892d199f1f3c886f88875f4168c");
    EXPECT_LT(facts.flags, 0);
    EXPECT_EQ(uint32_t(facts.flags) & 0xC0000840u, 0xC0000840u);
    EXPECT_EQ(body.find("&gfxapi="), std::string::npos);
    EXPECT_EQ(body.find("&projectId="), std::string::npos);

    facts.hasDevice = true;
    facts.deviceRenderer = 11;
    facts.projectId = "project-7";
    const std::string withDevice = BuildHardwareReportBody(facts, kIntegrity);
    EXPECT_NE(withDevice.find("&gfxshader=" + std::to_string(facts.shaderLevel) + "&gfxapi=11&gfxtex="), std::string::npos) << withDevice;
    EXPECT_EQ(withDevice.substr(withDevice.size() - 20), "&projectId=project-7");
}

TEST(HardwareReportText, TheUpdateBodyNamesTheAdvertisingIdOnlyWhenThereIsOne)
{
    HardwareReportFacts facts = DeviceFacts();
    EXPECT_EQ(BuildHardwareUpdateBody(facts), "&lang=en&vexel=1.0.0&os=iOS 9.3&appId=com.vexel.arcade&uuid=device-0001&platform=8");
    facts.projectId = "p";
    facts.advertisingId = "ad-1";
    facts.trackingEnabled = true;
    EXPECT_EQ(BuildHardwareUpdateBody(facts), "&projectId=p&adId=ad-1&limitAdTracking=0&lang=en&vexel=1.0.0&os=iOS 9.3&appId=com.vexel.arcade&uuid=device-0001&platform=8");
}

TEST(HardwareReportText, OnlyNumericLoopbackAddressesAreAccepted)
{
    struct Case
    {
        const char* address;
        bool accepted;
    };
    const Case kCases[] = {{"http://127.0.0.1:8080", true}, {"https://127.0.0.1", true}, {"http://127.1.2.3/base", true}, {"http://[::1]:9", true},
                           {"http://localhost:8080", false}, {"https://stats.example.com", false}, {"http://10.0.0.1", false},
                           {"http://127.0.0.1.example.com", false}, {"http://user@127.0.0.1", false}, {"ftp://127.0.0.1", false},
                           {"127.0.0.1", false}, {"http://127.0.0.256", false}, {"http://127.0.0.1:80x", false}, {"", false}};
    for (const Case& c : kCases)
        EXPECT_EQ(IsLoopbackReportAddress(c.address), c.accepted) << c.address;
}

// One post to the report path with the form header; "StatsDone" is "yes" after and a second
// start-up posts nothing. Batch mode and a refused address post nothing and leave it unset.
TEST_F(HardwareReporter, TheOneTimeReportPostsOnceAndOnlyWhenItMay)
{
    struct Case
    {
        const char* name;
        const char* argument;     // on the command line
        const char* address;
        size_t posts;
        size_t warnings;
    };
    const Case kCases[] = {{"loopback", nullptr, "http://127.0.0.1:8123/", 1, 0},
                           {"batch mode", "-batchmode", "http://127.0.0.1:8123", 0, 0},
                           {"automated", "-automated", "http://127.0.0.1:8123", 0, 0},
                           {"no server", nullptr, "", 0, 0},
                           {"outside host", nullptr, "https://stats.example.com", 0, 1}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const char* const arguments[] = {"tests", c.argument};
        ParseCommandLine(c.argument != nullptr ? 2 : 1, arguments);
        HardwareReportSettings settings;
        settings.serverAddress = c.address;
        SetHardwareReportSettings(settings);
        LogCapture log;
        HardwareInfoReporter::SendHardwareReport();
        HardwareInfoReporter::SendHardwareReport();
        ASSERT_EQ(s_Posts.size(), c.posts);
        ASSERT_EQ(log.Messages().size(), c.warnings);
        if (c.warnings != 0)
        {
            EXPECT_EQ(log.Messages()[0].type, kLogTypeWarning);
        }
        EXPECT_EQ(GetPrefString(HardwareInfoReporter::kStatsDoneKey), c.posts != 0 ? "yes" : "");
        if (c.posts != 0)
        {
            EXPECT_EQ(s_Posts[0].url, "http://127.0.0.1:8123/HWStats.cgi");
            EXPECT_EQ(s_Posts[0].contentType, "application/x-www-form-urlencoded");
            EXPECT_EQ(s_Posts[0].body, HardwareInfoReporter::GetLastReportBody());
            EXPECT_NE(s_Posts[0].body.find("&platform=8&"), std::string::npos);
        }
        // Without a server the body is still built and kept.
        if (std::string(c.address).empty())
        {
            EXPECT_EQ(HardwareInfoReporter::GetLastReportBody().rfind("os=", 0), 0u);
        }
        EXPECT_TRUE(GetEngineEventCallbacks().playerPauseChanged.IsRegistered(&HardwareInfoReporter::OnPauseChanged));
    }
}

// Pause and resume 100 s apart send no update; a resume 1801 s after the last pause or resume
// sends one to the update path; Cleanup removes the callback and releases both transfers.
TEST_F(HardwareReporter, UpdatesFollowTheResumeTimerAndCleanupReleasesBothTransfers)
{
    HardwareInfoReporter::SendHardwareReport();
    ASSERT_EQ(s_Posts.size(), 1u);
    CallbackArray<bool>& pause = GetEngineEventCallbacks().playerPauseChanged;
    // The first resume after start-up sends one: the timer starts at 0.
    pause.Invoke(false);
    ASSERT_EQ(s_Posts.size(), 2u);
    struct Step
    {
        int64_t after;
        bool paused;
        size_t posts;
    };
    const Step kSteps[] = {{100, true, 2}, {100, false, 2}, {1801, true, 2}, {1801, false, 3}, {1799, false, 3}, {1800, false, 4}};
    for (const Step& step : kSteps)
    {
        s_Now += step.after;
        pause.Invoke(step.paused);
        EXPECT_EQ(s_Posts.size(), step.posts) << "at " << s_Now;
    }
    for (size_t i = 1; i < s_Posts.size(); ++i)
    {
        EXPECT_EQ(s_Posts[i].url, "http://127.0.0.1:8123/HWStatsUpdate.cgi");
        EXPECT_EQ(s_Posts[i].contentType, "application/x-www-form-urlencoded");
    }
    // Each update released the one before: only the test's reference is left on those.
    for (size_t i = 1; i + 1 < s_Posts.size(); ++i)
        EXPECT_EQ(s_Posts[i].transfer->GetRefCount(), 1) << i;
    EXPECT_EQ(s_Posts.front().transfer->GetRefCount(), 2);
    EXPECT_EQ(s_Posts.back().transfer->GetRefCount(), 2);

    HardwareInfoReporter::Cleanup();
    EXPECT_FALSE(pause.IsRegistered(&HardwareInfoReporter::OnPauseChanged));
    EXPECT_EQ(s_Posts.front().transfer->GetRefCount(), 1);
    EXPECT_EQ(s_Posts.back().transfer->GetRefCount(), 1);
    s_Now += 5000;
    pause.Invoke(false);
    EXPECT_EQ(s_Posts.size(), 4u);
}

// The advertising identifier's answer: an answer with an error text changes nothing; the first
// good one is stored and sends an update naming it; a later one keeps the identifier and takes
// its tracking flag.
TEST_F(HardwareReporter, TheFirstGoodAdvertisingAnswerIsStoredAndSendsAnUpdate)
{
    HardwareInfoReporter::SendHardwareReport();
    HardwareInfoReporter* reporter = HardwareInfoReporter::GetRegistered();
    ASSERT_NE(reporter, nullptr);
    ASSERT_EQ(s_Posts.size(), 1u);
    struct Answer
    {
        const char* identifier;
        bool tracking;
        const char* error;
        size_t posts;
        const char* named;  // in the last update's body
    };
    const Answer kAnswers[] = {{"ad-1", true, "no identifier", 1, nullptr},
                               {"ad-2", false, "", 2, "&adId=ad-2&limitAdTracking=1&"},
                               {"ad-3", true, "", 2, nullptr}};
    for (const Answer& a : kAnswers)
    {
        SCOPED_TRACE(a.identifier);
        AdvertisingIdRequest request;
        request.SetAnswer(a.identifier, a.tracking);
        reporter->OnAdvertisingId(request, a.tracking, EngineString(a.error));
        ASSERT_EQ(s_Posts.size(), a.posts);
        if (a.named != nullptr)
        {
            EXPECT_NE(s_Posts.back().body.find(a.named), std::string::npos) << s_Posts.back().body;
        }
    }
    // The identifier stays the first good one; the flag is the last answer's.
    s_Now += HardwareInfoReporter::kUpdateIntervalSeconds;
    HardwareInfoReporter::OnPauseChanged(false);
    ASSERT_EQ(s_Posts.size(), 3u);
    EXPECT_NE(s_Posts.back().body.find("&adId=ad-2&limitAdTracking=0&"), std::string::npos) << s_Posts.back().body;
}
