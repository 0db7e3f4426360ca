#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/TempRenderTexturePool.h"

namespace
{
// Counts the textures the pool made, for their names (main thread only).
int32_t s_CreatedCount = 0;

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// A size argument below 1 is the current camera's size divided by its negation; 0 without one.
int32_t SizeFromCamera(int32_t requested, bool width)
{
    if (requested >= 1)
        return requested;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return 0;
    const PixelRect rect = camera->GetPixelRect();
    const int32_t size = width ? rect.width : rect.height;
    return requested < 0 ? size / -requested : size;
}
}

RenderTexture* GetTemporaryRenderTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags,
                                         int32_t readWrite, int32_t antiAliasing)
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    GfxDevice* device = GetGfxDevice();
    if (pool == nullptr || device == nullptr)
        return nullptr;
    if (format == 9)
        format = device->GetDefaultHDRRenderTextureFormat();
    else if (format == 7)
        format = device->GetDefaultRenderTextureFormat();
    const bool sRGB = readWrite != 1 && GetActiveColorSpace() == 1 && format != device->GetDefaultHDRRenderTextureFormat();
    const bool cube = (flags & kTempBufferCube) != 0;
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        width = SizeFromCamera(width, true);
        height = SizeFromCamera(height, false);
        if (width < 1 || height < 1)
            return nullptr;
    }
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;

    // What a reused texture must match; the script-owned bit only changes how it is handed out.
    TempRenderTextureRequest request;
    request.width = width;
    request.height = height;
    request.depth = depthFormat;
    request.format = format;
    request.readWrite = sRGB ? 1 : 0;
    request.antiAliasing = antiAliasing;
    request.flags = flags & (kTempBufferCube | kTempBufferDepthSurfaceOption);
    const bool scriptOwned = (flags & kTempBufferScriptOwned) != 0;

    for (TempRenderTextureEntry& entry : pool->GetEntries())
    {
        if (entry.inUse || !TempRenderTextureEntryMatches(entry, request))
            continue;
        Object* object = IDToPointer(entry.texture);
        if (object == nullptr || object->GetClassID() != kClassID_RenderTexture)
            continue;
        RenderTexture* texture = static_cast<RenderTexture*>(object);
        entry.inUse = true;
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_Aniso = 0;
        settings.m_WrapMode = 1;
        texture->ApplySamplerState();
        texture->SetScriptOwned(scriptOwned);
        if (scriptOwned)
            texture->DiscardContents();
        return texture;
    }

    ++s_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(61);
    texture->SetName(FormatString("TempBuffer %d %ix%i", s_CreatedCount, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(cube ? 4 : 2);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceOption((flags & kTempBufferDepthSurfaceOption) != 0);
    texture->SetScriptOwned(scriptOwned);
    texture->AwakeAfterLoad(4);
    if (!scriptOwned)
        texture->Create();
    pool->AddEntry(request, texture->GetInstanceID(), true);
    return texture;
}

void ReleaseTemporaryRenderTexture(RenderTexture* texture)
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (texture == nullptr || pool == nullptr)
        return;
    for (TempRenderTextureEntry& entry : pool->GetEntries())
        if (entry.inUse && entry.texture == texture->GetInstanceID())
        {
            entry.inUse = false;
            entry.lastUsedFrame = pool->GetFrame();
            return;
        }
    ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
}
