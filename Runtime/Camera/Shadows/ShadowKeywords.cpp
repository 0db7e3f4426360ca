#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"

void SetNoShadowsKeywords(ShaderKeywordSet& keywords)
{
    for (int keyword = kShadowsOffKeyword; keyword <= kShadowsSingleCascadeKeyword; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(kShadowsOffKeyword);
}

void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed)
{
    keywords.Disable(kShadowsOffKeyword);
    keywords.Disable(kShadowsSoftKeyword);
    keywords.Disable(kShadowsNativeKeyword);
    if (shadowType == 2 && softAllowed)
        keywords.Enable(kShadowsSoftKeyword);

    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool stableFit = quality != nullptr && quality->GetCurrent().shadowProjection == 1;
    if (lightType == kLightDirectional && shadowType != 0 && stableFit)
        keywords.Enable(kShadowsSplitSpheresKeyword);
    else
        keywords.Disable(kShadowsSplitSpheresKeyword);

    for (int keyword : {kShadowsDepthKeyword, kShadowsScreenKeyword, kShadowsCubeKeyword})
        keywords.Disable(keyword);
    const bool native = GetGraphicsCaps().hasNativeShadowMaps;
    if (screenSpace)
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        const bool useScreenSpaceShadows = settings != nullptr && settings->GetUseScreenSpaceShadows();
        keywords.Enable(kShadowsScreenKeyword);
        if (native && !useScreenSpaceShadows)
            keywords.Enable(kShadowsNativeKeyword);
    }
    else if (lightType == kLightPoint)
        keywords.Enable(kShadowsCubeKeyword);
    else
    {
        keywords.Enable(kShadowsDepthKeyword);
        if (native)
            keywords.Enable(kShadowsNativeKeyword);
    }
}
