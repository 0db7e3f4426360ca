// VexelEngine.QualitySettings: the current quality level's index, and three of its values that
// scripts read or change (pixel-light count, shadow distance, vertical sync); the active colour
// space comes from the player settings. Static members only, each an internal call.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord QualitySettings_Class;

    // Internal-call wrappers (static), rows of Runtime/Mono/ScriptingAPI/InternalCallList.h.
    int32_t QualitySettings_GetQualityLevel(void*, const MethodRecord* method);
    int32_t QualitySettings_get_pixelLightCount(void*, const MethodRecord* method);
    void QualitySettings_set_pixelLightCount(void*, int32_t value, const MethodRecord* method);
    float QualitySettings_get_shadowDistance(void*, const MethodRecord* method);
    void QualitySettings_set_shadowDistance(void*, float value, const MethodRecord* method);
    void QualitySettings_set_vSyncCount(void*, int32_t value, const MethodRecord* method);
    // 1 linear, 0 gamma.
    int32_t QualitySettings_get_activeColorSpace(void*, const MethodRecord* method);

    void DefineQualitySettingsClass(ManagedImage* image);
}
