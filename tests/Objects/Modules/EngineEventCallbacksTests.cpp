#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    std::vector<int> s_EventCalls;
    template<int N> void Note() { s_EventCalls.push_back(N); }

    template<int... N>
    void RegisterAll(CallbackArray<>& array, std::integer_sequence<int, N...>) { (array.Register(&Note<N>), ...); }
}

TEST(EngineEventCallbacks, SixtyFifthRegistrationIsRefused)
{
    CallbackArray<>& array = GetEngineEventCallbacks().unused9;
    RegisterAll(array, std::make_integer_sequence<int, 64>());
    EXPECT_EQ(array.GetCount(), 64u);
    LogCapture log;
    EXPECT_FALSE(array.Register(&Note<64>));
    EXPECT_EQ(array.GetCount(), 64u);
    EXPECT_EQ(log.Count("Callback registration failed. Increase kMaxCallback."), 1);
    s_EventCalls.clear();
    array.Invoke();
    EXPECT_EQ(s_EventCalls.size(), 64u);
    EXPECT_EQ(s_EventCalls.front(), 0);
    EXPECT_EQ(s_EventCalls.back(), 63);
    for (uint32_t i = array.GetCount(); i > 0; --i)
        array.Unregister(array.Get(i - 1));
    EXPECT_EQ(array.GetCount(), 0u);
}

TEST(EngineEventCallbacks, FixedTableHasFortyTwoArraysInIndexOrder)
{
    EngineEventCallbacks& callbacks = GetEngineEventCallbacks();
    const char* base = reinterpret_cast<const char*>(&callbacks);
    const size_t stride = sizeof(CallbackArray<>);
    EXPECT_EQ(reinterpret_cast<const char*>(&callbacks.afterLoadedObjectsAwake) - base, ptrdiff_t(6 * stride));
    EXPECT_EQ(reinterpret_cast<const char*>(&callbacks.playerPauseChanged) - base, ptrdiff_t(20 * stride));
    EXPECT_EQ(reinterpret_cast<const char*>(&callbacks.rendererTypeDraw[6]) - base, ptrdiff_t(34 * stride));
    EXPECT_EQ(reinterpret_cast<const char*>(&callbacks.gfxDeviceEvent) - base, ptrdiff_t(41 * stride));
}

namespace
{
    int s_ModuleStarts = 0, s_ModuleStops = 0;
    class StandInAudio : public IAudio
    {
    public:
        void SetApplicationPause(bool) override {}
        void FixedUpdate() override {}
        void Update() override {}
        void BroadcastQuit() override {}
        void BroadcastEndOfFrame() override {}
    };
    StandInAudio s_Audio;
    void StartAudio() { ++s_ModuleStarts; SetIAudio(&s_Audio); }
    void StopAudio() { ++s_ModuleStops; SetIAudio(nullptr); }
    void RegisterTestModules(EngineModuleCallbacks& callbacks)
    {
        callbacks.moduleStart.Register(&StartAudio);
        callbacks.moduleStop.Register(&StopAudio);
    }
}

TEST(ModuleRegistry, ModulesPublishAtStartAndWithdrawAtStop)
{
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetTerrainInterface(), nullptr);
    SetRegisterStaticModules(&RegisterTestModules);
    // Clean-up first still performs the set-up once.
    RunModuleCleanupCallbacks();
    EXPECT_TRUE(GetEngineModuleCallbacks().isSetUp);
    EXPECT_EQ(s_ModuleStops, 1);
    RunModuleInitializeCallbacks();
    EXPECT_EQ(s_ModuleStarts, 1);
    EXPECT_EQ(GetIAudio(), &s_Audio);
    RunModuleCleanupCallbacks();
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetEngineModuleCallbacks().moduleStart.GetCount(), 1u); // registered once
}
