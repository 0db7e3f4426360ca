#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Serialization/Preload/LoadOperation.h"

namespace
{
// The device's physical memory (0 when unknown, which the derived flags accept).
void FinishCapabilities(GfxDevice&) { SetupDerivedGraphicsCaps(GetGraphicsCaps(), GetPhysicalMemoryMB()); }

// A new device starts with the back buffer as the active render target.
void ActivateBackBuffer() { RenderTexture::SetActive(nullptr, 0, -1, 0); }

void ReloadAllTextures() { Texture::ReloadAll(true, true); }

bool QueueTextureUpload(Object& object, AsyncUploadRecord*& record, int32_t& fence)
{
    record = nullptr;
    fence = 0;
    if (!IsDerivedFromClassID(object.GetClassID(), kClassID_Texture2D))
        return false;
    Texture2D& texture = static_cast<Texture2D&>(object);
    texture.QueueAsyncUpload();
    texture.GetAsyncUploadTicket(record, fence);
    return record != nullptr;
}

bool PendingTextureUpload(Object& object, void*& upload, int32_t& value)
{
    AsyncUploadRecord* record = nullptr;
    value = 0;
    if (IsDerivedFromClassID(object.GetClassID(), kClassID_Texture2D))
        static_cast<Texture2D&>(object).GetAsyncUploadTicket(record, value);
    upload = record;
    return record != nullptr;
}

bool IsTextureUploadDone(void* upload, int32_t value)
{
    return AsyncUploadManager::IsUploadDone(static_cast<AsyncUploadRecord*>(upload), value);
}
}

void ApplyQualityLevelToTextures(const QualitySetting& level, int)
{
    Texture::SetMasterTextureLimit(level.textureQuality, true);
    Texture::SetAnisotropicFilteringMode(level.anisotropicTextures, false);
}

void InstallTextureModule()
{
    GfxDeviceCreationHooks hooks = GetGfxDeviceCreationHooks();
    hooks.finishCapabilities = &FinishCapabilities;
    hooks.createRenderTextureMap = &CreateRenderSurfaceMap;
    hooks.activateBackBuffer = &ActivateBackBuffer;
    SetGfxDeviceCreationHooks(hooks);
    GfxResourceReloadHooks reload;
    reload.releaseRenderTextures = &RenderTexture::ReleaseAll;
    reload.reloadTextures = &ReloadAllTextures;
    SetGfxResourceReloadHooks(reload);
    SetMasterTextureLimitQuery(&Texture::GetMasterTextureLimit);
    SetAsyncTextureUploadFunction(&QueueTextureUpload);
    AddQualityLevelApplyFunction(&ApplyQualityLevelToTextures);
    LoadUploadHooks upload;
    upload.pendingUpload = &PendingTextureUpload;
    upload.isUploadDone = &IsTextureUploadDone;
    SetLoadUploadHooks(upload);
}
