#include "Runtime/Graphics/Texture/Texture2D.h"
#include <cstring>
#include <limits>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{

int32_t NextPowerOfTwo(int32_t v)
{
    int32_t p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

int32_t Log2Ceil(int32_t v)
{
    int32_t bits = 0;
    while ((1 << bits) < v && bits < 30)
        ++bits;
    return bits;
}


bool IsBlockCompressed(int32_t format) { return IsCompressedTextureFormat(format) || IsASTCFormat(format); }

// The levels of a chain that lie wholly inside `imageSize` bytes, at most `wanted`.
int32_t LevelsWithin(int32_t width, int32_t height, int32_t format, int64_t imageSize, int32_t wanted)
{
    int32_t levels = 0;
    int64_t used = 0;
    while (levels < wanted)
    {
        used += CalculateImageSize(MipLevelSize(width, levels), MipLevelSize(height, levels), format);
        if (used > imageSize)
            break;
        ++levels;
    }
    return levels > 0 ? levels : 1;
}

// One level of an image inside a data block.
uint8_t* LevelData(SharedTextureData& data, int32_t image, int32_t level)
{
    const int64_t offset = int64_t(image) * data.GetImageSize() +
                           CalculateMipChainSize(data.GetWidth(), data.GetHeight(), int32_t(data.GetFormat()), level);
    return data.GetData().data() + offset;
}

int32_t CurrentAsyncUploadBufferSize()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().asyncUploadBufferSize : 4;
}
}

int32_t ComputeDeviceTextureSize(int32_t size, bool mipLevelsWanted, int32_t format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t block = GetTextureFormatBlockSize(format);
    size = (size + block - 1) / block * block;
    if (IsBlockCompressed(format) && caps.npotSupport <= 1 && caps.requiresPOTCompressedTextures)
        size = NextPowerOfTwo(size);
    if (caps.npotSupport == 2 || (caps.npotSupport > 0 && !mipLevelsWanted))
        return size;
    return NextPowerOfTwo(size);
}

int32_t CalculateMipSkipForSize(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight)
{
    const int32_t x = Log2Ceil(width) - Log2Ceil(wantedWidth), y = Log2Ceil(height) - Log2Ceil(wantedHeight);
    const int32_t skip = x > y ? x : y;
    return skip > 0 ? skip : 0;
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    GfxDevice* device = GetGfxDevice();
    m_UnscaledTexID = device != nullptr ? device->CreateTextureHandle() : 0;
}

Texture2D::~Texture2D() { ReleaseTextureData(); }

void Texture2D::CleanupBeforeDelete()
{
    DeleteDeviceTextures();
    RemoveFromTextureIDMap(m_UnscaledTexID);
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureHandle(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    Super::CleanupBeforeDelete();
}

void Texture2D::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_TextureSettings.Reset();
}

bool Texture2D::IsOwnSizeSupported() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.requiresPOTCompressedTextures && IsBlockCompressed(m_Format))
        return false;
    return HasMipLevels() ? caps.npotSupport == 2 : caps.npotSupport > 0;
}

void Texture2D::UpdatePowerOfTwoFlag()
{
    m_PowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!m_PowerOfTwo && m_MipCount == 1 && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
}

SharedTextureData* Texture2D::MakeTextureData(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
                                              int32_t mipCount, bool allocate, bool fill) const
{
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    SharedTextureData* data =
        VEXEL_NEW(SharedTextureData, kMemTexture, label, width, height, uint32_t(format), imageSize, imageCount, mipCount, fill, allocate);
    if (data != nullptr && allocate && !data->HoldsImages())
    {
        data->Release();
        return nullptr;
    }
    return data;
}

void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release();
    m_TexData = nullptr;
}

bool Texture2D::ValidateStoredCounts(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
                                     int32_t mipCount, uint32_t byteCount) const
{
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize || !IsValidTextureFormat(format) ||
        CalculateImageSize(width, height, format) == 0 || imageCount < 1 || imageCount > 6 ||
        !AcceptsStoredImages(width, height, imageCount))
        return false;
    const int32_t storedChain = CalculateMipMapCount3D(width, height, 1);
    // The writer's device chain may be that of the power-of-two size (a device that restricts other
    // sizes) whatever this device's caps say: the longest chain any device gives is accepted.
    const int32_t deviceChain = CalculateMipMapCount3D(NextPowerOfTwo(ComputeDeviceTextureSize(width, true, format)),
                                                       NextPowerOfTwo(ComputeDeviceTextureSize(height, true, format)), 1);
    if (mipCount < 1 || mipCount > (storedChain > deviceChain ? storedChain : deviceChain))
        return false;
    // One image holds at least the stored levels and never more than the format's full chain.
    const int32_t stored = mipCount < storedChain ? mipCount : storedChain;
    if (int64_t(imageSize) < int64_t(CalculateImageMipMapSize(width, height, format, stored)) ||
        int64_t(imageSize) > CalculateMipChainSize(width, height, format, storedChain))
        return false;
    const int64_t total = int64_t(imageSize) * imageCount;
    return byteCount == 0 || int64_t(byteCount) == total;
}

bool Texture2D::InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t imageCount, int32_t mipCount,
                            intptr_t nativeTexture)
{
    if (uint32_t(width) > uint32_t(kMaxSize) || uint32_t(height) > uint32_t(kMaxSize))
    {
        ErrorString("Texture has out of range width / height");
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString("TextureFormat is invalid!");
        return false;
    }
    const bool mips = (flags & kMipMapsWanted) != 0;
    const int32_t glWidth = ComputeDeviceTextureSize(width, mips, format), glHeight = ComputeDeviceTextureSize(height, mips, format);
    const int32_t fullChain = CalculateMipMapCount3D(glWidth, glHeight, 1);
    // Sized in 64 bits: a size whose bytes pass 32 bits is refused below, not wrapped.
    const int64_t imageSize = mips ? CalculateMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, 1))
                                   : CalculateImageSize(width, height, format);
    if (mipCount == -1)
        mipCount = mips ? fullChain : 1;
    if (imageCount < 1)
        imageCount = 1;
    const int64_t spare = GetTextureFormatExtraSize(format);
    if (imageSize * imageCount + spare > std::numeric_limits<int32_t>::max())
        return false;

    if (nativeTexture != 0)
        if (GfxDevice* device = GetGfxDevice())
        {
            device->RegisterNativeTexture(m_TexID, nativeTexture, 2);
            flags |= kNativeTexture;
        }
    if ((flags & kKeepDeviceTextures) == 0)
        DeleteDeviceTextures();
    ReleaseTextureData();

    m_CreationFlags = flags;
    m_TextureDimension = 2;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_GLWidth = glWidth;
    m_GLHeight = glHeight;
    m_MipCount = mipCount > 0 && mipCount <= fullChain ? mipCount : 1;
    if ((flags & kNativeTexture) == 0)
        m_TexData = MakeTextureData(width, height, format, int32_t(imageSize), imageCount, m_MipCount, true,
                                    (flags & kDontFillMemory) == 0);
    m_TexelSizeX = glWidth > 0 ? 1.0f / float(glWidth) : 1.0f;
    m_TexelSizeY = glHeight > 0 ? 1.0f / float(glHeight) : 1.0f;
    UpdatePowerOfTwoFlag();
    return true;
}

bool Texture2D::NeedsDeviceImages() const
{
    const int32_t block = GetTextureFormatBlockSize(m_Format);
    const bool wholeBlocks = m_Width % block == 0 && m_Height % block == 0;
    return !(wholeBlocks && (m_PowerOfTwo || IsOwnSizeSupported()));
}

void Texture2D::FillDeviceImages(SharedTextureData* scaled, SharedTextureData& unscaled) const
{
    SharedTextureData& source = *m_TexData;
    const int32_t format = m_Format;
    const bool compressed = IsBlockCompressed(format);
    const int32_t storedLevels = LevelsWithin(m_Width, m_Height, format, source.GetImageSize(), source.GetMipCount());
    const int32_t levels = m_MipCount < unscaled.GetMipCount() ? m_MipCount : unscaled.GetMipCount();
    for (int32_t image = 0; image < source.GetImageCount(); ++image)
        for (int32_t m = 0; m < levels; ++m)
        {
            const int32_t lw = MipLevelSize(unscaled.GetWidth(), m), lh = MipLevelSize(unscaled.GetHeight(), m);
            int32_t s = CalculateMipSkipForSize(m_Width, m_Height, lw, lh);
            s = s < storedLevels ? s : storedLevels - 1;
            const int32_t sw = MipLevelSize(m_Width, s), sh = MipLevelSize(m_Height, s);
            uint8_t* from = LevelData(source, image, s);
            if (scaled != nullptr)
            {
                const int32_t scaledFormat = int32_t(scaled->GetFormat());
                ImageReference to(lw, lh, GetRowBytesFromWidthAndFormat(lw, scaledFormat), scaledFormat, LevelData(*scaled, image, m));
                if (compressed)
                {
                    // Decoded into RGBA32 at the level's own size (the decoder writes whole blocks
                    // into a buffer rounded up to them), then resampled.
                    const int32_t edge = GetTextureFormatMinimumLevelSize(format) > 4 ? GetTextureFormatMinimumLevelSize(format) : 4;
                    const int32_t bw = (sw + edge - 1) / edge * edge, bh = (sh + edge - 1) / edge * edge;
                    Image decoded(bw, bh, kTexFormatRGBA32);
                    const int64_t available = int64_t(source.GetData().size()) - (from - source.GetData().data());
                    if (decoded.HasData() && DecompressTextureForUpload(format, sw, sh, from, available, bw, bh, decoded.GetImageData()))
                        to.BlitImage(decoded.ClipImage(0, 0, sw, sh), 2);
                }
                else
                    to.BlitImage(ImageReference(sw, sh, GetRowBytesFromWidthAndFormat(sw, format), format, from), 2);
            }
            uint8_t* target = LevelData(unscaled, image, m);
            if (compressed)
                CopyBlockImage(format, from, sw, sh, target, lw, lh, true);
            else
            {
                const ImageReference to(lw, lh, GetRowBytesFromWidthAndFormat(lw, format), format, target);
                to.BlitImage(ImageReference(sw, sh, GetRowBytesFromWidthAndFormat(sw, format), format, from), 0);
                PadImageEdges(to, sw < lw ? sw : lw, sh < lh ? sh : lh);
            }
        }
}

void Texture2D::UploadToHandle(TextureHandle handle, SharedTextureData& image, uint32_t flags)
{
    GfxDevice& device = *GetGfxDevice();
    const int32_t format = int32_t(image.GetFormat());
    const int32_t wanted = HasMipLevels() ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    // A block that holds fewer levels than the device chain uploads only the levels it holds.
    const int32_t mips = LevelsWithin(image.GetWidth(), image.GetHeight(), format, image.GetImageSize(), wanted);
    const int32_t colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DWithLimits(device, handle, image.GetData().data(), int64_t(image.GetData().size()), image.GetWidth(),
                              image.GetHeight(), mips, format, flags, m_LightmapFormat, colorSpace, GetMasterTextureLimit());
    AddToTextureIDMap(handle, this);
    const bool npot = !IsPowerOfTwo(image.GetWidth()) || !IsPowerOfTwo(image.GetHeight());
    m_TextureSettings.Apply(handle, m_TextureDimension, image.GetMipCount() > 1, colorSpace, GetShadowSamplingMode(), npot);
}

void Texture2D::UploadImageData(bool forceRecreate)
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0 || m_TexData->GetData().size() == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;

    SharedTextureData* scaled = nullptr;
    SharedTextureData* unscaled = nullptr;
    if (!NeedsDeviceImages())
    {
        scaled = unscaled = m_TexData;
        m_TexData->Retain();
        m_TexData->Retain();
        m_TexelSizeX = 1.0f / float(m_Width);
        m_TexelSizeY = 1.0f / float(m_Height);
    }
    else
    {
        const int32_t deviceMips = HasMipLevels() ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
        const int32_t images = m_TexData->GetImageCount();
        const int32_t unscaledSize = int32_t(CalculateMipChainSize(m_GLWidth, m_GLHeight, m_Format, deviceMips));
        unscaled = MakeTextureData(m_GLWidth, m_GLHeight, m_Format, unscaledSize, images, deviceMips, true, true);
        if (m_LightmapFormat != kLightmapFormatSpecial)
        {
            const int32_t scaledFormat = IsBlockCompressed(m_Format) ? kTexFormatRGBA32 : m_Format;
            const int32_t scaledSize = int32_t(CalculateMipChainSize(m_GLWidth, m_GLHeight, scaledFormat, deviceMips));
            scaled = MakeTextureData(m_GLWidth, m_GLHeight, scaledFormat, scaledSize, images, deviceMips, true, true);
        }
        if (unscaled == nullptr || (m_LightmapFormat != kLightmapFormatSpecial && scaled == nullptr))
        {
            ErrorStringObject("Texture device images do not fit in memory", GetInstanceID());
            if (scaled != nullptr)
                scaled->Release();
            if (unscaled != nullptr)
                unscaled->Release();
            return;
        }
        FillDeviceImages(scaled, *unscaled);
        if (m_LightmapFormat == kLightmapFormatSpecial)
        {
            // The unscaled block is what the texture handle shows; the data block stays unscaled.
            scaled = unscaled;
            unscaled = m_TexData;
            m_TexData->Retain();
            m_GLWidth = scaled->GetWidth();
            m_GLHeight = scaled->GetHeight();
            m_TexelSizeX = 1.0f / float(m_GLWidth);
            m_TexelSizeY = 1.0f / float(m_GLHeight);
        }
    }

    uint32_t flags = (forceRecreate || !m_Uploaded) ? 3u : 1u;
    if (m_CreationFlags & kUploadFlag4)
        flags += 4;
    if (m_IsReadable)
        flags += 16;
    UploadToHandle(m_TexID, *scaled, flags);
    m_Uploaded = true;
    device->ReleaseSharedTextureData(scaled);

    if ((m_Width == m_GLWidth && m_Height == m_GLHeight) || m_LightmapFormat == kLightmapFormatSpecial)
        unscaled->Release();
    else
    {
        uint32_t unscaledFlags = (forceRecreate || !m_UnscaledUploaded) ? 3u : 1u;
        if (m_CreationFlags & kUploadFlag4)
            unscaledFlags += 4;
        m_UnscaledUploaded = true;
        UploadToHandle(GetUnscaledHandle(), *unscaled, unscaledFlags);
        device->ReleaseSharedTextureData(unscaled);
    }
    device->SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Texture2D::ApplySamplerState()
{
    Super::ApplySamplerState();
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipLevels(), GetActiveTextureColorSpace(), GetShadowSamplingMode(),
                                false);
}

void Texture2D::DeleteDeviceTextures()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_Uploaded)
    {
        device->DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_UnscaledUploaded)
    {
        device->DeleteTexture(m_UnscaledTexID);
        m_UnscaledUploaded = false;
    }
}

void Texture2D::UnloadDeviceCopy(bool force)
{
    if (m_DeviceOnly && !force)
        return;
    DeleteDeviceTextures();
}

void Texture2D::ReloadDeviceCopy()
{
    if (m_DeviceOnly)
        return;
    if (m_TexData != nullptr || m_IsReadable)
    {
        if (m_TexData != nullptr)
            UploadImageData(true);
        return;
    }
    // The CPU data was dropped: read the texture again from its file, keeping the sampler settings.
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr || !IsPersistent())
        return;
    const GLTextureSettings settings = m_TextureSettings;
    manager->ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySamplerState();
}

void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    SharedTextureData* copy =
        VEXEL_NEW(SharedTextureData, kMemTexture, GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture, m_TexData->GetWidth(), m_TexData->GetHeight(),
                  m_TexData->GetFormat(), m_TexData->GetImageSize(), m_TexData->GetImageCount(), m_TexData->GetMipCount(), false, false);
    copy->GetData().assign(m_TexData->GetData().begin(), m_TexData->GetData().end());
    m_TexData->Release();
    m_TexData = copy;
}

void Texture2D::RegenerateMipLevels()
{
    if (m_MipCount <= 1 || m_TexData == nullptr)
        return;
    if (IsBlockCompressed(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    UnshareTextureData();
    for (int32_t image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMaps(LevelData(*m_TexData, image, 0), m_Width, m_Height, 1, m_Format);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_DeviceOnly = true;
    }
    if (IsBlockCompressed(m_Format) || !updateMipmaps)
        ApplyWithoutMipLevels();
    else
        ApplyWithMipLevels();
}

void Texture2D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (mode & 32)
        return;
    if (!m_StreamData.m_Source.empty())
    {
        AddToTextureIDMap(m_TexID, this);
        if (m_UnscaledUploaded)
            AddToTextureIDMap(m_UnscaledTexID, this);
        if (GfxDevice* device = GetGfxDevice())
            if (m_AsyncRecord != nullptr)
                device->WaitForAsyncUpload(m_TexID, m_AsyncRecord, m_AsyncFence, CurrentAsyncUploadBufferSize());
        m_AsyncRecord = nullptr;
        ReleaseTextureData();
        return;
    }
    if (m_TexData != nullptr)
        UploadImageData(false);
}

void Texture2D::AwakeAfterLoadThreaded()
{
    if (!m_StreamData.m_Source.empty())
        QueueAsyncUpload();
}

AsyncUploadRecord* Texture2D::AcquireAsyncUploadRecord()
{
    AsyncUploadManager* manager = GetAsyncUploadManager();
    if (manager == nullptr || m_TexData == nullptr || m_StreamData.m_Source.empty())
        return nullptr;
    AsyncUploadRecord* r = manager->AcquireRecord();
    if (r == nullptr)
        return nullptr;
    r->textureDescription = this;
    r->primaryTexture = m_TexID;
    r->secondaryTexture = 0;
    r->imageSize = m_TexData->GetImageSize();
    r->faceCount = m_TexData->GetImageCount();
    r->width = m_Width;
    r->height = m_Height;
    r->format = m_Format;
    r->mipBias = m_TextureSettings.m_MipBias;
    r->fileOffset = uint32_t(m_StreamData.m_Offset);
    r->path = GetFileSystem().ToAbsolutePath(m_StreamData.m_Source.c_str());
    r->name = GetName();
    r->uploadFlags = m_Uploaded ? 1 : 3;
    for (AsyncUploadConvertedImage& target : r->converted)
        target = AsyncUploadConvertedImage();
    return r;
}

uint32_t Texture2D::AsyncUploadSettings(int32_t mipCount, uint32_t kind) const
{
    uint32_t settings = uint32_t(mipCount & 0xFF) | (uint32_t(m_TextureSettings.GetEffectiveAniso() & 0x3F) << 8) |
                        (kind << kAsyncUploadKindShift) | (uint32_t(m_TextureSettings.m_FilterMode & 0x7) << 22) |
                        (uint32_t(m_TextureSettings.m_WrapMode & 0x3) << 25) | (uint32_t(GetActiveTextureColorSpace() & 0x3) << 27);
    if (m_TexData->GetMipCount() > 1)
        settings |= kAsyncUploadHasMipMaps;
    return settings;
}

void Texture2D::QueueAcquiredUpload(AsyncUploadRecord* record, uint32_t settings)
{
    record->settings = settings;
    m_Uploaded = true;
    m_AsyncRecord = record;
    m_AsyncFence = GetAsyncUploadManager()->QueueUpload(record);
}

void Texture2D::QueueAsyncUpload()
{
    AsyncUploadRecord* r = AcquireAsyncUploadRecord();
    if (r == nullptr)
        return;
    if (GetClassID() == kClassID_Texture2D && (m_CreationFlags & kUploadFlag4))
        r->uploadFlags += 4;

    // The same decisions as the synchronous upload.
    const int32_t mips = HasMipLevels() ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    uint32_t settings = AsyncUploadSettings(mips, 2) | (uint32_t(m_LightmapFormat & 0xF) << kAsyncUploadVariantShift);
    if (NeedsDeviceImages())
    {
        settings |= kAsyncUploadNeedsConversion;
        const int32_t formats[2] = {IsBlockCompressed(m_Format) ? int32_t(kTexFormatRGBA32) : m_Format, m_Format};
        for (int t = 0; t < 2; ++t)
        {
            AsyncUploadConvertedImage& target = r->converted[t];
            target.width = m_GLWidth;
            target.height = m_GLHeight;
            target.format = formats[t];
            target.rowBytes = GetRowBytesFromWidthAndFormat(m_GLWidth, formats[t]);
            target.rowCount = m_GLHeight;
        }
        if (m_LightmapFormat == kLightmapFormatSpecial)
        {
            m_TexelSizeX = 1.0f / float(m_GLWidth);
            m_TexelSizeY = 1.0f / float(m_GLHeight);
        }
    }
    else
    {
        m_TexelSizeX = 1.0f / float(m_Width);
        m_TexelSizeY = 1.0f / float(m_Height);
    }
    if ((m_Width != m_GLWidth || m_Height != m_GLHeight) && m_LightmapFormat != kLightmapFormatSpecial)
    {
        m_UnscaledUploaded = true;
        r->secondaryTexture = m_UnscaledTexID;
        settings |= kAsyncUploadSecondTexture;
    }
    QueueAcquiredUpload(r, settings);
}
