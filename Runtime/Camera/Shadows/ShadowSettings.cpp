#include "Runtime/Camera/Shadows/ShadowSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

bool AreShadowsSupported()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasShadows && caps.hasRenderTextures && caps.hasNativeDepthTexture && caps.maxRenderTextureSize != 0;
}

bool GetShadowsEnabled(bool requireDistance)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || !AreShadowsSupported() || quality->GetCurrent().shadows == 0)
        return false;
    return !requireDistance || quality->GetShadowDistance() > 0.0f;
}

bool GetSoftShadowsEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || GetGraphicsCaps().disableSoftShadows)
        return false;
    return quality->GetCurrent().shadows >= 2 && quality->GetShadowDistance() > 0.0f;
}
