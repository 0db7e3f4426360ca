// The renderer lightmap binding of LightmapSettings: a renderer's lightmap keywords and textures,
// and the two lightmap decode vectors of a render-loop run.
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// Main thread only; filled at class start-up.
struct LightmapNames
{
    int32_t lightmapOff = -1, lightmapOn = -1;
    int32_t dirOff = -1, dirCombined = -1, dirSeparate = -1;
    int32_t dynamicOff = -1, dynamicOn = -1;
    int32_t lightmapHDR = -1, dynamicLightmapHDR = -1;
};
LightmapNames s_Names;

const LightmapNames& Names()
{
    if (s_Names.lightmapOn < 0)
        InitializeLightmapBinding();
    return s_Names;
}

// Exactly one keyword of a group on.
void SelectKeyword(ShaderKeywordSet& keywords, int32_t on, std::initializer_list<int32_t> group)
{
    for (int32_t keyword : group)
        if (keyword != on)
            keywords.Disable(keyword);
    keywords.Enable(on);
}

// A built-in 2D lightmap slot of the device, assigned by the texture slots' one rule.
void BindLightmapSlot(GfxDevice& device, const char* name, int32_t textureId)
{
    int32_t index = -1;
    if (!IsBuiltinTexParam(name, index))
        return;
    BuiltinTexEnv& slot = device.GetBuiltinParamValues().texEnvs[index];
    SheetTextureRecord record;
    record.declaredDimension = kTexDim2D;
    record.SetTexture(textureId, kTexDim2D, int32_t(kBuiltinTexEnvIdBit | uint32_t(index)));
    slot.values[0] = record.textureId;
    slot.values[1] = record.dimension;
}
}

void InitializeLightmapBinding()
{
    s_Names.lightmapOff = ShaderKeywordMap::Create("LIGHTMAP_OFF");
    s_Names.lightmapOn = ShaderKeywordMap::Create("LIGHTMAP_ON");
    s_Names.dirOff = ShaderKeywordMap::Create("DIRLIGHTMAP_OFF");
    s_Names.dirCombined = ShaderKeywordMap::Create("DIRLIGHTMAP_COMBINED");
    s_Names.dirSeparate = ShaderKeywordMap::Create("DIRLIGHTMAP_SEPARATE");
    s_Names.dynamicOff = ShaderKeywordMap::Create("DYNAMICLIGHTMAP_OFF");
    s_Names.dynamicOn = ShaderKeywordMap::Create("DYNAMICLIGHTMAP_ON");
    s_Names.lightmapHDR = PropertyNameToID("vexel_Lightmap_HDR");
    s_Names.dynamicLightmapHDR = PropertyNameToID("vexel_DynamicLightmap_HDR");
}

void LightmapSettings::SetupRendererLightmaps(uint32_t lightmapIndices, GlobalShaderState& state) const
{
    const LightmapNames& names = Names();
    const uint32_t baked = lightmapIndices & 0xFFFFu;
    const uint32_t realtime = lightmapIndices >> 16;
    ShaderKeywordSet& keywords = state.keywords;

    int32_t directional = names.dirOff;
    if (!(baked > kLastLightmapIndex && realtime == kNoRealtimeLightmap))
        directional = m_LightmapsMode == kSeparateDirectional  ? names.dirSeparate
                      : m_LightmapsMode == kCombinedDirectional ? names.dirCombined
                                                                : names.dirOff;
    SelectKeyword(keywords, directional, {names.dirOff, names.dirCombined, names.dirSeparate});

    GfxDevice* device = GetGfxDevice();
    if (baked > kLastLightmapIndex)
        SelectKeyword(keywords, names.lightmapOff, {names.lightmapOff, names.lightmapOn});
    else
    {
        SelectKeyword(keywords, names.lightmapOn, {names.lightmapOff, names.lightmapOn});
        const BakedLightmapTextureIDs& ids = GetBakedTextureIDs(baked);
        if (device != nullptr)
        {
            BindLightmapSlot(*device, "vexel_Lightmap", ids.color);
            BindLightmapSlot(*device, "vexel_LightmapInd", ids.directional);
        }
    }

    if (realtime == kNoRealtimeLightmap)
        SelectKeyword(keywords, names.dynamicOff, {names.dynamicOff, names.dynamicOn});
    else
    {
        SelectKeyword(keywords, names.dynamicOn, {names.dynamicOff, names.dynamicOn});
        const RealtimeLightmapTextureIDs& ids = GetRealtimeTextureIDs(realtime);
        if (device != nullptr)
        {
            BindLightmapSlot(*device, "vexel_DynamicLightmap", ids.lightmap);
            if (m_LightmapsMode != kNonDirectional)
                BindLightmapSlot(*device, "vexel_DynamicDirectionality", ids.directionality);
            if (m_LightmapsMode == kSeparateDirectional)
                BindLightmapSlot(*device, "vexel_DynamicNormal", ids.normal);
        }
    }
}

void LightmapSettings::SetLightmapDecodeProperties(GlobalShaderState& state) const
{
    const LightmapNames& names = Names();
    const bool linear = GetActiveColorSpace() == 1;
    Vector4f baked = GetDefaultTextureDecodeValues(0, false);
    if (!m_Lightmaps.empty())
        if (const Texture2D* texture = PPtr<Texture2D>(m_Lightmaps[0].m_Lightmap).Get())
            baked = GetDefaultTextureDecodeValues(texture->GetLightmapFormat(), linear && texture->GetStoredColorSpace() != 0);
    state.properties.SetVector(names.lightmapHDR, baked);
    state.properties.SetVector(names.dynamicLightmapHDR, Vector4f(5.0f, linear ? 1.0f : 1.0f / 2.2f, 0.0f, 0.0f));
}
