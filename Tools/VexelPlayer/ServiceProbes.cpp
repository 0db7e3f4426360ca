#include "Tools/VexelPlayer/ServiceProbes.h"
#include <cstdio>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_ServiceProbe_Class;

    std::string Text(ManagedString* text)
    {
        if (text == nullptr)
            return "(null)";
        const EngineString utf8 = ScriptingStringToUtf8(text);
        return std::string(utf8.c_str(), utf8.size());
    }

    const char* Flag(ManagedBool value) { return value != 0 ? "1" : "0"; }

    void ServiceProbe_Start(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&VexelAnalyticsSettings_Class);
        StaticConstructorGuard(&VexelAnalyticsManager_Class);
        std::string line = ShowcaseServices::kProbeLinePrefix;
        line += std::string("enabled ") + Flag(VEXEL_ICALL(VexelAnalyticsSettings_get_enabled)());
        line += std::string(" testMode ") + Flag(VEXEL_ICALL(VexelAnalyticsSettings_get_testMode)());
        line += " testEventUrl '" + Text(VEXEL_ICALL(VexelAnalyticsSettings_get_testEventUrl)()) + "'";
        line += " testConfigUrl '" + Text(VEXEL_ICALL(VexelAnalyticsSettings_get_testConfigUrl)()) + "'";
        line += " adsId '" + Text(VEXEL_ICALL(VexelAnalyticsManager_get_vexelAdsId)()) + "'";
        line += std::string(" adsTracking ") + Flag(VEXEL_ICALL(VexelAnalyticsManager_get_vexelAdsTrackingEnabled)());
        line += " deviceId '" + Text(VEXEL_ICALL(VexelAnalyticsManager_get_deviceUniqueIdentifier)()) + "'";
        // A data line on standard output, not a log message: the showcase's runs log nothing.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    MethodRecord s_Start = MakeMethod<&ServiceProbe_Start>("Start");
}

void DefineServiceProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_ServiceProbe_Class, "Driven", "ServiceProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Start);
}
