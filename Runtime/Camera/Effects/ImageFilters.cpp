#include "Runtime/Camera/Effects/ImageFilters.h"
#include <cstring>
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

namespace
{
// The pool's format codes of the device's default and default HDR render-texture formats.
constexpr int32_t kPoolDefaultFormat = 7, kPoolDefaultHDRFormat = 9;
constexpr int32_t kDepthBitsWithDepth = 2;

// The stage in progress, process-wide so that Blit can pair a destination with the source's depth.
struct EffectStage
{
    bool inEffect = false;
    RenderTexture* currentSource = nullptr;
    RenderTexture* finalDestination = nullptr;
};
EffectStage s_Stage;

bool CanUseImageFilters()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderTextures && caps.npotRenderTextureSupport > 0;
}

int32_t ComponentIndex(const Component* owner)
{
    const GameObject* object = owner != nullptr ? owner->GetGameObjectPtr() : nullptr;
    return object != nullptr ? object->GetComponentIndex(owner) : -1;
}

void InsertAt(dynamic_array<ImageFilter>& list, size_t at, const ImageFilter& filter)
{
    list.push_back(filter);
    if (at + 1 < list.size())
    {
        std::memmove(static_cast<void*>(list.data() + at + 1), list.data() + at, (list.size() - 1 - at) * sizeof(ImageFilter));
        list[at] = filter;
    }
}

void RemoveMatching(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].owner != filter.owner || list[i].render != filter.render)
            list[kept++] = list[i];
    list.resize_uninitialized(kept);
}

void ReleaseToPool(RenderTexture* texture)
{
    if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseTempBuffer(texture);
}
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.opaque != 0 ? m_OpaqueFilters : m_FinalFilters;
    const int32_t index = ComponentIndex(filter.owner);
    size_t at = 0;
    for (size_t i = list.size(); i-- > 0;)
        if (ComponentIndex(list[i].owner) <= index)
        {
            at = i + 1;
            break;
        }
    InsertAt(list, at, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    RemoveMatching(m_OpaqueFilters, filter);
    RemoveMatching(m_FinalFilters, filter);
}

RenderTexture* ImageFilters::GetStageSource(bool usesIntermediate, bool forGrab) const
{
    if (m_OpaqueFilters.empty() || (m_FinalFilters.empty() && !usesIntermediate) || (!usesIntermediate && forGrab))
        return m_FirstTexture;
    return m_SecondTexture;
}

RenderTexture* ImageFilters::GetTempBuffer(bool withDepth, bool hdr, int32_t antiAliasing, bool halfWidth, bool halfHeight)
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->GetTempBuffer(halfWidth ? -2 : -1, halfHeight ? -2 : -1, withDepth ? kDepthBitsWithDepth : 0,
                                                 hdr ? kPoolDefaultHDRFormat : kPoolDefaultFormat, 0, 0, antiAliasing);
    if (texture == nullptr)
        return nullptr;
    texture->CorrectTexelSizeSign(false);
    texture->SetName("ImageEffects Temp");
    return texture;
}

void ImageFilters::Prepare(bool usesIntermediate, bool hdr, int32_t antiAliasing)
{
    if (!HasFilters() && !usesIntermediate)
        return;
    if (!CanUseImageFilters())
    {
        static bool reported = false;
        if (!reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        reported = true;
        return;
    }
    // A texture left from a stage that did not finish goes back first.
    ReleaseIntermediates();
    bool opaqueToLDR = false;
    for (const ImageFilter& filter : m_OpaqueFilters)
        opaqueToLDR |= filter.transformsToLDR != 0;
    m_FirstTexture = GetTempBuffer(true, hdr, antiAliasing);
    m_SecondTexture = GetTempBuffer(false, hdr && !opaqueToLDR, antiAliasing);
}

void ImageFilters::ReleaseIntermediates()
{
    if (m_LastTarget == m_SecondTexture)
        m_LastTarget = nullptr;
    ReleaseToPool(m_FirstTexture);
    ReleaseToPool(m_SecondTexture);
    m_FirstTexture = nullptr;
    m_SecondTexture = nullptr;
}

bool ImageFilters::GetTargetSurfaces(RenderTexture* destination, RenderSurface*& color, RenderSurface*& depth)
{
    if (destination == nullptr)
    {
        GfxDevice* device = GetGfxDevice();
        color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
        depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
        return device != nullptr;
    }
    if (destination->EnsureCreated() == nullptr)
        return false;
    const RenderTexture* source = s_Stage.currentSource;
    color = destination->GetColorSurface();
    depth = destination->GetDepthSurface();
    if (s_Stage.inEffect && destination == s_Stage.finalDestination && source != nullptr && source->GetDepthSurface() != nullptr &&
        source->GetWidth() == destination->GetWidth() && source->GetHeight() == destination->GetHeight())
        depth = source->GetDepthSurface();
    return true;
}

void ImageFilters::DoRender(RenderTexture* target, bool usesIntermediate, bool opaqueStage, bool grabbed, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    GfxDevice& device = *GetGfxDevice();
    m_LastTarget = RenderTexture::GetActive();

    RenderTexture* source;
    RenderTexture* stageEnd = target;
    if (opaqueStage)
    {
        source = m_FirstTexture;
        if (usesIntermediate || (!grabbed && !m_FinalFilters.empty()))
            stageEnd = m_SecondTexture;
    }
    else
        source = GetStageSource(usesIntermediate, grabbed);

    const EffectStage saved = s_Stage;
    s_Stage.inEffect = false;
    s_Stage.currentSource = source;
    s_Stage.finalDestination = stageEnd;

    // A copy: an effect may add or remove effects while it runs.
    const dynamic_array<ImageFilter> filters(opaqueStage ? m_OpaqueFilters : m_FinalFilters);
    const size_t count = filters.size();
    RenderTexture* pingPong = nullptr;
    bool chainHDR = hdr;
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = filters[i];
        const bool toLDR = filter.transformsToLDR != 0 && chainHDR;
        RenderTexture* destination = stageEnd;
        if (i + 1 < count)
        {
            if (toLDR)
            {
                RenderTexture* ldr = GetTempBuffer(false, false, 1);
                if (pingPong != nullptr && pingPong != m_FirstTexture && pingPong != m_SecondTexture)
                    ReleaseToPool(pingPong);
                pingPong = ldr;
            }
            else if (pingPong == nullptr)
                pingPong = GetTempBuffer(false, chainHDR, 1);
            destination = pingPong;
        }
        if (toLDR)
            chainHDR = false;

        s_Stage.inEffect = true;
        RenderSurface* color = nullptr;
        RenderSurface* depth = nullptr;
        const bool haveTarget = (destination != nullptr || i + 1 == count) && GetTargetSurfaces(destination, color, depth);
        if (haveTarget)
        {
            if (color != nullptr && color->backBuffer == 0)
                device.DiscardContents(color);
            if (depth != nullptr)
            {
                const RenderSurface* sourceDepth = s_Stage.currentSource != nullptr ? s_Stage.currentSource->GetDepthSurface() : nullptr;
                if ((sourceDepth != nullptr && depth == sourceDepth) || depth->backBuffer != 0)
                    device.ResetRenderSurfaceFlags(depth);
                else
                    device.DiscardContents(depth);
            }
            filter.render(filter.owner, source, destination);
        }
        s_Stage.inEffect = false;

        RenderTexture* previous = source;
        if (toLDR && hdr && previous != nullptr)
        {
            // The HDR texture is not read again: it goes back at once.
            if (previous == m_FirstTexture)
                m_FirstTexture = nullptr;
            if (previous == m_SecondTexture)
                m_SecondTexture = nullptr;
            if (m_LastTarget == previous)
                m_LastTarget = nullptr;
            ReleaseToPool(previous);
            previous = nullptr;
        }
        if (source != nullptr)
            source->CorrectTexelSizeSign(false);
        source = destination;
        pingPong = previous;
    }

    bool drew = count != 0;
    if (usesIntermediate && !opaqueStage && count == 0)
    {
        if (target == nullptr)
            if (RenderSurface* backDepth = device.GetBackBufferDepthSurface())
                backDepth->loadAction = 1;
        Graphics::BlitCopy(source, target);
        drew = true;
    }

    const RenderTexture* stageSource = s_Stage.currentSource;
    if (stageSource != nullptr && stageSource->GetDepthSurface() != nullptr && s_Stage.finalDestination != nullptr)
    {
        RenderSurface* activeDepth = device.GetActiveRenderDepthSurface();
        RenderSurface* sourceDepth = stageSource->GetDepthSurface();
        if (activeDepth != nullptr && activeDepth != sourceDepth && activeDepth->width == sourceDepth->width &&
            activeDepth->height == sourceDepth->height && activeDepth->samples == sourceDepth->samples)
        {
            RenderSurface* activeColor = device.GetActiveRenderColorSurface(0);
            RenderTexture* owner = RenderTexture::GetActive();
            RenderTexture::SetActiveSurfaces(1, &activeColor, sourceDepth, &owner, 0, -1, 0);
        }
    }

    if (drew)
        m_LastTarget = stageEnd;
    if (pingPong != nullptr && pingPong != m_FirstTexture && pingPong != m_SecondTexture && pingPong != stageEnd)
        ReleaseToPool(pingPong);
    if (!opaqueStage)
        ReleaseIntermediates();
    s_Stage = saved;
}
