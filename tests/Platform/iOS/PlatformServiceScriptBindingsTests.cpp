// The iOS layer's platform-service calls as scripts reach them: the bundle's identity, install mode,
// reachability and the device facts come from the shell's queries over the device profile; the
// advertising-identifier request is answered by the shell, to native callers and to a script's
// delegate; the shell's ad events reach the script
// classes' static events in the next step, in the order they come; the player's screenshot request
// stays inside the documents folder; the scripts' Device.generation is the generation of the
// profile's model, and the scripts' CrashReporting.Init started twice enables the collector once.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "Classes/CrashReporting.h"
#include "Classes/DeviceSettings.h"
#include "Platform/CrashReporter/CrashReporter.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/AdvertisingIdRequest.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include "Runtime/Player/PlayerScriptBindings.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/CrashReporting.h"
#include "ScriptApi/iOS/Ads.h"
#include "ScriptApi/iOS/Device.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

namespace
{
    using namespace PlatformScriptTests;

    std::vector<std::string> s_Events;
    void OnLoaded(void*, const MethodRecord*) { s_Events.push_back("loaded"); }
    void OnClicked(void*, const MethodRecord*) { s_Events.push_back("clicked"); }
    void OnInterstitialViewed(void*, const MethodRecord*) { s_Events.push_back("interstitial viewed"); }
    MethodRecord s_OnLoaded = MakeMethod<&OnLoaded>("OnLoaded", kMethodStatic);
    MethodRecord s_OnClicked = MakeMethod<&OnClicked>("OnClicked", kMethodStatic);
    MethodRecord s_OnInterstitialViewed = MakeMethod<&OnInterstitialViewed>("OnInterstitialViewed", kMethodStatic);

    // What a script's AdvertisingIdentifierCallback received, one entry per call.
    struct ScriptAdvertisingAnswer
    {
        std::string identifier;
        bool tracking = false;
        bool errorIsNull = true;
        std::string error;
    };
    std::vector<ScriptAdvertisingAnswer> s_ScriptAnswers;
    void OnAdvertisingIdentifier(void*, ManagedString* identifier, ManagedBool trackingEnabled, ManagedString* error, const MethodRecord*)
    {
        s_ScriptAnswers.push_back({Utf8(identifier), trackingEnabled != 0, error == nullptr, Utf8(error)});
    }
    MethodRecord s_OnAdvertisingIdentifier = MakeMethod<&OnAdvertisingIdentifier>("OnAdvertisingIdentifier", kMethodStatic);

    class Answer : public AdvertisingIdCallback
    {
    public:
        void OnAdvertisingId(AdvertisingIdRequest& request, bool trackingEnabled, const EngineString& error) override
        {
            identifier = request.GetAdvertisingIdentifier().c_str();
            tracking = trackingEnabled;
            errorText = error.c_str();
            ++calls;
        }
        std::string identifier, errorText;
        bool tracking = false;
        int calls = 0;
    };
}

TEST(PlatformServiceScriptBindings, TheBundleAndDeviceFactsAreTheShellsAnswers)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    const DeviceProfile profile = GetDeviceProfile();
    const std::string version = profile.bundleVersion.empty() ? profile.bundleShortVersion : profile.bundleVersion;
    EXPECT_EQ(version, Utf8(ApplicationPlatformScriptBindings::get_version()));
    EXPECT_EQ(profile.bundleIdentifier, Utf8(ApplicationPlatformScriptBindings::get_bundleIdentifier()));
    EXPECT_EQ(profile.installMode, ApplicationPlatformScriptBindings::get_installMode());
    const int32_t reachability = ApplicationPlatformScriptBindings::get_internetReachability();
    EXPECT_TRUE(reachability >= 0 && reachability <= 2) << reachability;
    EXPECT_EQ(profile.model, Utf8(SystemInfoPlatformScriptBindings::get_deviceModel()));
    EXPECT_EQ(int32_t(profile.memoryBytes / (1024 * 1024)), SystemInfoPlatformScriptBindings::get_systemMemorySize());
    const std::string system = Utf8(SystemInfoPlatformScriptBindings::get_operatingSystem());
    EXPECT_NE(system.find(' '), std::string::npos) << system;
    EXPECT_FALSE(Utf8(SystemInfoPlatformScriptBindings::get_processorType()).empty());
}

// The analytics manager's calls: no ads settings manager fills slot 17, so the advertising answers
// are "" and false even on a device whose shell has an identifier; the device identifier is the
// shell's.
TEST(PlatformServiceScriptBindings, TheAnalyticsManagerCallsAnswerEmptyFalseAndTheDeviceIdentifier)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    ASSERT_FALSE(IsManagerContextSlotFilled(kVexelAdsSettings));
    const char* device = GetDeviceUniqueIdentifier();
    ASSERT_NE(device, nullptr);
    ASSERT_STRNE(device, "");
    struct Case
    {
        const char* call;
        std::string answer, expected;
    };
    const Case kCases[] = {
        {"get_vexelAdsId", Utf8(VexelAnalyticsManagerScriptBindings::get_vexelAdsId()), ""},
        {"get_vexelAdsTrackingEnabled", VexelAnalyticsManagerScriptBindings::get_vexelAdsTrackingEnabled() != 0 ? "true" : "false", "false"},
        {"get_deviceUniqueIdentifier", Utf8(VexelAnalyticsManagerScriptBindings::get_deviceUniqueIdentifier()), device},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.answer, c.expected) << c.call;
    EXPECT_NE(VexelAnalyticsManagerScriptBindings::get_vexelAdsId(), nullptr);
}

TEST(PlatformServiceScriptBindings, TheAdvertisingIdentifierRequestIsAnsweredByTheShellOnce)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    InstallPlatformAdvertisingId();
    AdvertisingIdRequest* request = GetAdvertisingIdRequest();
    ASSERT_NE(request, nullptr);
    Answer first, second;
    EXPECT_TRUE(request->RequestForNative(&first));
    EXPECT_TRUE(request->RequestForNative(&second));
    const DeviceProfile profile = GetDeviceProfile();
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(profile.hasAdSupport ? profile.advertisingIdentifier : std::string(), first.identifier);
    EXPECT_EQ(profile.hasAdSupport && profile.advertisingTrackingEnabled, first.tracking);
    EXPECT_EQ("", first.errorText);
}

// A script's Application.RequestAdvertisingIdentifierAsync with its delegate: the platform service
// answers at once from the shell, so the delegate hears the device's identifier, its tracking flag
// and an empty error text before the call returns, once per request. A device without the ad
// framework gives no identifier and no tracking.
TEST(PlatformServiceScriptBindings, AScriptDelegateHearsTheAdvertisingIdentifierFromThePlatformService)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    InstallPlatformAdvertisingId();
    const DeviceProfile saved = GetDeviceProfile();
    struct Case
    {
        bool adSupport;
        bool tracking;
        const char* identifier;
        const char* heard;
        bool heardTracking;
    };
    const Case cases[] = {
        {false, true, "AAAAAAAA-0000-0000-0000-000000000001", "", false},
        {true, true, "AAAAAAAA-0000-0000-0000-000000000002", "AAAAAAAA-0000-0000-0000-000000000002", true},
        {true, false, "AAAAAAAA-0000-0000-0000-000000000003", "AAAAAAAA-0000-0000-0000-000000000003", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.identifier);
        DeviceProfile profile = saved;
        profile.hasAdSupport = c.adSupport;
        profile.advertisingTrackingEnabled = c.tracking;
        profile.advertisingIdentifier = c.identifier;
        SetDeviceProfile(profile);
        ShellDeviceSettingsResetForTests();
        s_ScriptAnswers.clear();
        ManagedDelegate* callback = NewDelegate(&VexelEngine::AdvertisingIdentifierCallback_Class, nullptr, &s_OnAdvertisingIdentifier);
        EXPECT_EQ(1, VexelEngine::Application_RequestAdvertisingIdentifierAsync(nullptr, callback, nullptr));
        ASSERT_EQ(1u, s_ScriptAnswers.size());
        EXPECT_EQ(c.heard, s_ScriptAnswers[0].identifier);
        EXPECT_EQ(c.heardTracking, s_ScriptAnswers[0].tracking);
        EXPECT_FALSE(s_ScriptAnswers[0].errorIsNull);
        EXPECT_EQ("", s_ScriptAnswers[0].error);
        EXPECT_EQ(0u, GetAdvertisingIdRequest()->GetQueuedScriptCount());
    }
    // A null delegate is accepted and answers nobody.
    s_ScriptAnswers.clear();
    EXPECT_EQ(1, VexelEngine::Application_RequestAdvertisingIdentifierAsync(nullptr, nullptr, nullptr));
    EXPECT_TRUE(s_ScriptAnswers.empty());
    SetDeviceProfile(saved);
    ShellDeviceSettingsResetForTests();
}

TEST(PlatformServiceScriptBindings, TheShellsAdEventsReachTheScriptEventsInTheNextStep)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    using namespace VexelEngine::iOS;
    s_Events.clear();
    ManagedDelegate* loaded = NewDelegate(&BannerWasLoadedDelegate_Class, nullptr, &s_OnLoaded);
    ManagedDelegate* clicked = NewDelegate(&BannerWasClickedDelegate_Class, nullptr, &s_OnClicked);
    ManagedDelegate* viewed = NewDelegate(&InterstitialWasViewedDelegate_Class, nullptr, &s_OnInterstitialViewed);
    ADBannerView_add_onBannerWasLoaded(nullptr, loaded, nullptr);
    ADBannerView_add_onBannerWasClicked(nullptr, clicked, nullptr);
    ADInterstitialAd_add_onInterstitialWasViewed(nullptr, viewed, nullptr);

    EngineAdBannerLoaded();
    EXPECT_TRUE(s_Events.empty()) << "raised before the step";
    DispatchPendingPlatformEvents();
    EngineAdBannerActionFinished();
    EngineInterstitialActionBegan();
    DispatchPendingPlatformEvents();
    DispatchPendingPlatformEvents();
    EXPECT_EQ((std::vector<std::string>{"loaded", "clicked", "interstitial viewed"}), s_Events);

    // A removed handler hears nothing more; a failed load without handlers raises nothing.
    ADBannerView_remove_onBannerWasLoaded(nullptr, loaded, nullptr);
    EngineAdBannerLoaded();
    EngineAdBannerFailed();
    DispatchPendingPlatformEvents();
    EXPECT_EQ(3u, s_Events.size());
    ADBannerView_remove_onBannerWasClicked(nullptr, clicked, nullptr);
    ADInterstitialAd_remove_onInterstitialWasViewed(nullptr, viewed, nullptr);
}

TEST(PlayerScriptBindings, AScreenshotNameStaysInsideTheDocumentsFolder)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    ApplicationPlayerScriptBindings::CaptureScreenshot(Text("shots/a.png"), 100);
    ASSERT_TRUE(IsScreenshotPending());
    EXPECT_EQ(16, GetPendingScreenshotSuperSize());
    const std::string path = GetPendingScreenshotPath();
    EXPECT_EQ("shots/a.png", path.substr(path.size() - 11)) << path;
    for (const char* name : {"../a.png", "/tmp/a.png", "shots/../../a.png", ".."})
    {
        ManagedException* raised = Catch([&] { ApplicationPlayerScriptBindings::CaptureScreenshot(Text(name), 0); });
        EXPECT_EQ(&ArgumentException_Class, raised != nullptr ? raised->klass : nullptr) << name;
        // The earlier request stands.
        EXPECT_EQ(path, GetPendingScreenshotPath()) << name;
    }
    ManagedException* raised = Catch([] { ApplicationPlayerScriptBindings::CaptureScreenshot(nullptr, 0); });
    EXPECT_EQ(&NullReferenceException_Class, raised != nullptr ? raised->klass : nullptr);
}

TEST(PlatformServiceScriptBindings, TheScriptsDeviceGenerationIsTheProfileModelsGeneration)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    const DeviceProfile saved = GetDeviceProfile();
    const struct
    {
        const char* model;
        int32_t generation;
    } cases[] = {{"iPhone5,3", 17}, {"iPhone5,1", 13}, {"iPad4,7", 23}, {"x86_64", 0}};
    for (const auto& c : cases)
    {
        DeviceProfile profile = saved;
        profile.model = c.model;
        SetDeviceProfile(profile);
        ShellDeviceSettingsResetForTests();
        EXPECT_EQ(VexelEngine::iOS::Device_get_generation(nullptr, nullptr), c.generation) << c.model;
    }
    SetDeviceProfile(saved);
    ShellDeviceSettingsResetForTests();
}

// In a child (the start installs the signal handlers): the scripts' first Init enables the
// collector and adds the project to the identity record; the second, with other texts, changes
// nothing.
// Each failed check ends the child with its own status.
TEST(PlatformServiceScriptBindings, TheScriptsCrashReportingInitTwiceStartsTheCollectorOnce)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    const char* base = std::getenv("TEST_TMPDIR");
    std::string sandbox = std::string(base != nullptr ? base : "/tmp") + "/script-crash-XXXXXX";
    ASSERT_NE(mkdtemp(sandbox.data()), nullptr);
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The collector's folder lies in a sandbox of the test's own.
        DeviceProfile profile = GetDeviceProfile();
        profile.sandboxPath = sandbox;
        SetDeviceProfile(profile);
        ShellPathsReset();
        CrashReporterGlueResetForTests();
        EngineCrashReporterAddCallback();
        if (CrashReporter::Shared().IsEnabled())
            _exit(10);
        uint8_t first[256];
        VexelEngine::CrashLog::CrashReporting_Init(nullptr, Text("proj-3"), Text("4.1"), Text(""), nullptr);
        if (!CrashReporter::Shared().IsEnabled())
            _exit(11);
        const size_t firstSize = CrashReporterEncodeIdentityRecord(first, sizeof(first));
        const std::string project = std::string("\x0A\x06", 2) + "proj-3" + "\x12\x03" "4.1";
        if (std::string(reinterpret_cast<char*>(first), firstSize).find(project) == std::string::npos)
            _exit(12);
        VexelEngine::CrashLog::CrashReporting_Init(nullptr, Text("other"), Text("9.9"), nullptr, nullptr);
        uint8_t second[256];
        const size_t secondSize = CrashReporterEncodeIdentityRecord(second, sizeof(second));
        if (secondSize != firstSize || std::string(reinterpret_cast<char*>(second), secondSize) != std::string(reinterpret_cast<char*>(first), firstSize))
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove_all(sandbox);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
