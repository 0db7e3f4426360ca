#include "ScriptApi/Rendering/QualitySettings.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord QualitySettings_Class;

    namespace
    {
        template<class Row>
        typename Row::Type Call()
        {
            StaticConstructorGuard(&QualitySettings_Class);
            return InternalCalls::InternalCall<Row>();
        }
    }

    int32_t QualitySettings_GetQualityLevel(void*, const MethodRecord*) { return Call<InternalCalls::QualitySettings_GetQualityLevel>()(); }
    int32_t QualitySettings_get_pixelLightCount(void*, const MethodRecord*) { return Call<InternalCalls::QualitySettings_get_pixelLightCount>()(); }

    void QualitySettings_set_pixelLightCount(void*, int32_t value, const MethodRecord*)
    {
        Call<InternalCalls::QualitySettings_set_pixelLightCount>()(value);
    }

    float QualitySettings_get_shadowDistance(void*, const MethodRecord*) { return Call<InternalCalls::QualitySettings_get_shadowDistance>()(); }

    void QualitySettings_set_shadowDistance(void*, float value, const MethodRecord*)
    {
        Call<InternalCalls::QualitySettings_set_shadowDistance>()(value);
    }

    void QualitySettings_set_vSyncCount(void*, int32_t value, const MethodRecord*) { Call<InternalCalls::QualitySettings_set_vSyncCount>()(value); }

    int32_t QualitySettings_get_activeColorSpace(void*, const MethodRecord*)
    {
        return Call<InternalCalls::QualitySettings_get_activeColorSpace>()();
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&QualitySettings_GetQualityLevel>("GetQualityLevel", kStatic, &Int32_Class),
            MakeMethod<&QualitySettings_get_pixelLightCount>("get_pixelLightCount", kStatic, &Int32_Class),
            MakeMethod<&QualitySettings_set_pixelLightCount>("set_pixelLightCount", kStatic),
            MakeMethod<&QualitySettings_get_shadowDistance>("get_shadowDistance", kStatic, &Single_Class),
            MakeMethod<&QualitySettings_set_shadowDistance>("set_shadowDistance", kStatic),
            MakeMethod<&QualitySettings_set_vSyncCount>("set_vSyncCount", kStatic),
            MakeMethod<&QualitySettings_get_activeColorSpace>("get_activeColorSpace", kStatic, &Int32_Class),
        };
    }

    void DefineQualitySettingsClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, QualitySettings_Class, "VexelEngine", "QualitySettings", &Object_Class, sizeof(ManagedObjectHeader));
        builder.Sealed().Abstract();
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
