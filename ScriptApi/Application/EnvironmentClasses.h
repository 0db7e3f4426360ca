// The static environment classes whose members are internal calls only: VexelEngine.Time,
// VexelEngine.Screen (with the value type VexelEngine.Resolution), VexelEngine.SystemInfo,
// VexelEngine.Cursor and VexelEngine.Connect.VexelAnalyticsSettings. The function types below
// are what the engine's implementations take and return, by signature text.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord Time_Class;
    extern ManagedClassRecord Screen_Class;
    extern ManagedClassRecord Resolution_Class;
    extern ManagedClassRecord SystemInfo_Class;
    extern ManagedClassRecord Cursor_Class;
    extern ManagedClassRecord VexelAnalyticsSettings_Class;

    // VexelEngine.Resolution, crossing to the engine by value.
    struct Resolution
    {
        int32_t width;
        int32_t height;
        int32_t refreshRate;  // hertz
    };
    static_assert(sizeof(Resolution) == 12);

    int32_t Resolution_get_width(Resolution* self, const MethodRecord* method);
    int32_t Resolution_get_height(Resolution* self, const MethodRecord* method);
    // TextFormat.Format of the resolution's format with width, height and refresh rate boxed as int32.
    ManagedString* Resolution_ToString(Resolution* self, const MethodRecord* method);

    // "VexelEngine.Time::get_time()", get_timeSinceLevelLoad, get_deltaTime, get_unscaledTime,
    // get_unscaledDeltaTime, get_fixedDeltaTime, get_timeScale, get_realtimeSinceStartup: seconds.
    using Time_GetFloat_Fn = float (*)();
    // "VexelEngine.Time::set_timeScale(System.Single)"
    using Time_set_timeScale_Fn = void (*)(float value);
    // "VexelEngine.Time::get_frameCount()"
    using Time_get_frameCount_Fn = int32_t (*)();

    // "VexelEngine.Screen::get_currentResolution()"
    using Screen_get_currentResolution_Fn = Resolution (*)();
    // "VexelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)"
    using Screen_SetResolution_Fn = void (*)(int32_t width, int32_t height, ManagedBool fullScreen, int32_t preferredRefreshRate);
    // "VexelEngine.Screen::get_width()", "VexelEngine.Screen::get_height()"
    using Screen_GetInt_Fn = int32_t (*)();
    // "VexelEngine.Screen::get_dpi()"
    using Screen_get_dpi_Fn = float (*)();
    // "VexelEngine.Screen::get_fullScreen()"
    using Screen_get_fullScreen_Fn = ManagedBool (*)();
    // "VexelEngine.Screen::set_fullScreen(System.Boolean)"
    using Screen_set_fullScreen_Fn = void (*)(ManagedBool value);
    // The three-argument form: a preferred refresh rate of 0.
    void Screen_SetResolution(void*, int32_t width, int32_t height, ManagedBool fullScreen, const MethodRecord* method);

    // SystemInfo: get_operatingSystem, get_processorType, get_graphicsDeviceVersion,
    // get_deviceModel give strings; get_systemMemorySize, get_graphicsDeviceID,
    // get_graphicsShaderLevel and get_deviceType int32 values; the supports* getters bools.
    using SystemInfo_GetString_Fn = ManagedString* (*)();
    using SystemInfo_GetInt_Fn = int32_t (*)();
    using SystemInfo_GetBool_Fn = ManagedBool (*)();
    // "VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)": the
    // format enumeration's int32 value.
    using SystemInfo_SupportsRenderTextureFormat_Fn = ManagedBool (*)(int32_t format);

    // "VexelEngine.Cursor::set_visible(System.Boolean)"
    using Cursor_set_visible_Fn = void (*)(ManagedBool value);

    // "VexelEngine.Connect.VexelAnalyticsSettings::get_enabled()", get_testMode: bools;
    // get_testEventUrl, get_testConfigUrl: strings.
    using VexelAnalyticsSettings_GetBool_Fn = ManagedBool (*)();
    using VexelAnalyticsSettings_GetString_Fn = ManagedString* (*)();

    void DefineEnvironmentClasses(ManagedImage* image);
}
