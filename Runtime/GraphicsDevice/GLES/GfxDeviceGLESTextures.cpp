// The texture slots of GfxDeviceGLES: per-handle records, binding to units through the device
// state, sampling parameters, uploads, deletion, native textures and labels.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLESTextures.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

namespace
{
int32_t LevelSize(int32_t size, int32_t level) { return size >> level > 0 ? size >> level : 1; }

// Bytes of `mipCount` levels of an uncompressed image; -1 when the levels cannot exist.
int64_t MipChainBytes(int32_t width, int32_t height, int32_t mipCount, uint32_t bytesPerPixel)
{
    if (width <= 0 || height <= 0 || mipCount < 1 || mipCount > 32)
        return -1;
    int64_t total = 0;
    for (int32_t level = 0; level < mipCount; ++level)
        total += int64_t(LevelSize(width, level)) * LevelSize(height, level) * bytesPerPixel;
    return total;
}

// The format row of an uncompressed texture format the driver supports; 0 otherwise.
int32_t UploadRow(const FormatTableGLES& formats, int32_t format, int32_t colorSpace)
{
    if (format < 0 || format >= kTextureFormatCount || !GetGraphicsCaps().supportsTextureFormat[format])
        return 0;
    const int32_t row = formats.TextureFormatRow(format, colorSpace == 1);
    if (row == 0 || (formats.Row(row).flags & kGLESFormatCompressed) || formats.Row(row).bytes == 0)
        return 0;
    return row;
}
}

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

bool GfxDeviceGLES::UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize,
                                    int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                    int32_t, int32_t colorSpace)
{
    const int32_t row = UploadRow(m_Api.GetFormats(), format, colorSpace);
    const GLESTextureRecord* existing = GetTextureRecord(texture);
    const int64_t needed = row != 0 ? MipChainBytes(width, height, mipCount, m_Api.GetFormats().Row(row).bytes) : -1;
    // Everything is checked before storage is (re)allocated, so a refused upload leaves an
    // existing texture's contents untouched.
    if (texture == 0 || dimension != 2 || row == 0 || needed < 0 || width > GetGraphicsCaps().maxTextureSize ||
        height > GetGraphicsCaps().maxTextureSize || (data != nullptr && needed > dataSize) ||
        (existing != nullptr && existing->texture != 0 && existing->kind != 2))
    {
        ErrorString(FormatString("OpenGL ES: 2D texture upload refused (texture %d, %d x %d, format %d, %d levels, "
                                 "%d bytes)", texture, width, height, format, mipCount, dataSize).c_str());
        return false;
    }
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    const uint32_t name = EnsureGLTexture(*record, 2);
    if (record->writeEpoch > m_State.barrierEpochs[kGLESBarrierTextureUpdate])
        m_State.pendingBarriers |= GLESBarrierBit(kGLESBarrierTextureUpdate);
    const int32_t levels = m_Api.AllocateTexture(name, 2, row, mipCount, width, height, 1);
    m_Api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint32_t pixelBytes = m_Api.GetFormats().Row(row).bytes;
    int64_t offset = 0;
    for (int32_t level = 0; level < levels && level < mipCount && bytes != nullptr; ++level)
    {
        const int32_t w = LevelSize(width, level), h = LevelSize(height, level);
        const int32_t size = int32_t(int64_t(w) * h * pixelBytes);
        m_Api.UploadTextureLevel(name, 2, -1, row, level, w, h, 1, size, bytes + offset);
        offset += size;
    }
    return m_Api.gl.glGetError() == GL_NO_ERROR;
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel,
                                           int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                           int32_t colorSpace)
{
    const int32_t row = UploadRow(m_Api.GetFormats(), format, colorSpace);
    GLESTextureRecord* record = GetTextureRecord(texture);
    const int64_t needed = row != 0 ? MipChainBytes(width, height, 1, m_Api.GetFormats().Row(row).bytes) : -1;
    // Only a texture that already has storage can take a part of an image.
    if (record == nullptr || record->texture == 0 || record->kind != 2 || data == nullptr || row == 0 || needed < 0 ||
        needed > dataSize || mipLevel < 0 || mipLevel > 31 || x < 0 || y < 0)
    {
        ErrorString(FormatString("OpenGL ES: texture sub-image upload refused (texture %d, %d x %d at %d, %d, level %d, "
                                 "format %d, %d bytes)", texture, width, height, x, y, mipLevel, format, dataSize).c_str());
        return;
    }
    if (record->writeEpoch > m_State.barrierEpochs[kGLESBarrierTextureUpdate])
        m_State.pendingBarriers |= GLESBarrierBit(kGLESBarrierTextureUpdate);
    const FormatRowGLES& r = m_Api.GetFormats().Row(row);
    // Bound on unit 0 through the device state, so its unit record stays true to GL.
    if (!SetTextureForDevice(m_State, record->texture, 2, 0, kGLESSamplerStateNone))
        return;
    m_Api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_Api.gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, r.format, r.type, data);
    if (m_Api.gl.glGetError() != GL_NO_ERROR)
        ErrorString(FormatString("OpenGL ES: texture sub-image %d x %d at %d, %d does not fit level %d of texture %d",
                                 width, height, x, y, mipLevel, texture).c_str());
}

bool GfxDeviceGLES::UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize,
                                      int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    const int32_t row = UploadRow(m_Api.GetFormats(), format, colorSpace);
    const GLESTextureRecord* existing = GetTextureRecord(texture);
    const int64_t needed = row != 0 ? MipChainBytes(faceWidth, faceWidth, mipCount, m_Api.GetFormats().Row(row).bytes) : -1;
    if (texture == 0 || row == 0 || needed < 0 || faceWidth > GetGraphicsCaps().maxCubeMapSize ||
        (data != nullptr && (faceDataSize < needed || int64_t(faceDataSize) * 6 > dataSize)) ||
        (existing != nullptr && existing->texture != 0 && existing->kind != 4))
    {
        ErrorString(FormatString("OpenGL ES: cube texture upload refused (texture %d, faces %d wide, format %d, %d levels, "
                                 "%d bytes, %d per face)", texture, faceWidth, format, mipCount, dataSize, faceDataSize).c_str());
        return false;
    }
    GLESTextureRecord* record = GetOrCreateTextureRecord(texture);
    const uint32_t name = EnsureGLTexture(*record, 4);
    if (record->writeEpoch > m_State.barrierEpochs[kGLESBarrierTextureUpdate])
        m_State.pendingBarriers |= GLESBarrierBit(kGLESBarrierTextureUpdate);
    const int32_t levels = m_Api.AllocateTexture(name, 4, row, mipCount, faceWidth, faceWidth, 1);
    m_Api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint32_t pixelBytes = m_Api.GetFormats().Row(row).bytes;
    for (int32_t face = 0; face < 6 && bytes != nullptr; ++face)
    {
        int64_t offset = int64_t(face) * faceDataSize;
        for (int32_t level = 0; level < levels && level < mipCount; ++level)
        {
            const int32_t w = LevelSize(faceWidth, level);
            const int32_t size = int32_t(int64_t(w) * w * pixelBytes);
            m_Api.UploadTextureLevel(name, 4, face, row, level, w, w, 1, size, bytes + offset);
            offset += size;
        }
    }
    return m_Api.gl.glGetError() == GL_NO_ERROR;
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
