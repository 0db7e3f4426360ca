// The renderer lightmap binding: for each index pair and lightmaps mode the three keyword groups
// (one keyword of each on) and exactly the built-in texture slots that pair binds, with the
// fallback id 0 past the tables; and the two lightmap decode vectors in both colour spaces.
#include <initializer_list>
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
const char* const kBindingSlots[5] = {"vexel_Lightmap", "vexel_LightmapInd", "vexel_DynamicLightmap", "vexel_DynamicDirectionality",
                                      "vexel_DynamicNormal"};
constexpr int32_t kUntouchedSlot = -7;

class LightmapBindingTest : public LightingTest
{
protected:
    LightmapSettings& Settings(int32_t mode, size_t lightmaps)
    {
        LightmapSettings& settings = Own(static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        settings.SetDefaultValues();
        settings.m_LightmapsMode = mode;
        settings.m_Lightmaps.resize_initialized(lightmaps);
        return settings;
    }
    int32_t& Slot(const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(IsBuiltinTexParam(name, index)) << name;
        return m_Device.GetBuiltinParamValues().texEnvs[index].values[0];
    }
};

TEST_F(LightmapBindingTest, KeywordsAndSlotsOfEachIndexPair)
{
    struct Case
    {
        const char* what;
        int32_t mode;
        size_t lightmaps;
        uint32_t baked, realtime;
        const char* lightmap;
        const char* directional;
        const char* dynamic;
        // The expected ids of the five slots in kBindingSlots order; kUntouchedSlot: not bound.
        int32_t slots[5];
    };
    // With lightmaps their textures do not resolve: the black texture's id; the realtime table
    // holds one atlas (21, 22, 23).
    const int32_t black = int32_t(GetBlackTextureHandle());
    const int32_t u = kUntouchedSlot;
    const Case cases[] = {
        {"0xFFFE, 0xFFFF", 1, 2, 0xFFFE, 0xFFFF, "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF", {u, u, u, u, u}},
        {"0xFFFF, 0 combined", 1, 2, 0xFFFF, 0, "LIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_ON", {u, u, 21, 22, u}},
        {"3 of two lightmaps", 1, 2, 3, 0xFFFF, "LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_OFF", {0, 0, u, u, u}},
        {"realtime 0xFFFE", 0, 0, 0xFFFF, 0xFFFE, "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON", {u, u, 0, u, u}},
        {"both, separate", 2, 2, 1, 0, "LIGHTMAP_ON", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_ON", {black, black, 21, 22, 23}},
        {"baked, non-directional", 0, 1, 0, 0xFFFF, "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF", {black, black, u, u, u}},
        {"an unknown mode", 7, 1, 0, 0xFFFF, "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF", {black, black, u, u, u}},
    };
    const RealtimeLightmapTextureIDs atlas{21, 22, 23};
    for (const Case& c : cases)
    {
        LightmapSettings& settings = Settings(c.mode, c.lightmaps);
        settings.RebuildLightmapTextureIDs();
        settings.SetDynamicLightmapTextures(&atlas, 1);
        for (const char* slot : kBindingSlots)
            Slot(slot) = kUntouchedSlot;
        GlobalShaderState state;
        // Start from the opposite keywords, so each group must be switched.
        for (const char* keyword : {"LIGHTMAP_ON", "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_ON", "DYNAMICLIGHTMAP_OFF"})
            state.keywords.Enable(ShaderKeywordMap::Create(keyword));
        settings.SetupRendererLightmaps(c.baked | (c.realtime << 16), state);

        for (const char* expected : {c.lightmap, c.directional, c.dynamic})
            EXPECT_TRUE(state.keywords.IsEnabled(ShaderKeywordMap::Create(expected))) << c.what << ": " << expected;
        int on = 0;
        for (const char* keyword : {"LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF",
                                    "DYNAMICLIGHTMAP_ON"})
            on += state.keywords.IsEnabled(ShaderKeywordMap::Create(keyword)) ? 1 : 0;
        EXPECT_EQ(on, 3) << c.what << ": one keyword of each group";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Slot(kBindingSlots[i]), c.slots[i]) << c.what << ": " << kBindingSlots[i];
    }
    EXPECT_EQ(CountLogged("Dimensions must match"), 0u) << "lightmaps are 2D on 2D slots";
}

TEST_F(LightmapBindingTest, DecodeVectorsByLightmapAndColourSpace)
{
    const auto property = [](GlobalShaderState& state, const char* name) {
        const int32_t index = state.properties.FindVector(PropertyNameToID(name));
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? state.properties.GetVectorAtOffset(index) : Vector4f();
    };
    GlobalShaderState state;
    LightmapSettings& none = Settings(1, 0);
    none.SetLightmapDecodeProperties(state);
    ExpectVector(property(state, "vexel_Lightmap_HDR"), Vector4f(1.0f, 0.01f, 0.0f, 0.0f), "no lightmaps");
    ExpectVector(property(state, "vexel_DynamicLightmap_HDR"), Vector4f(5.0f, 1.0f / 2.2f, 0.0f, 0.0f), "gamma");

    // A first lightmap stored as format 2 in linear space decodes by its format and colour space.
    Texture2D& texture = NewTexture(2, 2);
    texture.SetLightmapFormat(2);
    texture.SetStoredColorSpaceNoApply(1);
    LightmapSettings& one = Settings(1, 1);
    one.m_Lightmaps[0].m_Lightmap = texture.GetInstanceID();
    one.SetLightmapDecodeProperties(state);
    ExpectVector(property(state, "vexel_Lightmap_HDR"), Vector4f(5.0f, 1.0f, 0.0f, 0.0f), "format 2 in gamma space: flag 0");
    {
        LinearColorSpaceScope linear;
        one.SetLightmapDecodeProperties(state);
        ExpectVector(property(state, "vexel_Lightmap_HDR"), Vector4f(34.493244f, 2.2f, 0.0f, 0.0f), "format 2, linear");
        ExpectVector(property(state, "vexel_DynamicLightmap_HDR"), Vector4f(5.0f, 1.0f, 0.0f, 0.0f), "linear");
    }
}
}
