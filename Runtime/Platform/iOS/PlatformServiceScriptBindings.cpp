#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellDeviceQueries.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace ApplicationPlatformScriptBindings
{
    void OpenURL(ManagedString* url)
    {
        if (url == nullptr)
            return;
        const EngineString text = ScriptingStringToUtf8(url);
        ::OpenURL(text.c_str());
    }
}

namespace ADBannerViewScriptBindings
{
    void Native_DestroyBanner(intptr_t banner) { ShellReleaseObject(reinterpret_cast<void*>(banner)); }
}

namespace ADInterstitialAdScriptBindings
{
    void Native_DestroyInterstitial(intptr_t interstitial) { ShellReleaseObjectIfAny(reinterpret_cast<void*>(interstitial)); }
}

namespace DeviceScriptBindings
{
    int32_t get_generation() { return ShellGetDeviceGeneration(); }
}
