#include "Tools/ContentBuilder/SceneSettingsContent.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"

RenderSettings* MakeSceneRenderSettings()
{
    RenderSettings* settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (settings != nullptr)
        settings->SetDefaultValues();
    return settings;
}

LightmapSettings* MakeSceneLightmapSettings()
{
    LightmapSettings* settings = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (settings != nullptr)
        settings->SetDefaultValues();
    return settings;
}
