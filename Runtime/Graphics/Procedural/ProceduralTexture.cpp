#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
// The 1 x 1 placeholder, ARGB32 opaque red.
const uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};
const int32_t kPlaceholderFormat = 5;
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
ProceduralTexture::~ProceduralTexture() = default;

void ProceduralTexture::CleanupBeforeDelete()
{
    UnloadFromDevice();
    Super::CleanupBeforeDelete();
}

void ProceduralTexture::UpdateTextureFormat()
{
    m_Output.textureFormat = GetProceduralTextureFormat(m_Output.outputFormat);
    // Normal maps are generated with their channels already in place.
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
    m_Output.usageMode = m_LightmapFormat;
}

void ProceduralTexture::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_Output.textureID = GetInstanceID();
    if ((mode & 4) == 0 && m_Material == nullptr)
        m_Material = dynamic_pptr_cast<ProceduralMaterial>(IDToPointer(m_SubstanceMaterial));
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_Output.textureState == kStateNone || m_Output.textureState == kStatePlaceholder)
            UploadBakedData();
    }
    else if (m_Output.textureState == kStateNone)
        UploadPlaceholder();
    UpdateTextureFormat();
}

void ProceduralTexture::SetMaterial(ProceduralMaterial* material)
{
    if (m_Material == nullptr)
        m_Material = material;
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material)
{
    auto* clone = static_cast<ProceduralTexture*>(Object::Produce(kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (clone == nullptr)
        return nullptr;
    clone->SetDefaultValues();
    clone->AwakeAfterLoad(4);
    clone->m_SubstanceMaterial = material.GetInstanceID();
    clone->m_Material = &material;
    // The clone's device texture is the placeholder its after-load step uploaded: its own uploaded
    // mark and state value say what the device holds, so they are not taken from the source.
    const uint32_t state = clone->m_Output.textureState;
    const uint32_t uploaded = clone->m_Output.textureFlags & kFlagUploaded;
    clone->m_Output = source.m_Output;
    clone->m_Output.textureID = clone->GetInstanceID();
    clone->m_Output.textureState = state;
    clone->m_Output.textureFlags =
        (source.m_Output.textureFlags & ~uint32_t(kFlagClearedOnClone | kFlagUploaded)) | kFlagReplaceSource | uploaded;
    clone->m_SourceTextureID = source.m_TexID;
    clone->SetName(source.GetName());
    clone->SetLightmapFormat(source.GetLightmapFormat());
    clone->SetStoredColorSpace(source.GetStoredColorSpace());
    return clone;
}

void ProceduralTexture::TakeDescriptor(const ProceduralOutputDesc& descriptor)
{
    const uint32_t flags = m_Output.textureFlags, state = m_Output.textureState;
    m_Output = descriptor;
    m_Output.textureFlags = flags;
    m_Output.textureState = state;
    m_Output.hasContent = m_Uploaded.width != 0;
}

void ProceduralTexture::UnloadFromDevice()
{
    if ((m_Output.textureFlags & kFlagUploaded) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_Output.textureFlags &= ~kFlagUploaded;
    m_Output.textureState = kStateNone;
}

void ProceduralTexture::ApplySettings(bool mipmapped, int32_t colorSpace)
{
    auto powerOfTwo = [](int32_t v) { return v > 0 && (v & (v - 1)) == 0; };
    const bool npot = !powerOfTwo(m_Uploaded.width) || !powerOfTwo(m_Uploaded.height);
    m_TextureSettings.Apply(m_TexID, GetDimension(), mipmapped, colorSpace, GetShadowSamplingMode(), npot);
}

void ProceduralTexture::UploadBakedData()
{
    UnloadFromDevice();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    m_TexelSizeX = 1.0f / float(m_BakedParameters.width);
    m_TexelSizeY = m_BakedParameters.height != 0 ? 1.0f / float(m_BakedParameters.height) : 1.0f;
    const int32_t colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DWithLimits(*device, m_TexID, m_BakedData.data(), int64_t(m_BakedData.size()), m_BakedParameters.width,
                              m_BakedParameters.height, m_BakedParameters.mipLevels, m_BakedParameters.textureFormat, 2,
                              m_LightmapFormat, colorSpace, GetMasterTextureLimit());
    AddToTextureIDMap(m_TexID, this);
    m_Output.textureFlags |= kFlagUploaded;
    m_Output.textureState = kStateBaked;
    m_Uploaded = m_BakedParameters;
    m_MipCount = m_Uploaded.mipLevels;
    ApplySettings(m_BakedParameters.mipLevels != 1, colorSpace);
    // The device holds the pixels now; the buffer keeps its room.
    m_BakedData.clear();
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromDevice();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->UploadTexture2D(m_TexID, 2, kPlaceholderPixel, 4, 1, 1, kPlaceholderFormat, 1, 1, 0, 0);
    AddToTextureIDMap(m_TexID, this);
    m_Output.textureFlags |= kFlagUploaded;
    m_Output.textureState = kStatePlaceholder;
    m_TextureSettings.Apply(m_TexID, GetDimension(), false, 0, GetShadowSamplingMode(), false);
}

void ProceduralTexture::ReloadDeviceCopy()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    // The baked pixels went to the device and were not kept: reading the texture from its file
    // again brings them back, and its after-load step uploads them.
    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr && IsPersistent())
        manager->ReloadFromDisk(this);
}
