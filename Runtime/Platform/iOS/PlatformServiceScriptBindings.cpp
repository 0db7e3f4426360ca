#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include <string>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Misc/AdvertisingIdRequest.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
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

    ManagedString* get_version() { return ScriptingStringNew(GetApplicationVersion()); }
    ManagedString* get_bundleIdentifier() { return ScriptingStringNew(GetApplicationIdentifier()); }
    int32_t get_installMode() { return GetInstallMode(); }
    int32_t get_internetReachability() { return GetInternetReachability(); }

    ManagedBool RequestAdvertisingIdentifierAsync(ManagedDelegate* callback)
    {
        AdvertisingIdRequest* request = GetAdvertisingIdRequest();
        return ScriptingBool(request != nullptr && request->RequestForScript(reinterpret_cast<ScriptingObjectPtr>(callback)));
    }
}

namespace VexelAnalyticsManagerScriptBindings
{
    namespace
    {
        // Slot 21 is asked for as the analytics client expects; its answer changes nothing.
        void TouchAnalyticsManager() { (void)GetManagerPtrFromContext(kVexelAnalyticsManager); }
        bool AdsSettingsEnabled() { return IsManagerContextSlotFilled(kVexelAdsSettings); }
    }

    ManagedString* get_vexelAdsId()
    {
        TouchAnalyticsManager();
        const char* identifier = AdsSettingsEnabled() ? ShellGetAdvertisingIdentifier() : nullptr;
        return ScriptingStringNew(identifier != nullptr ? identifier : "");
    }

    ManagedBool get_vexelAdsTrackingEnabled()
    {
        TouchAnalyticsManager();
        return ScriptingBool(AdsSettingsEnabled() && ShellIsAdvertisingTrackingEnabled());
    }

    ManagedString* get_deviceUniqueIdentifier()
    {
        TouchAnalyticsManager();
        const char* identifier = GetDeviceUniqueIdentifier();
        return ScriptingStringNew(identifier != nullptr ? identifier : "");
    }
}

namespace SystemInfoPlatformScriptBindings
{
    ManagedString* get_operatingSystem() { return ScriptingStringResult(GetOperatingSystemString()); }
    ManagedString* get_processorType() { return ScriptingStringResult(GetProcessorTypeString()); }
    int32_t get_systemMemorySize() { return int32_t(GetPhysicalMemoryMB()); }
    ManagedString* get_deviceModel() { return ScriptingStringNew(GetDeviceModel()); }
}

bool PlatformAnswerAdvertisingId(AdvertisingIdRequest& request)
{
    AdvertisingIdentifierRequest answer;
    const bool complete = RequestAdvertisingIdentifier(answer);
    request.SetAnswer(answer.identifier.c_str(), answer.trackingEnabled);
    return complete;
}

namespace
{
    bool InvokeAdvertisingIdDelegate(ScriptingGCHandle handle, const char* identifier, bool trackingEnabled, const char* error,
                                     std::string* exceptionText)
    {
        ScriptingObject target = ScriptingGCHandleGetTarget(uint32_t(handle));
        if (target == nullptr)
            return true;
        ScriptingInvocation invocation(target, "Invoke");
        invocation.Arguments().AddString(identifier);
        invocation.Arguments().AddBoolean(trackingEnabled);
        invocation.Arguments().AddString(error);
        invocation.logException = false;
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception == nullptr)
            return true;
        if (exceptionText != nullptr)
        {
            const ScriptingExceptionInfo info = ExtractExceptionInfo(exception);
            *exceptionText = info.message.c_str();
        }
        return false;
    }
}

void InstallPlatformAdvertisingId()
{
    SetAdvertisingIdPlatformRequest(&PlatformAnswerAdvertisingId);
    SetAdvertisingIdScriptInvoker(&InvokeAdvertisingIdDelegate);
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

namespace CrashReportingScriptBindings
{
    void Init(ManagedString* projectId, ManagedString* version, ManagedString* extra)
    {
        const auto text = [](ManagedString* value) { return value != nullptr ? ScriptingStringToUtf8(value) : EngineString(); };
        ShellStartScriptCrashReporting(text(projectId).c_str(), text(version).c_str(), text(extra).c_str());
    }
}
