#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"

namespace
{
typedef void (*FillFunction)(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height);

enum BuiltinTextureIndex
{
    kNormalMap, kWhite, kBlack, kRandomRotation, kRed, kGrey, kGreyscaleRamp, kHalo, kAttenuation, kBlackCube,
    kDefault2D, kDefault3D, kDefaultCube, kDitherMask2D, kDitherMask3D, kNHxRoughness, kBuiltinTextureCount
};

const int32_t kHideFlags = 61;
const int32_t kDimensionCount = 6;
const float kFadeStart = 0.64000005f;

// Process-wide state, main thread only.
bool s_Created = false;
InstanceID s_Textures[kBuiltinTextureCount] = {};
int32_t s_DefaultIDs[kDimensionCount] = {};
TexturePropertyBinding s_DefaultBindings[kDimensionCount];
uint32_t s_RandomX = 0, s_RandomY = 1, s_RandomZ = 0x6C078966u, s_RandomW = 0x714ACB3Fu;

template<class T>
T* Resolve(BuiltinTextureIndex index)
{
    return s_Textures[index] != 0 ? static_cast<T*>(IDToPointer(s_Textures[index])) : nullptr;
}

uint8_t ToByte(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

// One 8- or 16-bit lookup value (Alpha8 or R16).
void StoreLookup(uint8_t* pixel, float v, bool sixteenBit)
{
    if (sixteenBit)
    {
        const uint16_t value = uint16_t(v * 65535.0f + 0.5f);
        std::memcpy(pixel, &value, 2);
    }
    else
        pixel[0] = uint8_t(v * 255.0f + 0.5f);
}

bool s_LookupsSixteenBit = false;

void FillRGBA(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}
void FillNormalMap(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 127, 127, 255, 127); }
void FillWhite(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 255, 255, 255, 255); }
void FillBlack(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 0, 0, 0, 0); }
void FillRed(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 255, 0, 0, 0); }
void FillGrey(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 127, 127, 127, 127); }
void FillMidGrey(uint8_t* p, int32_t, int32_t, int32_t, int32_t) { FillRGBA(p, 128, 128, 128, 128); }
void FillRamp(uint8_t* p, int32_t x, int32_t, int32_t, int32_t) { FillRGBA(p, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x)); }

void FillRandomRotation(uint8_t* p, int32_t, int32_t, int32_t, int32_t)
{
    const uint32_t t = s_RandomX ^ (s_RandomX << 11);
    s_RandomX = s_RandomY;
    s_RandomY = s_RandomZ;
    s_RandomZ = s_RandomW;
    s_RandomW = s_RandomW ^ (s_RandomW >> 19) ^ t ^ (t >> 8);
    const float angle = float(s_RandomW & 0x7FFFFFu) * 1.1920930e-7f * 6.2831855f;
    const float c = std::cos(angle), s = std::sin(angle);
    FillRGBA(p, ToByte(c / 2 + 0.5f), ToByte(0.5f - s / 2), ToByte(s / 2 + 0.5f), ToByte(c / 2 + 0.5f));
}

void FillHalo(uint8_t* p, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t hx = width / 2, hy = height / 2;
    const float u = (float(x - hx) + 0.5f) / float(hx), v = (float(y - hy) + 0.5f) / float(hy);
    const float d = u * u + v * v;
    p[0] = d <= 1.0f ? uint8_t((1.0f - d) * 255.0f + 0.5f) : 0;
}

void FillAttenuation(uint8_t* p, int32_t x, int32_t, int32_t width, int32_t)
{
    StoreLookup(p, LightFalloff(float(x) / float(width)), s_LookupsSixteenBit);
}

void FillSpecular(uint8_t* p, int32_t x, int32_t y, int32_t width, int32_t height)
{
    StoreLookup(p, BuiltinSpecularLookup(x, y, width, height), s_LookupsSixteenBit);
}

// The 2D mask: pattern k in rows 4k to 4k + 3; the volume mask: pattern k as slice k.
void FillDither2D(uint8_t* p, int32_t x, int32_t y, int32_t, int32_t) { p[0] = BuiltinDitherPixel(y / 4, (y % 4) * 4 + x) ? 255 : 0; }

Texture2D* CreateBuiltinTexture2D(BuiltinTextureIndex index, const char* name, int32_t width, int32_t height, int32_t format,
                                  FillFunction fill, int32_t colorSpace, bool mipMaps)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideFlags);
    texture->SetDefaultValues();
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipMapsWanted : 0, 1))
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    ImageReference image;
    if (texture->GetWriteImageReference(&image, 0, 0))
    {
        const int32_t bytes = GetBytesFromTextureFormat(format);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                fill(image.GetRowPtr(y) + x * bytes, x, y, width, height);
    }
    if (mipMaps)
        texture->ApplyWithMipLevels();
    else
        texture->ApplyWithoutMipLevels();
    s_Textures[index] = texture->GetInstanceID();
    return texture;
}

Cubemap* CreateBuiltinCubemap(BuiltinTextureIndex index, const char* name, int32_t size, int32_t format, FillFunction fill,
                              int32_t colorSpace)
{
    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(kClassID_Cubemap, 0, kMemBaseObject, kRegisterLocking));
    if (cube == nullptr)
        return nullptr;
    cube->SetHideFlags(kHideFlags);
    cube->SetDefaultValues();
    if (!cube->InitTexture(size, size, format, 0, Cubemap::kFaceCount))
    {
        Object::DeleteObject(cube);
        return nullptr;
    }
    cube->SetStoredColorSpaceNoApply(colorSpace);
    cube->SetName(name);
    const int32_t bytes = GetBytesFromTextureFormat(format);
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
    {
        ImageReference image;
        if (!cube->GetWriteImageReference(&image, face, 0))
            continue;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                fill(image.GetRowPtr(y) + x * bytes, x, y, size, size);
    }
    cube->ApplyWithoutMipLevels();
    cube->GetSettings().m_WrapMode = 1;
    cube->ApplySamplerState();
    s_Textures[index] = cube->GetInstanceID();
    return cube;
}

Texture3D* CreateBuiltinTexture3D(BuiltinTextureIndex index, const char* name, int32_t width, int32_t height, int32_t depth,
                                  int32_t format, FillFunction fill, int32_t colorSpace)
{
    Texture3D* texture = static_cast<Texture3D*>(Object::Produce(kClassID_Texture3D, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideFlags);
    texture->SetDefaultValues();
    if (!texture->InitTexture(width, height, depth, format, false))
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    const int32_t bytes = GetBytesFromTextureFormat(format);
    uint8_t* data = texture->GetVoxelData();
    for (int32_t slice = 0; slice < depth; ++slice)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                fill(data + ((int64_t(slice) * height + y) * width + x) * bytes, x, y + slice * height, width, height);
    s_Textures[index] = texture->GetInstanceID();
    return texture;
}

TextureHandle HandleOf(BuiltinTextureIndex index)
{
    Texture* texture = Resolve<Texture>(index);
    return texture != nullptr ? texture->GetTextureHandle() : 0;
}

void FillDeviceTable(GfxDevice& device)
{
    static const BuiltinTextureIndex kTable[] = {kWhite, kBlack, kRed, kGrey, kGrey, kGreyscaleRamp, kGreyscaleRamp, kNormalMap,
                                                 kBlackCube, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kDitherMask3D,
                                                 kDitherMask2D, kRandomRotation, kNHxRoughness, kBlackCube};
    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    for (int32_t i = 0; i < int32_t(sizeof(kTable) / sizeof(kTable[0])); ++i)
    {
        Texture* texture = Resolve<Texture>(kTable[i]);
        BuiltinTexEnv& slot = params.texEnvs[i];
        slot.values[0] = texture != nullptr ? texture->GetTextureHandle() : 0;
        slot.values[1] = texture != nullptr ? texture->GetDimension() : 0;
        slot.values[2] = int32_t(kBuiltinTexEnvIdBit | uint32_t(i));
        slot.values[3] = 0;
    }
}
}

float LightFalloff(float t)
{
    float a = 1.0f / (25.0f * t + 1.0f);
    if (t >= kFadeStart)
        a *= (t - kFadeStart) / -0.35999995f + 1.0f;
    if (t > 1.0f)
        a = 0.0f;
    return a;
}

float BuiltinSpecularLookup(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const float b = std::pow(float(x) / float(width - 1), 0.25f);
    const float r = float(y) / (float(height) - 0.5f);
    const float p = std::log2((1.0f - r) * 0.968f + 0.03f);
    const float n = (10.0f / p) * (10.0f / p) * 0.25f;
    float v = (n + 2.0f) / 6.2831855f * std::pow(b, n) / 445.72195f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (v > 0.0f && v <= 0.0031308f)
        v *= 12.92f;
    else if (v > 0.0031308f && v < 1.0f)
        v = 1.055f * std::pow(v, 0.41666669f) - 0.055f;
    if (x == width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

bool BuiltinDitherPixel(int32_t pattern, int32_t pixel)
{
    static const int32_t kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    const int32_t t = kThresholds[pixel & 15];
    return pattern < 8 ? t < pattern : t >= 15 - pattern;
}

void CreateBuiltinTextures()
{
    GfxDevice* device = GetGfxDevice();
    // Once per process; again only when an engine clean-up has destroyed them.
    if ((s_Created && Resolve<Texture>(kWhite) != nullptr) || device == nullptr)
        return;
    s_Created = true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool volumes = caps.has3DTextures;
    s_LookupsSixteenBit = caps.supportsTextureFormat[kTexFormatR16];
    const int32_t lookupFormat = s_LookupsSixteenBit ? kTexFormatR16 : kTexFormatAlpha8;

    CreateBuiltinTexture2D(kNormalMap, "VexelNormalMap", 4, 4, kTexFormatRGBA32, &FillNormalMap, 0, false);
    CreateBuiltinTexture2D(kWhite, "VexelWhite", 4, 4, kTexFormatRGBA32, &FillWhite, 1, false);
    CreateBuiltinTexture2D(kBlack, "VexelBlack", 4, 4, kTexFormatRGBA32, &FillBlack, 1, false);
    CreateBuiltinTexture2D(kRandomRotation, "VexelRandomRotation", 16, 16, kTexFormatRGBA32, &FillRandomRotation, 0, false);
    CreateBuiltinTexture2D(kRed, "VexelRed", 4, 4, kTexFormatRGBA32, &FillRed, 1, true);
    CreateBuiltinTexture2D(kGrey, "VexelGrey", 4, 4, kTexFormatRGBA32, &FillGrey, 1, false);
    for (BuiltinTextureIndex clamped : {kGreyscaleRamp, kHalo, kAttenuation})
    {
        Texture2D* texture = nullptr;
        if (clamped == kGreyscaleRamp)
            texture = CreateBuiltinTexture2D(kGreyscaleRamp, "VexelGrayscaleRamp", 256, 2, kTexFormatRGBA32, &FillRamp, 0, false);
        else if (clamped == kHalo)
            texture = CreateBuiltinTexture2D(kHalo, "VexelHalo", 64, 64, kTexFormatAlpha8, &FillHalo, 0, false);
        else
            texture = CreateBuiltinTexture2D(kAttenuation, "VexelAttenuation", 1024, 1, lookupFormat, &FillAttenuation, 0, false);
        if (texture != nullptr)
            texture->SetWrapMode(1);
    }
    CreateBuiltinCubemap(kBlackCube, "VexelBlackCube", 1, kTexFormatRGBA32, &FillBlack, 1);
    CreateBuiltinTexture2D(kDefault2D, "VexelDefault2D", 16, 16, kTexFormatRGBA32, &FillMidGrey, 1, false);
    if (volumes)
        if (Texture3D* volume = CreateBuiltinTexture3D(kDefault3D, "VexelDefault3D", 1, 1, 1, kTexFormatRGBA32, &FillMidGrey, 1))
            volume->Apply(false);
    CreateBuiltinCubemap(kDefaultCube, "VexelDefaultCube", 1, kTexFormatRGBA32, &FillMidGrey, 1);

    s_DefaultIDs[2] = HandleOf(kDefault2D);
    s_DefaultIDs[3] = HandleOf(kDefault3D);
    s_DefaultIDs[4] = HandleOf(kDefaultCube);
    const int32_t defaultName = FastPropertyName("default TexEnvs").index;
    for (int32_t dimension = 0; dimension < kDimensionCount; ++dimension)
        s_DefaultBindings[dimension].SetTexture(s_DefaultIDs[dimension], dimension, defaultName);

    // The dither masks: point filtering, no anisotropy.
    if (Texture2D* mask = CreateBuiltinTexture2D(kDitherMask2D, "VexelDitherMask2D", 4, 64, kTexFormatAlpha8, &FillDither2D, 0, false))
    {
        mask->GetSettings().m_FilterMode = 0;
        mask->GetSettings().m_Aniso = 0;
        mask->ApplySamplerState();
    }
    if (volumes)
        if (Texture3D* mask = CreateBuiltinTexture3D(kDitherMask3D, "VexelDitherMask3D", 4, 4, 16, kTexFormatAlpha8, &FillDither2D, 0))
        {
            mask->GetSettings().m_FilterMode = 0;
            mask->GetSettings().m_Aniso = 0;
            mask->Apply(false);
        }
    if (Texture2D* specular = CreateBuiltinTexture2D(kNHxRoughness, "VexelNHxRoughness", 256, 64, lookupFormat, &FillSpecular, 0, false))
        specular->SetWrapMode(1);

    s_DefaultIDs[5] = s_DefaultIDs[2];
    s_DefaultBindings[5].SetTexture(s_DefaultIDs[5], 5, defaultName);
    FillDeviceTable(*device);
}

void DestroyBuiltinTexturesForTests()
{
    for (InstanceID& id : s_Textures)
    {
        if (Object* texture = id != 0 ? IDToPointer(id) : nullptr)
            Object::DeleteObject(texture);
        id = 0;
    }
    for (int32_t dimension = 0; dimension < kDimensionCount; ++dimension)
    {
        s_DefaultIDs[dimension] = 0;
        s_DefaultBindings[dimension] = TexturePropertyBinding();
    }
    s_RandomX = 0;
    s_RandomY = 1;
    s_RandomZ = 0x6C078966u;
    s_RandomW = 0x714ACB3Fu;
    s_Created = false;
}

Texture2D* GetWhiteTexture() { return Resolve<Texture2D>(kWhite); }
Texture2D* GetBlackTexture() { return Resolve<Texture2D>(kBlack); }
Texture2D* GetAttenuationTexture() { return Resolve<Texture2D>(kAttenuation); }
Texture2D* GetHaloTexture() { return Resolve<Texture2D>(kHalo); }
Cubemap* GetBlackCubeTexture() { return Resolve<Cubemap>(kBlackCube); }
TextureHandle GetBlackTextureHandle() { return HandleOf(kBlack); }
TextureHandle GetBlackCubeTextureHandle() { return HandleOf(kBlackCube); }

int32_t GetDefaultTextureID(int32_t dimension) { return dimension >= 0 && dimension < kDimensionCount ? s_DefaultIDs[dimension] : 0; }

const TexturePropertyBinding& GetDefaultTextureBinding(int32_t dimension)
{
    static const TexturePropertyBinding kNone;
    return dimension >= 0 && dimension < kDimensionCount ? s_DefaultBindings[dimension] : kNone;
}
