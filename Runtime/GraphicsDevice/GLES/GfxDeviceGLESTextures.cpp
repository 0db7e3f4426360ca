// The texture slots of GfxDeviceGLES: per-handle records, binding to units through the device
// state, sampling parameters, uploads, deletion, native textures and labels.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLESTextures.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

void SetTextureParametersGLES(GLESApi& api, int32_t dimension, int32_t filter, int32_t wrap, int32_t anisotropy,
                              bool hasMipMaps)
{
    const uint32_t target = api.GetTextureTarget(dimension);
    if (target == kGLESUnsupported || target == kGLESOutOfTable)
        return;
    static const GLint kMinFilters[3][2] = {{GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
                                            {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
                                            {GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR}};
    static const GLint kWraps[4] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_MIRRORED_REPEAT};
    api.gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, kMinFilters[filter][hasMipMaps ? 1 : 0]);
    api.gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == 0 ? GL_NEAREST : GL_LINEAR);
    api.gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, kWraps[wrap]);
    api.gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, kWraps[wrap]);
    if (dimension != 2 && (IsGLES3Level(api.GetLevel()) || IsGLCoreLevel(api.GetLevel())))
        api.gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, kWraps[wrap]);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter && api.gl.glTexParameterf != nullptr)
    {
        const int32_t level = anisotropy < 1 ? 1 : (anisotropy > caps.maxAnisotropy ? caps.maxAnisotropy : anisotropy);
        api.gl.glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(level));
    }
}

// Records ----------------------------------------------------------------------------------------

GLESTextureRecord* GfxDeviceGLES::GetTextureRecord(TextureHandle texture) const
{
    auto found = m_TextureRecords.find(texture);
    return found != m_TextureRecords.end() ? found->second : nullptr;
}

GLESTextureRecord* GfxDeviceGLES::GetOrCreateTextureRecord(TextureHandle texture)
{
    if (texture == 0)
        return nullptr;
    if (GLESTextureRecord* record = GetTextureRecord(texture))
        return record;
    GLESTextureRecord* record = VEXEL_NEW(GLESTextureRecord, kMemGfxDevice);
    m_TextureRecords.emplace(texture, record);
    if (TextureIdMap* map = GetTextureIdMap())
        map->Set(texture, intptr_t(record));
    return record;
}

uint32_t GfxDeviceGLES::EnsureGLTexture(GLESTextureRecord& record, int32_t kind)
{
    if (record.texture == 0)
    {
        record.texture = m_Api.GenTexture();
        record.kind = uint32_t(kind);
    }
    return record.texture;
}

uint32_t GfxDeviceGLES::GetGLTexture(TextureHandle texture) const
{
    const GLESTextureRecord* record = GetTextureRecord(texture);
    return record != nullptr ? record->texture : 0;
}

void GfxDeviceGLES::ForgetTextureOnUnits(uint32_t name)
{
    int32_t units = GetGraphicsCaps().maxTextureUnits;
    if (units > kGLESTextureUnitCount || units <= 0)
        units = kGLESTextureUnitCount;
    for (int32_t u = 0; u < units; ++u)
        if (m_State.units[u].texture == name)
            m_State.units[u].texture = kGLESNoObject;
}

// Binding and parameters ---------------------------------------------------------------------------

void GfxDeviceGLES::SetTextures(ShaderStage, int32_t count, const TextureBinding* textures)
{
    if (count < 0 || (count > 0 && textures == nullptr))
    {
        ErrorString(FormatString("OpenGL ES: SetTextures refused (%d bindings)", count).c_str());
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const TextureBinding& binding = textures[i];
        const GLESTextureRecord* record = GetTextureRecord(binding.texture);
        if (record != nullptr && record->writeEpoch > m_State.barrierEpochs[kGLESBarrierTextureFetch])
            m_State.pendingBarriers |= GLESBarrierBit(kGLESBarrierTextureFetch);
        SetTextureForDevice(m_State, record != nullptr ? record->texture : 0, record != nullptr ? int32_t(record->kind) : 2,
                            binding.unit, kGLESSamplerStateNone);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                     int32_t anisotropy, bool hasMipMaps, int32_t, float, int32_t)
{
    if (dimension < 2 || dimension > 4)
        return;
    if (filterMode < 0 || filterMode > 2 || wrapMode < 0 || wrapMode > 3 || texture == 0)
    {
        ErrorString(FormatString("OpenGL ES: texture parameters refused (texture %d, filter %d, wrap %d)", texture,
                                 filterMode, wrapMode).c_str());
        return;
    }
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    const uint32_t name = EnsureGLTexture(*record, dimension);
    if (!SetTextureForDevice(m_State, name, int32_t(record->kind), 0, kGLESSamplerStateNone))
        return;
    // Trilinear filtering needs mipmaps to blend between.
    SetTextureParametersGLES(m_Api, int32_t(record->kind), filterMode == 2 && !hasMipMaps ? 1 : filterMode, wrapMode,
                             anisotropy, hasMipMaps);
}

// Uploads ------------------------------------------------------------------------------------------

uint32_t GfxDeviceGLES::PrepareUploadTexture(TextureHandle texture, int32_t kind, int32_t width, int32_t height,
                                             int32_t maxSize, const char* what)
{
    const GLESTextureRecord* existing = GetTextureRecord(texture);
    // A GL texture keeps the target it was first bound with: storage of another shape is refused
    // before anything changes, so the texture's contents stay as they were.
    if (texture == 0 || width <= 0 || height <= 0 || width > maxSize || height > maxSize ||
        (existing != nullptr && existing->texture != 0 && existing->kind != uint32_t(kind)))
    {
        ErrorString(FormatString("OpenGL ES: %s upload refused (texture %d, %d x %d)", what, texture, width, height).c_str());
        return 0;
    }
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    const uint32_t name = EnsureGLTexture(*record, kind);
    if (record->writeEpoch > m_State.barrierEpochs[kGLESBarrierTextureUpdate])
        m_State.pendingBarriers |= GLESBarrierBit(kGLESBarrierTextureUpdate);
    // Bound on unit 0 through the device state, so its unit record stays true to GL.
    if (!SetTextureForDevice(m_State, name, kind, 0, kGLESSamplerStateNone))
        return 0;
    return name;
}

bool GfxDeviceGLES::UploadTexture2D(TextureHandle texture, int32_t, const void* data, int32_t dataSize,
                                    int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                    int32_t, int32_t colorSpace)
{
    // The image is two-dimensional whatever dimension the caller names, and the texture is
    // recorded as what GL makes of it: a 2D texture.
    if (!CanUploadTextureGLES(m_Api, 2, format, data, dataSize, width, height, 1, mipCount, colorSpace))
        return false;
    const uint32_t name = PrepareUploadTexture(texture, 2, width, height, GetGraphicsCaps().maxTextureSize, "2D texture");
    if (name == 0)
        return false;
    const int64_t bytes =
        UploadTextureGLES(m_Api, name, 2, format, data, dataSize < 0 ? 0 : dataSize, width, height, 1, mipCount, colorSpace);
    return bytes > 0 && m_Api.gl.glGetError() == GL_NO_ERROR;
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel,
                                           int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                           int32_t colorSpace)
{
    GLESTextureRecord* record = GetTextureRecord(texture);
    // Only a texture that already has storage can take a part of an image.
    if (record == nullptr || record->texture == 0 || record->kind != 2 || mipLevel > 31)
    {
        ErrorString(FormatString("OpenGL ES: texture sub-image upload refused (texture %d has no 2D storage)", texture).c_str());
        return;
    }
    if (PrepareUploadTexture(texture, 2, 1, 1, 1, "texture sub-image") == 0)
        return;
    if (UploadTextureSubDataGLES(m_Api, record->texture, format, data, dataSize < 0 ? 0 : dataSize, mipLevel, x, y, width,
                                 height, colorSpace) &&
        m_Api.gl.glGetError() != GL_NO_ERROR)
        ErrorString(FormatString("OpenGL ES: texture sub-image %d x %d at %d, %d does not fit level %d of texture %d",
                                 width, height, x, y, mipLevel, texture).c_str());
}

bool GfxDeviceGLES::UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize,
                                      int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    // The faces are read face after face, each `faceDataSize` bytes apart: the upload reads them
    // packed, so a padded layout is refused rather than read at the wrong places.
    const int64_t packed = mipCount >= 1 && mipCount <= 32 ? CalculateMipChainSize(faceWidth, faceWidth, format, mipCount) : -1;
    if (data != nullptr && (faceDataSize < 0 || packed != faceDataSize || int64_t(faceDataSize) * 6 > dataSize))
    {
        ErrorString(FormatString("OpenGL ES: cube texture upload refused (texture %d: %d bytes, %d per face, %lld per face "
                                 "needed)", texture, dataSize, faceDataSize, static_cast<long long>(packed)).c_str());
        return false;
    }
    if (!CanUploadTextureGLES(m_Api, 4, format, data, data != nullptr ? int64_t(faceDataSize) * 6 : 0, faceWidth, faceWidth,
                              1, mipCount, colorSpace))
        return false;
    const uint32_t name = PrepareUploadTexture(texture, 4, faceWidth, faceWidth, GetGraphicsCaps().maxCubeMapSize, "cube texture");
    if (name == 0)
        return false;
    const int64_t bytes = UploadTextureGLES(m_Api, name, 4, format, data, data != nullptr ? int64_t(faceDataSize) * 6 : 0,
                                            faceWidth, faceWidth, 1, mipCount, colorSpace);
    return bytes > 0 && m_Api.gl.glGetError() == GL_NO_ERROR;
}

bool GfxDeviceGLES::UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width,
                                    int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.has3DTextures || depth <= 0 || depth > caps.maxTextureSize)
    {
        ErrorString(FormatString("OpenGL ES: 3D texture upload refused (texture %d, depth %d%s)", texture, depth,
                                 caps.has3DTextures ? "" : ", no 3D textures on this device").c_str());
        return false;
    }
    if (!CanUploadTextureGLES(m_Api, 3, format, data, dataSize, width, height, depth, mipCount, 0))
        return false;
    const uint32_t name = PrepareUploadTexture(texture, 3, width, height, caps.maxTextureSize, "3D texture");
    if (name == 0)
        return false;
    const int64_t bytes = UploadTextureGLES(m_Api, name, 3, format, data, dataSize < 0 ? 0 : dataSize, width, height,
                                            depth, mipCount, 0);
    return bytes > 0 && m_Api.gl.glGetError() == GL_NO_ERROR;
}

// Deletion, native textures and labels ----------------------------------------------------------

void GfxDeviceGLES::DeleteTexture(TextureHandle texture)
{
    auto found = m_TextureRecords.find(texture);
    if (found == m_TextureRecords.end())
        return;
    GLESTextureRecord* record = found->second;
    // Units that held the texture become unknown: a new texture given the same GL name must be bound again.
    if (record->texture != 0)
        ForgetTextureOnUnits(record->texture);
    m_TextureRecords.erase(found);
    if (TextureIdMap* map = GetTextureIdMap())
        map->Remove(texture);
    m_Api.DeleteTexture(record->texture);
    VEXEL_DELETE(record, kMemGfxDevice);
}

void GfxDeviceGLES::RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t dimension)
{
    if (texture == 0 || nativeTexture < 0 || nativeTexture > intptr_t(UINT32_MAX) || dimension < 2 || dimension > 4)
    {
        ErrorString(FormatString("OpenGL ES: native texture registration refused (texture %d, dimension %d)", texture,
                                 dimension).c_str());
        return;
    }
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    record->texture = uint32_t(nativeTexture);
    record->kind = uint32_t(dimension);
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureHandle texture)
{
    auto found = m_TextureRecords.find(texture);
    if (found == m_TextureRecords.end())
        return;
    // The GL texture is the registrant's: it stays alive, only the units stop trusting their records.
    if (found->second->texture != 0)
        ForgetTextureOnUnits(found->second->texture);
    VEXEL_DELETE(found->second, kMemGfxDevice);
    m_TextureRecords.erase(found);
    if (TextureIdMap* map = GetTextureIdMap())
        map->Remove(texture);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureHandle texture)
{
    return reinterpret_cast<void*>(uintptr_t(GetGLTexture(texture)));
}

void GfxDeviceGLES::SetTextureName(TextureHandle texture, const char* name)
{
    const GLESTextureRecord* record = GetTextureRecord(texture);
    if (record == nullptr || record->texture == 0 || name == nullptr)
        return;
    SetObjectLabelGLES(m_Api, kGLESLabelTexture, record->texture, -1, name);
}
