#include "ScriptApi/Application/EnvironmentClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/InternalCallWrapper.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Time_Class;
    ManagedClassRecord Screen_Class;
    ManagedClassRecord Resolution_Class;
    ManagedClassRecord SystemInfo_Class;
    ManagedClassRecord Cursor_Class;
    ManagedClassRecord VexelAnalyticsSettings_Class;
    ManagedClassRecord VexelAnalyticsManager_Class;

    namespace
    {
        // The wrapper of an internal call without script-side logic is StaticInternalCall.
#define VEXEL_WRAPPER(Id, Class, ...) &StaticInternalCall<InternalCalls::Id, &Class __VA_OPT__(, ) __VA_ARGS__>






        std::atomic<uint8_t> s_ResolutionToStringFlag;

        ManagedString* Resolution_ToString_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
        {
            return Resolution_ToString(static_cast<Resolution*>(UnboxValue(self)), method);
        }

        constexpr uint32_t Boxed(size_t offset) { return static_cast<uint32_t>(sizeof(ManagedObjectHeader) + offset); }

        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Time[] = {
            MakeMethod<VEXEL_WRAPPER(Time_get_time, Time_Class)>("get_time", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_timeSinceLevelLoad, Time_Class)>("get_timeSinceLevelLoad", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_deltaTime, Time_Class)>("get_deltaTime", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_unscaledTime, Time_Class)>("get_unscaledTime", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_unscaledDeltaTime, Time_Class)>("get_unscaledDeltaTime", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_fixedDeltaTime, Time_Class)>("get_fixedDeltaTime", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_timeScale, Time_Class)>("get_timeScale", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Time_set_timeScale, Time_Class, float)>("set_timeScale", kStatic),
            MakeMethod<VEXEL_WRAPPER(Time_get_frameCount, Time_Class)>("get_frameCount", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(Time_get_realtimeSinceStartup, Time_Class)>("get_realtimeSinceStartup", kStatic, &::Single_Class),
        };

        MethodRecord s_Screen[] = {
            MakeMethod<VEXEL_WRAPPER(Screen_get_currentResolution, Screen_Class)>("get_currentResolution", kStatic, &Resolution_Class),
            MakeMethod<VEXEL_WRAPPER(Screen_SetResolution, Screen_Class, int32_t, int32_t, ManagedBool, int32_t)>("SetResolution", kStatic),
            MakeMethod<&Screen_SetResolution>("SetResolution", kStatic),
            MakeMethod<VEXEL_WRAPPER(Screen_get_width, Screen_Class)>("get_width", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(Screen_get_height, Screen_Class)>("get_height", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(Screen_get_dpi, Screen_Class)>("get_dpi", kStatic, &::Single_Class),
            MakeMethod<VEXEL_WRAPPER(Screen_get_fullScreen, Screen_Class)>("get_fullScreen", kStatic, &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(Screen_set_fullScreen, Screen_Class, ManagedBool)>("set_fullScreen", kStatic),
        };

        MethodRecord s_SystemInfo[] = {
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_operatingSystem, SystemInfo_Class)>("get_operatingSystem", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_processorType, SystemInfo_Class)>("get_processorType", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_systemMemorySize, SystemInfo_Class)>("get_systemMemorySize", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_graphicsDeviceID, SystemInfo_Class)>("get_graphicsDeviceID", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_graphicsDeviceVersion, SystemInfo_Class)>("get_graphicsDeviceVersion", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_graphicsShaderLevel, SystemInfo_Class)>("get_graphicsShaderLevel", kStatic, &::Int32_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_supportsRenderTextures, SystemInfo_Class)>("get_supportsRenderTextures", kStatic,
                                                                                           &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_supportsImageEffects, SystemInfo_Class)>("get_supportsImageEffects", kStatic, &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_supports3DTextures, SystemInfo_Class)>("get_supports3DTextures", kStatic, &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_supportsComputeShaders, SystemInfo_Class)>("get_supportsComputeShaders", kStatic,
                                                                                           &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_SupportsRenderTextureFormat, SystemInfo_Class, int32_t)>("SupportsRenderTextureFormat", kStatic,
                                                                                                        &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_deviceModel, SystemInfo_Class)>("get_deviceModel", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(SystemInfo_get_deviceType, SystemInfo_Class)>("get_deviceType", kStatic, &::Int32_Class),
        };

        MethodRecord s_CursorSetVisible = MakeMethod<VEXEL_WRAPPER(Cursor_set_visible, Cursor_Class, ManagedBool)>("set_visible", kStatic);

        MethodRecord s_Analytics[] = {
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsSettings_get_enabled, VexelAnalyticsSettings_Class)>("get_enabled", kStatic, &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsSettings_get_testMode, VexelAnalyticsSettings_Class)>("get_testMode", kStatic, &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsSettings_get_testEventUrl, VexelAnalyticsSettings_Class)>("get_testEventUrl", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsSettings_get_testConfigUrl, VexelAnalyticsSettings_Class)>("get_testConfigUrl", kStatic, &::String_Class),
        };

        MethodRecord s_AnalyticsManager[] = {
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsManager_get_vexelAdsId, VexelAnalyticsManager_Class)>("get_vexelAdsId", kStatic, &::String_Class),
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsManager_get_vexelAdsTrackingEnabled, VexelAnalyticsManager_Class)>("get_vexelAdsTrackingEnabled", kStatic,
                                                                                                                   &::Boolean_Class),
            MakeMethod<VEXEL_WRAPPER(VexelAnalyticsManager_get_deviceUniqueIdentifier, VexelAnalyticsManager_Class)>("get_deviceUniqueIdentifier", kStatic,
                                                                                                                  &::String_Class),
        };

        MethodRecord s_ResolutionWidth = MakeMethod<&Resolution_get_width>("get_width", 0, &::Int32_Class);
        MethodRecord s_ResolutionHeight = MakeMethod<&Resolution_get_height>("get_height", 0, &::Int32_Class);
        MethodRecord s_ResolutionToString = MakeMethod<&Resolution_ToString_Boxed>("ToString", 0, &::String_Class);

#undef VEXEL_WRAPPER
#undef VEXEL_INTERNAL_CALL

        template<size_t N>
        void StaticClass(ManagedImage* image, ManagedClassRecord& klass, const char* namespaze, const char* name, MethodRecord (&methods)[N])
        {
            ManagedClassBuilder builder(image, klass, namespaze, name, &::Object_Class, sizeof(ManagedObjectHeader));
            builder.Sealed().Abstract();
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }

    int32_t Resolution_get_width(Resolution* self, const MethodRecord*)
    {
        return self->width;
    }

    int32_t Resolution_get_height(Resolution* self, const MethodRecord*)
    {
        return self->height;
    }

    ManagedString* Resolution_ToString(Resolution* self, const MethodRecord*)
    {
        MethodMetadataGuard(s_ResolutionToStringFlag, kUsage_ResolutionToString);
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 3);
        ArrayStoreReference(arguments, 0, BoxValue(&::Int32_Class, &self->width));
        ArrayStoreReference(arguments, 1, BoxValue(&::Int32_Class, &self->height));
        ArrayStoreReference(arguments, 2, BoxValue(&::Int32_Class, &self->refreshRate));
        StaticConstructorGuard(&TextFormat_Class);
        return TextFormat_Format(nullptr, MetadataSlotValue<ManagedString>(kSlot_ResolutionFormat), arguments, nullptr);
    }

    void Screen_SetResolution(void*, int32_t width, int32_t height, ManagedBool fullScreen, const MethodRecord*)
    {
        StaticConstructorGuard(&Screen_Class);
        VEXEL_ICALL(Screen_SetResolution)(width, height, fullScreen, 0);
    }

    void DefineEnvironmentClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Resolution_Class, "VexelEngine", "Resolution", &::ValueType_Class, 0)
            .ValueType(sizeof(Resolution), alignof(Resolution))
            .Field("width", Boxed(offsetof(Resolution, width)), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("height", Boxed(offsetof(Resolution, height)), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("refreshRate", Boxed(offsetof(Resolution, refreshRate)), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Method(s_ResolutionWidth)
            .Method(s_ResolutionHeight)
            .Virtual(kSlotToString, s_ResolutionToString);

        StaticClass(image, Time_Class, "VexelEngine", "Time", s_Time);
        StaticClass(image, Screen_Class, "VexelEngine", "Screen", s_Screen);
        StaticClass(image, SystemInfo_Class, "VexelEngine", "SystemInfo", s_SystemInfo);
        ManagedClassBuilder(image, Cursor_Class, "VexelEngine", "Cursor", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_CursorSetVisible);
        StaticClass(image, VexelAnalyticsSettings_Class, "VexelEngine.Connect", "VexelAnalyticsSettings", s_Analytics);
        StaticClass(image, VexelAnalyticsManager_Class, "VexelEngine.Analytics", "VexelAnalyticsManager", s_AnalyticsManager);
    }
}
