// The built-in textures under two capability records (with and without volume textures and the
// 16-bit lookup format): what exists, their contents, the default texture per dimension and the
// device's table of built-in texture properties.
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
class BuiltinTexturesTest : public TextureTest
{
protected:
    void TearDown() override
    {
        DestroyBuiltinTexturesForTests();
        TextureTest::TearDown();
    }
    static Texture* Named(const char* name)
    {
        dynamic_array<Object*> textures(kMemTempAlloc);
        Object::FindAllDerivedObjects(kClassID_Texture, textures, true);
        for (Object* object : textures)
            if (std::strcmp(static_cast<NamedObject*>(object)->GetName(), name) == 0 && object->GetHideFlags() == 61)
                return static_cast<Texture*>(object);
        return nullptr;
    }
    static const uint8_t* Level0(Texture* texture)
    {
        return static_cast<Texture2D*>(texture)->GetTextureData()->GetData().data();
    }
};

TEST_F(BuiltinTexturesTest, WithoutVolumeTexturesOrSixteenBitLookups)
{
    GetGraphicsCaps().has3DTextures = false;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] = false;
    CreateBuiltinTextures();
    EXPECT_EQ(Named("VexelDefault3D"), nullptr);
    EXPECT_EQ(Named("VexelDitherMask3D"), nullptr);
    EXPECT_EQ(GetDefaultTextureID(3), 0);
    const BuiltinShaderParams& params = m_Device.GetBuiltinParamValues();
    EXPECT_EQ(params.texEnvs[15].values[0], 0);  // "_DitherMaskLOD"
    EXPECT_NE(params.texEnvs[16].values[0], 0);  // "_DitherMaskLOD2D"

    // The attenuation lookup in 8 bits: 255 at x = 0, faded to 0 at x = 1023.
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetStoredFormat(), kTexFormatAlpha8);
    EXPECT_EQ(Level0(attenuation)[0], 255);
    EXPECT_EQ(Level0(attenuation)[1023], 0);
    EXPECT_EQ(attenuation->GetSettings().m_WrapMode, 1);
    ASSERT_NE(Named("VexelNHxRoughness"), nullptr);
    EXPECT_EQ(static_cast<Texture2D*>(Named("VexelNHxRoughness"))->GetStoredFormat(), kTexFormatAlpha8);
    // A second call does nothing.
    const TextureHandle white = GetWhiteTexture()->GetTextureHandle();
    CreateBuiltinTextures();
    EXPECT_EQ(GetWhiteTexture()->GetTextureHandle(), white);
}

TEST_F(BuiltinTexturesTest, ContentsDefaultsAndTheDeviceTable)
{
    GetGraphicsCaps().has3DTextures = true;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] = true;
    CreateBuiltinTextures();
    ASSERT_NE(Named("VexelDefault3D"), nullptr);
    ASSERT_NE(Named("VexelDitherMask3D"), nullptr);

    // "VexelRed" has alpha 0 and mip levels; the other colours have none.
    Texture* red = Named("VexelRed");
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->HasMipLevels());
    EXPECT_EQ(std::memcmp(Level0(red), "\xFF\x00\x00\x00", 4), 0);
    for (const char* name : {"VexelWhite", "VexelBlack", "VexelGrey", "VexelNormalMap", "VexelDefault2D"})
        EXPECT_FALSE(Named(name)->HasMipLevels()) << name;
    EXPECT_EQ(std::memcmp(Level0(Named("VexelNormalMap")), "\x7F\x7F\xFF\x7F", 4), 0);

    // The first rotation pixel: w = 0x714ACB3F ^ (0x714ACB3F >> 19), as t is 0.
    const uint32_t w = 0x714ACB3Fu ^ (0x714ACB3Fu >> 19);
    const float angle = float(w & 0x7FFFFFu) * 1.1920930e-7f * 6.2831855f;
    const uint8_t* rotation = Level0(Named("VexelRandomRotation"));
    EXPECT_EQ(rotation[0], uint8_t((std::cos(angle) / 2 + 0.5f) * 255 + 0.5f));
    EXPECT_EQ(rotation[1], uint8_t((0.5f - std::sin(angle) / 2) * 255 + 0.5f));
    EXPECT_EQ(rotation[2], uint8_t((std::sin(angle) / 2 + 0.5f) * 255 + 0.5f));

    // The 16-bit attenuation starts at 65535; the halo is brightest at its centre.
    Texture2D* attenuation = GetAttenuationTexture();
    EXPECT_EQ(attenuation->GetStoredFormat(), kTexFormatR16);
    uint16_t first = 0;
    std::memcpy(&first, Level0(attenuation), 2);
    EXPECT_EQ(first, 65535);
    const uint8_t* halo = Level0(GetHaloTexture());
    EXPECT_EQ(halo[0], 0);
    EXPECT_GT(halo[32 * 64 + 32], 250);

    // Dither patterns k and 15 - k are complements; pattern k has k on-pixels below 8.
    for (int32_t k = 0; k < 16; ++k)
    {
        int32_t on = 0;
        for (int32_t j = 0; j < 16; ++j)
        {
            on += BuiltinDitherPixel(k, j) ? 1 : 0;
            EXPECT_NE(BuiltinDitherPixel(k, j), BuiltinDitherPixel(15 - k, j)) << k << " " << j;
        }
        EXPECT_EQ(on, k < 8 ? k : k + 1) << k;
    }
    EXPECT_EQ(Named("VexelDitherMask2D")->GetSettings().m_FilterMode, 0);
    const uint8_t* mask3D = static_cast<Texture3D*>(Named("VexelDitherMask3D"))->GetVoxelData();
    const uint8_t* mask2D = Level0(Named("VexelDitherMask2D"));
    EXPECT_EQ(std::memcmp(mask3D, mask2D, 256), 0);

    // Dimension 5 gives the default 2D texture, by id and by binding.
    const TextureHandle default2D = Named("VexelDefault2D")->GetTextureHandle();
    EXPECT_EQ(GetDefaultTextureID(2), default2D);
    EXPECT_EQ(GetDefaultTextureID(5), default2D);
    EXPECT_EQ(GetDefaultTextureBinding(5).textureId, default2D);
    EXPECT_EQ(GetDefaultTextureBinding(4).textureId, Named("VexelDefaultCube")->GetTextureHandle());
    EXPECT_EQ(GetDefaultTextureID(3), Named("VexelDefault3D")->GetTextureHandle());
    EXPECT_EQ(GetDefaultTextureID(0), 0);
    EXPECT_EQ(GetDefaultTextureID(9), 0);

    // The device table: by built-in name, the texture and its dimension.
    const struct
    {
        const char* property;
        const char* texture;
        int32_t dimension;
    } table[] = {{"white", "VexelWhite", 2},         {"bump", "VexelNormalMap", 2},   {"blackCube", "VexelBlackCube", 4},
                 {"vexel_Lightmap", "VexelBlack", 2}, {"_DitherMaskLOD", "VexelDitherMask3D", 3},
                 {"vexel_NHxRoughness", "VexelNHxRoughness", 2}, {"vexel_SpecCube0", "VexelBlackCube", 4}};
    const BuiltinShaderParams& params = m_Device.GetBuiltinParamValues();
    for (const auto& row : table)
    {
        int32_t index = -1;
        for (int32_t i = 0; i < kBuiltinTexEnvCount; ++i)
            if (std::strcmp(kBuiltinTexEnvNames[i], row.property) == 0)
                index = i;
        ASSERT_GE(index, 0) << row.property;
        EXPECT_EQ(params.texEnvs[index].values[0], Named(row.texture)->GetTextureHandle()) << row.property;
        EXPECT_EQ(params.texEnvs[index].values[1], row.dimension) << row.property;
    }
    EXPECT_EQ(GetBlackCubeTextureHandle(), GetBlackCubeTexture()->GetTextureHandle());
    EXPECT_EQ(GetBlackCubeTexture()->GetSettings().m_WrapMode, 1);
}

TEST(BuiltinTextureLookups, AttenuationAndSpecularCurves)
{
    EXPECT_FLOAT_EQ(LightFalloff(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightFalloff(0.5f), 1.0f / 13.5f);
    EXPECT_LT(LightFalloff(0.999f), 0.0002f);
    EXPECT_EQ(LightFalloff(1.5f), 0.0f);
    // The fade to zero starts at 0.64, where the curve is 1 / 17, and ends at 1.
    EXPECT_FLOAT_EQ(LightFalloff(0.64f), 1.0f / 17.0f);
    EXPECT_LT(LightFalloff(0.7f), 1.0f / (1.0f + 25.0f * 0.7f));
    EXPECT_EQ(LightFalloff(1.0f), 0.0f);
    // The specular lookup: nothing at x = 0; in the last column of row 10, r = 10 / 63.5 gives
    // n = 426.8 and a linear 0.1531, 0.4277 on the sRGB curve; faded to 0 in row 0.
    EXPECT_EQ(BuiltinSpecularLookup(0, 10, 256, 64), 0.0f);
    EXPECT_NEAR(BuiltinSpecularLookup(255, 10, 256, 64), 0.4277f, 0.001f);
    EXPECT_EQ(BuiltinSpecularLookup(255, 0, 256, 64), 0.0f);
    EXPECT_LE(BuiltinSpecularLookup(200, 40, 256, 64), 1.0f);
}
}
