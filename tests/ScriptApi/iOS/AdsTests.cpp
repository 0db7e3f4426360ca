// The finalizers of VexelEngine.iOS.ADBannerView and ADInterstitialAd over doubles of the shell's
// destroy calls: each hands its native pointer over exactly once and clears it, even when the
// object is the class's first use.
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/iOS/Ads.h"

using namespace VexelEngine::iOS;

namespace
{
    std::thread::id s_TestThread;
    // (which call, the pointer), from the test thread only: objects the tests drop may be
    // finalized again on the finalizer thread, with the pointer already cleared.
    std::vector<std::pair<int, intptr_t>> s_Destroyed;

    void DestroyBannerDouble(intptr_t banner)
    {
        if (std::this_thread::get_id() == s_TestThread)
            s_Destroyed.push_back({0, banner});
    }
    void DestroyInterstitialDouble(intptr_t interstitial)
    {
        if (std::this_thread::get_id() == s_TestThread)
            s_Destroyed.push_back({1, interstitial});
    }
}

TEST(AdFinalizerTest, EachAdHandsItsNativeObjectBackOnceAndClearsIt)
{
    namespace Calls = VexelEngine::InternalCalls;
    RegisterInternalCallDouble<Calls::ADBannerView_Native_DestroyBanner>(&DestroyBannerDouble);
    RegisterInternalCallDouble<Calls::ADInterstitialAd_Native_DestroyInterstitial>(&DestroyInterstitialDouble);
    s_TestThread = std::this_thread::get_id();
    char bannerNative = 0, interstitialNative = 0;
    struct Case
    {
        const char* name;
        ManagedClassRecord* klass;
        void* native;
        int call;
    };
    const Case kCases[] = {{"banner", &ADBannerView_Class, &bannerNative, 0}, {"interstitial", &ADInterstitialAd_Class, &interstitialNative, 1}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        s_Destroyed.clear();
        ManagedObjectHeader* ad = NewManagedObject(c.klass);
        // Both classes keep their native pointer in their first field.
        void** native = reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(ad) + sizeof(ManagedObjectHeader));
        *native = c.native;
        EXPECT_TRUE(c.klass->HasFlag(kClassHasFinalizer));
        VirtualCall<void>(kSlotFinalize, ad);
        EXPECT_EQ(s_Destroyed, (std::vector<std::pair<int, intptr_t>>{{c.call, reinterpret_cast<intptr_t>(c.native)}}));
        EXPECT_EQ(*native, nullptr);
    }
}
