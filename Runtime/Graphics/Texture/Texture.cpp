#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

namespace
{
// Process-wide texture state; main thread only.
int32_t s_MasterTextureLimit = 0;
int32_t s_AnisoMode = 1;
const int32_t kForcedMinAniso = 9, kForcedMaxAniso = 16;
int32_t s_UserMinAniso = 1, s_UserMaxAniso = 16;
Texture::TexturesReloadedHook s_TexturesReloaded = nullptr;

void TexturesReloaded(bool unload, bool reload)
{
    if (s_TexturesReloaded != nullptr)
        s_TexturesReloaded(unload, reload);
}

// Handle to texture object. Made on first use and kept for the whole process, so that textures
// destroyed during shutdown still find it.
TextureIdMap& TextureObjects()
{
    static TextureIdMap* map = new TextureIdMap();
    return *map;
}

// Every live texture, in instance-id order (procedural textures included).
void CollectTextures(dynamic_array<Object*>& textures) { Object::FindAllDerivedObjects(kClassID_Texture, textures, true); }
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = m_FilterMode < 0 ? 0 : (m_FilterMode > 2 ? 2 : m_FilterMode);
    m_WrapMode = m_WrapMode < 0 ? 0 : (m_WrapMode > 1 ? 1 : m_WrapMode);
}

int32_t GLTextureSettings::GetEffectiveAniso() const
{
    if (m_FilterMode == 0 || m_Aniso == 0)
        return 1;
    if (m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    if (m_Aniso > s_UserMaxAniso)
        return s_UserMaxAniso;
    return m_Aniso;
}

void GLTextureSettings::Apply(TextureHandle texture, int32_t dimension, bool hasMipLevels, int32_t colorSpace,
                              int32_t shadowSamplingMode, bool npotData) const
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    int32_t wrap = m_WrapMode;
    if (npotData && dimension == 2 && GetGraphicsCaps().npotSupport < 2)
        wrap = 1;
    device->SetTextureParams(texture, dimension, m_FilterMode, wrap, GetEffectiveAniso(), hasMipLevels, colorSpace, m_MipBias,
                             shadowSamplingMode);
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    GfxDevice* device = GetGfxDevice();
    m_TexID = device != nullptr ? device->CreateTextureHandle() : 0;
}

Texture::~Texture() = default;

bool Texture::ReadImageInto(const ImageReference&, int32_t, bool, int32_t) const
{
    ErrorStringObject("Texture is not accessible.", GetInstanceID());
    return false;
}

void Texture::CleanupBeforeDelete()
{
    RemoveFromTextureIDMap(m_TexID);
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureHandle(m_TexID);
    m_TexID = 0;
    Super::CleanupBeforeDelete();
}

void Texture::SetDefaultValues()
{
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int32_t Texture::GetActiveTextureColorSpace() const
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::ApplySamplerState()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipLevels(), GetActiveTextureColorSpace(), GetShadowSamplingMode(), false);
}

void Texture::SetFilterMode(int32_t mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySamplerState();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySamplerState();
}

void Texture::SetWrapMode(int32_t mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySamplerState();
}

void Texture::SetLightmapFormat(int32_t format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySamplerState();
}

void Texture::SetStoredColorSpace(int32_t colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySamplerState();
}

Texture* Texture::FindTextureByID(TextureHandle handle) { return reinterpret_cast<Texture*>(TextureObjects().Get(handle)); }

void Texture::AddToTextureIDMap(TextureHandle handle, Texture* texture)
{
    if (handle != 0 && TextureObjects().Get(handle) == 0)
        TextureObjects().Set(handle, reinterpret_cast<intptr_t>(texture));
}

void Texture::RemoveFromTextureIDMap(TextureHandle handle)
{
    if (handle != 0)
        TextureObjects().Remove(handle);
}

void Texture::SetMasterTextureLimit(int32_t limit, bool reload)
{
    if (limit == s_MasterTextureLimit)
        return;
    s_MasterTextureLimit = limit;
    if (!reload)
        return;
    dynamic_array<Object*> textures(kMemTempAlloc);
    CollectTextures(textures);
    for (Object* object : textures)
    {
        if (object->GetClassID() == kClassID_ProceduralTexture)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        texture->UnloadDeviceCopy(false);
        texture->ReloadDeviceCopy();
    }
    TexturesReloaded(true, true);
}

int32_t Texture::GetMasterTextureLimit() { return s_MasterTextureLimit; }

void Texture::ReloadAll(bool unload, bool load)
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(kClassID_Texture, ids, true);
    for (InstanceID id : ids)
    {
        Object* object = IDToPointer(id);
        if (object == nullptr || object->GetClassID() == kClassID_ProceduralTexture)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        if (unload)
            texture->UnloadDeviceCopy(false);
        if (load)
            texture->ReloadDeviceCopy();
    }
    TexturesReloaded(unload, load);
}

void Texture::SetTexturesReloadedHook(TexturesReloadedHook hook) { s_TexturesReloaded = hook; }
Texture::TexturesReloadedHook Texture::GetTexturesReloadedHook() { return s_TexturesReloaded; }

void Texture::SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 1)
        SetGlobalAnisoLimits(1, kForcedMaxAniso);
    else
        SetGlobalAnisoLimits(kForcedMinAniso, kForcedMaxAniso);
    dynamic_array<Object*> textures(kMemTempAlloc);
    CollectTextures(textures);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySamplerState();
}

int32_t Texture::GetAnisotropicFilteringMode() { return s_AnisoMode; }

void Texture::SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    s_UserMinAniso = minimum;
    s_UserMaxAniso = maximum;
    if (minimum <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void Texture::GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_UserMinAniso;
    maximum = s_UserMaxAniso;
}
