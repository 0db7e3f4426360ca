// The static environment classes whose members are internal calls only: VexelEngine.Time,
// VexelEngine.Screen (with the value type VexelEngine.Resolution), VexelEngine.SystemInfo,
// VexelEngine.Cursor, VexelEngine.Connect.VexelAnalyticsSettings and
// VexelEngine.Analytics.VexelAnalyticsManager. The calls are rows of
// Runtime/Mono/ScriptingAPI/InternalCallList.h; the comments below say what the engine's
// implementations take and return.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace VexelEngine
{
    extern ManagedClassRecord Time_Class;
    extern ManagedClassRecord Screen_Class;
    extern ManagedClassRecord Resolution_Class;
    extern ManagedClassRecord SystemInfo_Class;
    extern ManagedClassRecord Cursor_Class;
    extern ManagedClassRecord VexelAnalyticsSettings_Class;
    extern ManagedClassRecord VexelAnalyticsManager_Class;

    // VexelEngine.Resolution (Runtime/Mono/ScriptingAPI/InternalCallTypes.h) crosses to the engine by value.

    int32_t Resolution_get_width(Resolution* self, const MethodRecord* method);
    int32_t Resolution_get_height(Resolution* self, const MethodRecord* method);
    // TextFormat.Format of the resolution's format with width, height and refresh rate boxed as int32.
    ManagedString* Resolution_ToString(Resolution* self, const MethodRecord* method);

    // "VexelEngine.Time::get_time()", get_timeSinceLevelLoad, get_deltaTime, get_unscaledTime,
    // get_unscaledDeltaTime, get_fixedDeltaTime, get_timeScale, get_realtimeSinceStartup: seconds.
    // "VexelEngine.Time::set_timeScale(System.Single)"
    // "VexelEngine.Time::get_frameCount()"

    // "VexelEngine.Screen::get_currentResolution()"
    // "VexelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)"
    // "VexelEngine.Screen::get_width()", "VexelEngine.Screen::get_height()"
    // "VexelEngine.Screen::get_dpi()"
    // "VexelEngine.Screen::get_fullScreen()"
    // "VexelEngine.Screen::set_fullScreen(System.Boolean)"
    // The three-argument form: a preferred refresh rate of 0.
    void Screen_SetResolution(void*, int32_t width, int32_t height, ManagedBool fullScreen, const MethodRecord* method);

    // SystemInfo: get_operatingSystem, get_processorType, get_graphicsDeviceVersion,
    // get_deviceModel give strings; get_systemMemorySize, get_graphicsDeviceID,
    // get_graphicsShaderLevel and get_deviceType int32 values; the supports* getters bools.
    // "VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)": the
    // format enumeration's int32 value.

    // "VexelEngine.Cursor::set_visible(System.Boolean)"

    // "VexelEngine.Connect.VexelAnalyticsSettings::get_enabled()", get_testMode: bools;
    // get_testEventUrl, get_testConfigUrl: strings.

    // "VexelEngine.Analytics.VexelAnalyticsManager::get_vexelAdsId()", get_deviceUniqueIdentifier:
    // strings; get_vexelAdsTrackingEnabled: a bool.

    void DefineEnvironmentClasses(ManagedImage* image);
}
