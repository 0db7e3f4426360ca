// The engine side of the small platform-service calls of the script API: Application.OpenURL,
// the native ad objects' release by the script classes ADBannerView and ADInterstitialAd, and
// Device.generation. Each forwards to the shell.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace ApplicationPlatformScriptBindings
{
    // A null text opens nothing.
    void OpenURL(ManagedString* url);
}

namespace ADBannerViewScriptBindings
{
    void Native_DestroyBanner(intptr_t banner);
}

namespace ADInterstitialAdScriptBindings
{
    // A null handle is allowed.
    void Native_DestroyInterstitial(intptr_t interstitial);
}

namespace DeviceScriptBindings
{
    int32_t get_generation();
}
