// The Metal device's texture records, uploads (with the CPU conversion and decompression of
// formats Metal or this device does not take, and the levels below a format's minimum size left
// out), sub-image uploads, native textures, sampling parameters, the sampler cache, binding and
// texture names.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

namespace
{
    // Row bytes of one level in the upload format: pixel rows, rows of blocks, or 0 for PVRTC.
    uint64_t UploadRowBytes(int32_t width, int32_t format)
    {
        if (IsPVRTCFormat(format))
            return 0;
        if (IsCompressedTextureFormat(format) || IsASTCFormat(format))
            return uint64_t(CalculateImageBlockBytes(width, 1, format));
        return uint64_t(GetRowBytesFromWidthAndFormat(width, format));
    }

    uint64_t UploadImageBytes(int32_t width, int32_t height, int32_t format)
    {
        if (IsPVRTCFormat(format))
            return 0;
        return uint64_t(CalculateImageBlockBytes(width, height, format));
    }

    MetalTextureType TextureTypeOf(int32_t dimension)
    {
        return dimension == 3 ? kMetalTextureType3D : dimension == 4 ? kMetalTextureTypeCube : kMetalTextureType2D;
    }
}

// ---- Records -----------------------------------------------------------------------------------

const TextureRecordMetal* GfxDeviceMetal::GetTextureRecordMetal(TextureHandle handle) const
{
    auto found = m_TextureRecords.find(handle);
    return found != m_TextureRecords.end() ? found->second : nullptr;
}

MetalTexture* GfxDeviceMetal::GetTextureMetal(TextureHandle handle) const
{
    const TextureRecordMetal* record = GetTextureRecordMetal(handle);
    return record != nullptr ? record->texture : nullptr;
}

void GfxDeviceMetal::RegisterMetalTexture(TextureHandle handle, MetalTexture* texture)
{
    if (handle == 0)
        return;
    auto found = m_TextureRecords.find(handle);
    TextureRecordMetal* record = found != m_TextureRecords.end() ? found->second : nullptr;
    if (record == nullptr)
    {
        record = m_RecordPool.Allocate();
        if (record == nullptr)
            return;
        m_TextureRecords.emplace(handle, record);
        if (TextureIdMap* map = GetTextureIdMap())
            map->Set(handle, intptr_t(record));
    }
    if (record->texture != texture)
        ForgetTextureBindings(handle);
    MetalAssign(record->texture, texture);
}

void GfxDeviceMetal::UnregisterMetalTexture(TextureHandle handle)
{
    auto found = m_TextureRecords.find(handle);
    if (found != m_TextureRecords.end())
    {
        MetalRelease(found->second->texture);
        m_RecordPool.Free(found->second);
        m_TextureRecords.erase(found);
        ForgetTextureBindings(handle);
    }
    if (TextureIdMap* map = GetTextureIdMap())
        map->Remove(handle);
}

void GfxDeviceMetal::ForgetTextureBindings(TextureHandle handle)
{
    // A handle whose texture changed binds again, even where it was the last one bound.
    for (auto& stage : m_Textures)
        for (TextureSlot& slot : stage)
            if (slot.texture == handle)
                slot.texture = -1;
}

void GfxDeviceMetal::RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t)
{
    RegisterMetalTexture(texture, reinterpret_cast<MetalTexture*>(nativeTexture));
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureHandle texture) { UnregisterMetalTexture(texture); }
void GfxDeviceMetal::DeleteTexture(TextureHandle texture) { UnregisterMetalTexture(texture); }
void* GfxDeviceMetal::GetNativeTexturePointer(TextureHandle texture) { return GetTextureMetal(texture); }

void GfxDeviceMetal::SetTextureParams(TextureHandle texture, int32_t, int32_t filterMode, int32_t wrapMode, int32_t anisotropy,
                                      bool hasMipMaps, int32_t, float, int32_t)
{
    auto found = m_TextureRecords.find(texture);
    if (found == m_TextureRecords.end())
        return;
    // Takes effect when the texture is next bound.
    SamplerKeyMetal& key = found->second->sampler;
    key.filter = uint8_t(std::clamp(filterMode, 0, 2));
    key.wrap = uint8_t(std::clamp(wrapMode, 0, 255));
    key.anisotropy = uint8_t(std::clamp(anisotropy, 0, 255));
    key.flags = hasMipMaps ? 1 : 0;
}

void GfxDeviceMetal::SetTextureName(TextureHandle texture, const char* name)
{
    if (MetalTexture* metal = GetTextureMetal(texture))
        metal->setLabel(name);
}

// ---- Samplers and binding ----------------------------------------------------------------------

MetalSamplerState* GfxDeviceMetal::GetSamplerMetal(const SamplerKeyMetal& key)
{
    if (m_Context.device == nullptr)
        return nullptr;
    return m_Samplers.GetSampler(*m_Context.device, m_Context.classes[MetalClass::kSamplerDescriptor], key);
}

bool GfxDeviceMetal::BindTextureMetal(ShaderStage stage, int32_t unit, int32_t samplerIndex, TextureHandle handle)
{
    const TextureRecordMetal* record = GetTextureRecordMetal(handle);
    if (record == nullptr)
        return false;
    MetalRenderCommandEncoder* encoder = m_Context.renderEncoder;
    if (encoder == nullptr)
        return true;
    MetalSamplerState* sampler = GetSamplerMetal(record->sampler);
    const uint64_t samplerSlot = uint64_t(samplerIndex >= 0 && samplerIndex < 16 ? samplerIndex : unit);
    if (stage == kShaderFragment)
    {
        encoder->setFragmentTexture(record->texture, uint64_t(unit));
        encoder->setFragmentSamplerState(sampler, samplerSlot);
    }
    else if (stage == kShaderVertex)
    {
        encoder->setVertexTexture(record->texture, uint64_t(unit));
        encoder->setVertexSamplerState(sampler, samplerSlot);
    }
    return true;
}

void GfxDeviceMetal::SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures)
{
    if (stage < 0 || stage >= kShaderStageCount || count < 0 || (count > 0 && textures == nullptr))
    {
        ErrorString(FormatString("Metal: SetTextures refused (stage %d, %d bindings)", int32_t(stage), count).c_str());
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const TextureBinding& binding = textures[i];
        if (binding.unit < 0 || binding.unit >= 32)
            continue;
        TextureSlot& slot = m_Textures[stage][binding.unit];
        // A binding that repeats the last one sends nothing; one that fails changes nothing.
        if (slot.texture == binding.texture && slot.sampler == binding.sampler)
            continue;
        if (BindTextureMetal(stage, binding.unit, binding.sampler, binding.texture))
            slot = {binding.texture, binding.sampler};
    }
}

void GfxDeviceMetal::RebindTextures()
{
    // Each texture goes back with the sampler index SetTextures gave it, not its unit.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        for (int32_t unit = 0; unit < 32; ++unit)
            if (m_Textures[stage][unit].texture != -1)
                BindTextureMetal(ShaderStage(stage), unit, m_Textures[stage][unit].sampler, m_Textures[stage][unit].texture);
    m_TexturesDirty = false;
}

// ---- Uploads -----------------------------------------------------------------------------------

bool GfxDeviceMetal::UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width,
                                     int32_t height, int32_t format, int32_t mipCount, uint32_t, int32_t, int32_t colorSpace)
{
    if (width == 0 || height == 0)
        return false;
    return UploadTextureMetal(texture, dimension == 3 || dimension == 4 ? 2 : dimension, format, static_cast<const uint8_t*>(data),
                              dataSize, 0, width, height, 1, mipCount, colorSpace);
}

bool GfxDeviceMetal::UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize,
                                       int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    return UploadTextureMetal(texture, 4, format, static_cast<const uint8_t*>(data), dataSize, faceDataSize, faceWidth, faceWidth, 1,
                              mipCount, colorSpace);
}

bool GfxDeviceMetal::UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width, int32_t height,
                                     int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    return UploadTextureMetal(texture, 3, format, static_cast<const uint8_t*>(data), dataSize, 0, width, height, depth, mipCount, 0);
}

bool GfxDeviceMetal::UploadTextureMetal(TextureHandle handle, int32_t dimension, int32_t format, const uint8_t* data, int64_t dataSize,
                                        int64_t sliceStride, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                                        int32_t colorSpace)
{
    auto refuse = [format](const char* reason) {
        ErrorString(FormatString("Metal: texture upload of format %d refused: %s", format, reason).c_str());
        return false;
    };
    if (m_Context.device == nullptr || handle == 0)
        return false;
    if (width <= 0 || height <= 0 || depth <= 0 || mipCount <= 0 || width > 16384 || height > 16384 || depth > 2048)
        return refuse("the size is not one of a texture");
    if (!IsValidTextureFormat(format) || CalculateImageSize(1, 1, format) == 0)
        return refuse("unknown texture format");
    if (dataSize < 0 || sliceStride < 0 || (data == nullptr && dataSize > 0))
        return refuse("bad data");
    // Compressed formats this device lacks are decompressed into RGBA32, whatever the colour space.
    const bool decompress = NeedsSoftwareDecompression(format);
    int32_t uploadFormat;
    MetalPixelFormat pixelFormat;
    if (decompress)
    {
        if (!CanDecompressTextureFormat(format))
            return refuse("the device lacks this compressed format and it cannot be decompressed");
        PrintSoftwareDecompressionWarning(format);
        uploadFormat = kTexFormatRGBA32;
        pixelFormat = kMetalPixelFormatRGBA8Unorm;
    }
    else
    {
        pixelFormat = TextureFormatToMetal(format, colorSpace == 1);
        uploadFormat = MetalUploadFormat(format);
    }
    const bool convert = !decompress && uploadFormat != format;
    if (convert && (!ImageReference::CanConvert(format) || !ImageReference::CanConvert(uploadFormat)))
        return refuse("the format cannot be converted for upload");
    const int32_t levels = MetalUploadLevelCount(width, height, mipCount, MetalMinimumLevelSize(uploadFormat, format, dimension));
    const int32_t slices = dimension == 4 ? 6 : 1;
    const MetalTextureType type = TextureTypeOf(dimension);

    // An existing texture is written into only when it has this shape; a re-upload of another size
    // or format gets a new texture.
    MetalTexture* texture = GetTextureMetal(handle);
    const bool fits = texture != nullptr && texture->textureType() == type && texture->pixelFormat() == pixelFormat &&
                      texture->width() == uint64_t(width) && texture->height() == uint64_t(height) &&
                      texture->depth() == uint64_t(dimension == 3 ? depth : 1) && texture->mipmapLevelCount() == uint64_t(levels);
    if (!fits)
    {
        MetalTextureDescriptor* d = NewDescriptor<MetalTextureDescriptor>();
        if (d == nullptr)
            return false;
        d->setTextureType(type);
        d->setWidth(uint64_t(width));
        d->setHeight(uint64_t(height));
        d->setDepth(uint64_t(dimension == 3 ? depth : 1));
        d->setPixelFormat(pixelFormat);
        d->setArrayLength(1);
        d->setMipmapLevelCount(uint64_t(levels));
        MetalTexture* created = m_Context.device->newTextureWithDescriptor(d);
        d->release();
        if (created == nullptr)
        {
            // No record stays behind: binds of the handle fail quietly and a later upload tries again.
            UnregisterMetalTexture(handle);
            return false;
        }
        RegisterMetalTexture(handle, created);
        created->release();
        texture = created;
    }
    if (data == nullptr)
        return true;

    const uint8_t* end = data + dataSize;
    dynamic_array<uint8_t> converted(kMemTempAlloc);
    if (decompress || convert)
        converted.resize_uninitialized(size_t(CalculateImageBlockBytes(width, height, uploadFormat)));
    dynamic_array<uint8_t> padded(kMemTempAlloc);
    for (int32_t s = 0; s < slices; ++s)
    {
        if (sliceStride != 0 && s * sliceStride > dataSize)
            return refuse("the data ends before a cube face");
        const uint8_t* source = data + s * sliceStride;
        for (int32_t l = 0; l < levels; ++l)
        {
            const int32_t w = MipLevelSize(width, l), h = MipLevelSize(height, l), d = dimension == 3 ? MipLevelSize(depth, l) : 1;
            const int64_t givenImage = CalculateImageSize(w, h, format);
            const int64_t givenBlocks = CalculateImageBlockBytes(w, h, format);
            const uint64_t rowBytes = UploadRowBytes(w, uploadFormat), imageBytes = UploadImageBytes(w, h, uploadFormat);
            for (int32_t z = 0; z < d; ++z)
            {
                const int64_t remaining = end - source;
                if (remaining < givenImage)
                    return refuse("the data ends before the last level");
                const uint8_t* bytes = source;
                if (decompress)
                {
                    if (!DecompressTextureForUpload(format, w, h, source, remaining, w, h, converted.data()))
                        return refuse("a level does not decompress");
                    bytes = converted.data();
                }
                else if (convert)
                {
                    ImageReference from(w, h, GetRowBytesFromWidthAndFormat(w, format), format, const_cast<uint8_t*>(source));
                    ImageReference to(w, h, int32_t(rowBytes), uploadFormat, converted.data());
                    if (!to.BlitImage(from, 0))
                        return refuse("a level does not convert");
                    bytes = converted.data();
                }
                else if (remaining < givenBlocks)
                {
                    // The last block row of a bit-sized level reaches past the data: it is read
                    // from a zero-filled copy.
                    padded.resize_initialized(size_t(givenBlocks), 0);
                    std::memcpy(padded.data(), source, size_t(remaining));
                    bytes = padded.data();
                }
                texture->replaceRegion({{0, 0, uint64_t(z)}, {uint64_t(w), uint64_t(h), 1}}, uint64_t(l), uint64_t(s), bytes, rowBytes,
                                       imageBytes);
                source += givenImage;
            }
        }
    }
    return true;
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                            int32_t y, int32_t width, int32_t height, int32_t format, int32_t)
{
    MetalTexture* metal = GetTextureMetal(texture);
    const int32_t pixelBytes = GetBytesFromTextureFormat(format);
    if (metal == nullptr || data == nullptr || pixelBytes <= 0 || width <= 0 || height <= 0 || x < 0 || y < 0 || mipLevel < 0)
        return;
    // The data are the texture's own format; they must hold the whole rectangle, which must lie
    // inside the level.
    const int64_t rowBytes = int64_t(width) * pixelBytes;
    const uint64_t levelWidth = std::max<uint64_t>(metal->width() >> std::min(mipLevel, 31), 1);
    const uint64_t levelHeight = std::max<uint64_t>(metal->height() >> std::min(mipLevel, 31), 1);
    if (dataSize < rowBytes * height || uint64_t(mipLevel) >= metal->mipmapLevelCount() || uint64_t(x) + uint64_t(width) > levelWidth ||
        uint64_t(y) + uint64_t(height) > levelHeight)
    {
        ErrorString("Metal: sub-image upload refused: the rectangle or its data do not fit the texture");
        return;
    }
    metal->replaceRegion({{uint64_t(x), uint64_t(y), 0}, {uint64_t(width), uint64_t(height), 1}}, uint64_t(mipLevel), 0, data,
                         uint64_t(rowBytes), uint64_t(rowBytes * height));
}
