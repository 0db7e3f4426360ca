#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Objects/Misc/AdvertisingIdRequest.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
// Stand-ins for the scripting bridge: a "delegate" is a C string naming it; its handle is the
// pointer itself. A delegate named "throws" raises.
std::vector<std::string> g_Calls;
int g_LiveHandles = 0;
double g_Now = 0.0;

ScriptingGCHandle CreateHandle(ScriptingObjectPtr wrapper)
{
    ++g_LiveHandles;
    return ScriptingGCHandle(wrapper);
}
void FreeHandle(ScriptingGCHandle) { --g_LiveHandles; }

bool Invoke(ScriptingGCHandle handle, const char* identifier, bool tracking, const char* error, std::string* exception)
{
    const std::string name = reinterpret_cast<const char*>(handle);
    g_Calls.push_back(name + ":" + identifier + ":" + (tracking ? "on" : "off") + ":" + error);
    if (name == "throws")
    {
        *exception = "NullReferenceException";
        return false;
    }
    return true;
}

class Recorder : public AdvertisingIdCallback
{
public:
    void OnAdvertisingId(AdvertisingIdRequest& request, bool trackingEnabled, const EngineString& error) override
    {
        answers.push_back(std::string(request.GetAdvertisingIdentifier().c_str()) + (trackingEnabled ? ":on:" : ":off:") + error.c_str());
    }
    std::vector<std::string> answers;
};

class AdvertisingIdTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedProfile = GetDeviceProfile();
        DeviceProfile profile = m_SavedProfile;
        profile.hasAdSupport = true;
        profile.advertisingIdentifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
        profile.advertisingTrackingEnabled = true;
        SetDeviceProfile(profile);
        m_SavedHooks = GetScriptingWrapperHooks();
        ScriptingWrapperHooks hooks = m_SavedHooks;
        hooks.createStrongHandle = &CreateHandle;
        hooks.freeHandle = &FreeHandle;
        SetScriptingWrapperHooks(hooks);
        SetAdvertisingIdScriptInvoker(&Invoke);
        SetRealTimeSource([]() { return g_Now; });
        g_Calls.clear();
        g_LiveHandles = 0;
        g_Now = 1000.0;
    }
    void TearDown() override
    {
        SetRealTimeSource(nullptr);
        SetAdvertisingIdScriptInvoker(nullptr);
        SetScriptingWrapperHooks(m_SavedHooks);
        SetDeviceProfile(m_SavedProfile);
    }
    DeviceProfile m_SavedProfile;
    ScriptingWrapperHooks m_SavedHooks;
};

const std::string kAnswer = "6D92078A-8246-4BA4-AE5B-76104861E7DC:on:";
}

TEST_F(AdvertisingIdTest, ScriptRequestIsAnsweredBeforeItReturns)
{
    AdvertisingIdRequest* request = GetAdvertisingIdRequest();
    ASSERT_NE(request, nullptr);  // made by the static initialisation callbacks
    char first[] = "first";
    EXPECT_TRUE(request->RequestForScript(first));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first:" + kAnswer}));
    EXPECT_EQ(g_LiveHandles, 0);
    EXPECT_EQ(request->GetQueuedScriptCount(), 0u);
}

TEST_F(AdvertisingIdTest, AThrowingDelegateIsLoggedAndTheOthersStillRun)
{
    AdvertisingIdRequest request;
    char a[] = "a", throws[] = "throws", b[] = "b";
    request.AddScriptCallback(a);
    request.AddScriptCallback(throws);
    EXPECT_EQ(g_LiveHandles, 2);
    testing::internal::CaptureStdout();
    request.RequestForScript(b);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("NullReferenceException"), std::string::npos);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:" + kAnswer, "throws:" + kAnswer, "b:" + kAnswer}));
    EXPECT_EQ(g_LiveHandles, 0);
}

TEST_F(AdvertisingIdTest, NativeCallersAreAnsweredExactlyOnce)
{
    AdvertisingIdRequest request;
    Recorder first, second;
    EXPECT_TRUE(request.RequestForNative(&first));
    EXPECT_TRUE(request.RequestForNative(&second));
    EXPECT_EQ(first.answers, (std::vector<std::string>{kAnswer}));
    EXPECT_EQ(second.answers, (std::vector<std::string>{kAnswer}));

    // Without AdSupport there is no identifier and no tracking.
    DeviceProfile profile = GetDeviceProfile();
    profile.hasAdSupport = false;
    SetDeviceProfile(profile);
    Recorder third;
    request.RequestForNative(&third);
    EXPECT_EQ(third.answers, (std::vector<std::string>{":off:"}));

    request.SetStatus(1);
    Recorder refused;
    EXPECT_FALSE(request.RequestForNative(&refused));
}

TEST_F(AdvertisingIdTest, AnUnansweredRequestMayStartAgainAfter120Seconds)
{
    AdvertisingIdRequest request;
    request.MarkRequestInFlight();
    g_Now += 119.0;
    EXPECT_FALSE(request.CanStartRequest());
    // Callers meanwhile get the values already stored, at once.
    Recorder early;
    request.RequestForNative(&early);
    EXPECT_EQ(early.answers, (std::vector<std::string>{":off:"}));
    EXPECT_TRUE(request.IsRequestInFlight());
    g_Now += 2.0;
    EXPECT_TRUE(request.CanStartRequest());
    EXPECT_FALSE(request.IsRequestInFlight());
}
