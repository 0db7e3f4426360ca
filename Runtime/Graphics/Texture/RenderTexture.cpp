#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/RenderCameras.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

namespace
{

const int32_t kColorBytesPerPixel[RenderTexture::kMaxColorFormat + 1] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
const int32_t kDepthBytesPerPixel[RenderTexture::kMaxDepthFormat + 1] = {0, 2, 4};

enum ColorSurfaceOptions : uint32_t
{
    kColorMipLevels = 2,
    kColorSRGB = 4,
    kColorNoTexture = 64,
    kColorGenerateMips = 128,
    kColorResolve = 512
};
enum DepthSurfaceOptions : uint32_t
{
    kDepthShadowMap = 8,
    kDepthPoolOption = 32,
    kDepthNone = 64
};

// Every render texture that has been through its after-load step (main thread only).
ListNode<RenderTexture>& RenderTextures()
{
    static ListNode<RenderTexture> head;
    if (head.next == nullptr)
        head.previous = head.next = &head;
    return head;
}

bool IsDepthOnlyFormat(int32_t format, const GraphicsCaps& caps)
{
    return (format == 1 && caps.supportsRenderTextureFormat[1]) || (format == 3 && caps.hasNativeShadowMaps);
}

// The sample count a surface of the format gets: halved until both masks hold it; a count of 2
// or 3 that is not held falls to 1.
int32_t ChooseSampleCount(int32_t wanted, int32_t colorFormat, int32_t depthFormat, bool sRGB, const GraphicsCaps& caps)
{
    int32_t samples = wanted < 1 ? 1 : (wanted > 8 ? 8 : wanted);
    if (!caps.hasMultiSample)
        return 1;
    const int32_t colorMask = colorFormat >= 0 && colorFormat < kRenderTextureFormatCount
                                  ? (sRGB ? caps.sampleCountMaskSRGB[colorFormat] : caps.sampleCountMask[colorFormat])
                                  : 0;
    const int32_t depthMask = depthFormat >= 0 && depthFormat <= 2 ? caps.depthSampleCountMask[depthFormat] : 0;
    while (samples > 1)
    {
        const int32_t bit = 1 << samples;
        if ((colorMask & bit) != 0 && (depthMask & bit) != 0)
            break;
        samples = samples <= 3 ? 1 : samples / 2;
    }
    return samples;
}

// Bytes of the surfaces a created texture holds, as the device's memory counter sees them.
void AddRenderTextureMemory(int64_t bytes)
{
    if (GfxDevice* device = GetGfxDevice())
        device->GetFrameStats().renderTextureBytes += bytes;
}
}

int64_t CalculateRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat, int32_t depthFormat,
                                         int32_t dimension, bool mipMap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int64_t colorBytes = colorFormat >= 0 && colorFormat <= RenderTexture::kMaxColorFormat ? kColorBytesPerPixel[colorFormat] : 0;
    if ((colorFormat == 1 && caps.supportsRenderTextureFormat[1]) || (colorFormat == 3 && caps.hasNativeShadowMaps))
        colorBytes = 0;
    int64_t size = colorBytes * width * height;
    if (dimension == 4)
        size *= 6;
    else if (dimension == 3)
        size *= volumeDepth;
    if (mipMap && caps.hasRenderTextureMipMaps)
        size += size / 3;
    const int64_t depthBytes = depthFormat >= 0 && depthFormat <= RenderTexture::kMaxDepthFormat ? kDepthBytesPerPixel[depthFormat] : 0;
    return size + int64_t(width) * height * depthBytes;
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = 1;
    m_ListNode.owner = this;
    if (GfxDevice* device = GetGfxDevice())
        m_DepthTexID = device->CreateTextureHandle();
}

RenderTexture::~RenderTexture()
{
    m_ListNode.Unlink();
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureHandle(m_DepthTexID);
}

void RenderTexture::CleanupBeforeDelete()
{
    Release();
    if (const RenderCameraFunctions* cameras = GetRenderCameraFunctions())
        cameras->renderTextureDestroyed(this);
    m_ListNode.Unlink();
    RemoveFromTextureIDMap(m_DepthTexID);
    Super::CleanupBeforeDelete();
}

uint64_t RenderTexture::GetMemoryFootprint() const
{
    return uint64_t(m_AntiAliasing) *
           uint64_t(CalculateRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_Dimension, m_MipMap));
}

void RenderTexture::UpdateMipCountAndTexelSize(bool mipMap)
{
    if (m_Width == 0 || m_Height == 0)
        return;
    m_TexelSizeX = 1.0f / float(m_Width);
    m_TexelSizeY = 1.0f / float(m_Height);
    m_MipCount = mipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

void RenderTexture::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_Width < 2)
        m_Width = 1;
    if (m_Height < 2)
        m_Height = 1;
    if (m_VolumeDepth < 2)
        m_VolumeDepth = 1;
    if (m_AntiAliasing <= 0)
        m_AntiAliasing = 1;
    else if (m_AntiAliasing > 8)
        m_AntiAliasing = 8;
    const bool depthFormat = IsDepthRenderTextureFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    if (m_Dimension == 4)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (depthFormat)
        m_TextureSettings.m_WrapMode = 1;
    m_ListNode.InsertBefore(RenderTextures());
    UpdateMipCountAndTexelSize(m_MipMap);
}

bool RenderTexture::CanUseMipMaps(bool requested) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!requested || !caps.hasRenderTextureMipMaps)
        return false;
    if (m_Dimension == 4 && !caps.hasRenderToCubemapMipLevels)
        return false;
    if (m_Dimension == 3 && !caps.hasRenderTo3DMipLevels)
        return false;
    return true;
}

bool RenderTexture::Create()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDevice();
    if (!caps.hasRenderTextures || device == nullptr)
        return false;
    if (IsCreated())
        return true;
    DestroySurfaces();

    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height", GetInstanceID());
        return false;
    }
    while (m_Width > caps.maxRenderTextureSize || m_Height > caps.maxRenderTextureSize)
    {
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        m_Width = m_Width / 2 < 4 ? 4 : m_Width / 2;
        m_Height = m_Height / 2 < 4 ? 4 : m_Height / 2;
    }
    const bool formatKnown = m_ColorFormat >= 0 && m_ColorFormat < kRenderTextureFormatCount;
    if (!formatKnown || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    const bool npot = !IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height);
    if (npot && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!caps.hasRenderToCubemap || IsDepthRenderTextureFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == 3 && (!caps.has3DTextures || !caps.hasRenderTo3DTexture))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    const bool depthOnly = IsDepthOnlyFormat(m_ColorFormat, caps);
    if (depthOnly && m_DepthFormat == 0)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 "
                            "bit depth buffer.",
                            GetInstanceID());
        m_DepthFormat = 1;
    }
    bool mipMap = CanUseMipMaps(m_MipMap) && !npot;
    int32_t colorFormat = m_ColorFormat;
    if (colorFormat == 9)
        colorFormat = device->GetDefaultHDRRenderTextureFormat();
    else if (colorFormat == 7)
        colorFormat = device->GetDefaultRenderTextureFormat();
    int32_t samples = ChooseSampleCount(m_AntiAliasing, colorFormat, m_DepthFormat, m_SRGB, caps);
    if (m_Dimension != 2)
        samples = 1;
    if (samples > 1)
        mipMap = false;

    // Which surface carries the texture handle.
    TextureHandle colorTexture = 0, resolveTexture = 0, depthTexture = 0;
    const bool resolve = !depthOnly && samples > 1 && !caps.hasMultiSampleAutoResolve;
    if (depthOnly)
        depthTexture = samples == 1 ? m_TexID : 0;
    else if (resolve)
        resolveTexture = m_TexID;
    else
        colorTexture = m_TexID;
    m_DepthIsTexture = false;
    if (!depthOnly && m_Dimension == 2 && samples == 1 && m_DepthFormat > 0 && caps.hasNativeDepthTexture &&
        !caps.noDepthTextureForRenderTextures)
    {
        depthTexture = m_DepthTexID;
        m_DepthIsTexture = true;
    }

    uint32_t colorOptions = 0;
    if (mipMap)
        colorOptions |= kColorMipLevels;
    if (m_GenerateMips)
        colorOptions |= kColorGenerateMips;
    if (m_SRGB)
        colorOptions |= kColorSRGB;
    if (depthOnly)
        colorOptions |= kColorNoTexture;
    m_ColorSurface =
        device->CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, colorFormat, colorOptions);
    if (resolve)
        m_ResolveSurface = device->CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension, colorFormat,
                                                            colorOptions | kColorResolve);

    uint32_t depthOptions = 0;
    if (m_ColorFormat == 3)
    {
        depthOptions |= kDepthShadowMap;
        m_ShadowSamplingMode = 0;
    }
    if (m_DepthSurfaceOption)
        depthOptions |= kDepthPoolOption;
    if (depthTexture == 0 && m_DepthFormat == 0)
        depthOptions |= kDepthNone;
    m_DepthSurface = device->CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthOptions);

    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr || (resolve && m_ResolveSurface == nullptr))
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        DestroySurfaces();
        return false;
    }

    m_RegisteredMemorySize = int64_t(GetMemoryFootprint());
    AddRenderTextureMemory(m_RegisteredMemorySize);
    AddToTextureIDMap(m_TexID, this);
    if (m_DepthIsTexture)
        AddToTextureIDMap(m_DepthTexID, this);
    if (m_ScriptOwned)
    {
        device->HintRenderSurface(m_ColorSurface, 2, -4);
        device->HintRenderSurface(m_DepthSurface, 2, -4);
    }
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    RegisterRenderSurface(m_ColorSurface, this);
    RegisterRenderSurface(m_DepthSurface, this);
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    UpdateMipCountAndTexelSize(mipMap);
    ApplySamplerState();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    GfxDevice* device = GetGfxDevice();
    UnregisterRenderSurface(m_ColorSurface);
    UnregisterRenderSurface(m_DepthSurface);
    AddRenderTextureMemory(-m_RegisteredMemorySize);
    m_RegisteredMemorySize = 0;
    const RenderCameraFunctions* cameras = GetRenderCameraFunctions();
    for (RenderSurface** surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        if (cameras != nullptr)
            cameras->renderSurfaceReleased(*surface, this);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::Release()
{
    if (GetActive(0) == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr, 0, -1, 0);
    }
    DestroySurfaces();
}

RenderTexture* RenderTexture::EnsureCreated()
{
    if (!GetGraphicsCaps().hasRenderTextures)
        return nullptr;
    if (!IsCreated())
        Create();
    return IsCreated() ? this : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    if (texture != nullptr)
        texture = texture->EnsureCreated();
    RenderSurface* color;
    RenderSurface* depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        if (!texture->HasMipLevels())
            mipLevel = 0;
    }
    else
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveSurfaces(1, &color, depth, &texture, mipLevel, cubeFace, flags);
}

bool RenderTexture::SetActiveSurfaces(int32_t count, RenderSurface** colors, RenderSurface* depth, RenderTexture** textures,
                                      int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    RenderSurface* backColor = device->GetBackBufferColorSurface();
    RenderSurface* backDepth = device->GetBackBufferDepthSurface();
    if (count < 1)
        count = 1;
    if (count > kMaxSupportedRenderTargets)
        count = kMaxSupportedRenderTargets;
    RenderSurface* targets[kMaxSupportedRenderTargets] = {};
    for (int32_t i = 0; i < count; ++i)
        targets[i] = colors != nullptr ? colors[i] : nullptr;
    if (!caps.hasRenderTextures)
    {
        count = 1;
        targets[0] = backColor;
        depth = backDepth;
    }
    for (int32_t i = 0; i < count; ++i)
        if (targets[i] == nullptr)
            targets[i] = backColor;
    if (depth == nullptr)
        depth = backDepth;

    RenderTexture* first = textures != nullptr ? textures[0] : nullptr;
    if (first != nullptr && first->m_Dimension == 3)
    {
        if (!first->m_VolumeActiveReported)
        {
            ErrorStringObject("3D RenderTexture cannot be set as active render target", first->GetInstanceID());
            first->m_VolumeActiveReported = true;
        }
        return false;
    }

    RenderTargetSetup setup = MakeRenderTargetSetup(count, targets, depth, mipLevel, cubeFace, 0);
    if (flags & kFlagDontRestoreColorLoad)
        for (int32_t i = 0; i < count; ++i)
            setup.colorLoadAction[i] = 2;
    if (flags & kFlagDontRestoreDepthLoad)
        setup.depthLoadAction = 2;
    // The mip level is that of the first colour surface's chain, 0 for the back buffer.
    const bool backBuffer = targets[0] == nullptr || targets[0]->backBuffer != 0;
    int32_t maxMip = first != nullptr ? first->GetMipLevelCount() - 1 : 0;
    if (backBuffer || maxMip < 0)
        maxMip = 0;
    setup.mipLevel = mipLevel < 0 ? 0 : (mipLevel > maxMip ? maxMip : mipLevel);
    setup.flags = (flags & kFlagForceSet) | ((flags >> 2) & 3u) | ((flags & kFlagDontRestoreColor) << 2);

    // Anti-aliased textures that stop being a target are resolved.
    const int32_t activeCount = device->GetActiveRenderSurfaceCount();
    for (int32_t i = 0; i < activeCount; ++i)
    {
        RenderSurface* active = device->GetActiveRenderColorSurface(i);
        if (active == nullptr)
            continue;
        bool kept = false;
        for (int32_t j = 0; j < count; ++j)
            kept = kept || targets[j] == active;
        if (!kept || (flags & kFlagDontRestoreDepthLoad) != 0)
            if (RenderTexture* owner = FindRenderTextureForSurface(active))
                if (owner->m_AntiAliasing >= 2)
                    owner->ResolveAntiAliasedSurface();
    }

    device->SetRenderTargets(setup);

    if ((flags & kFlagDontSetViewport) == 0)
    {
        RectInt viewport;
        if (backBuffer)
        {
            Camera* camera = GetCurrentRenderCamera();
            if (camera != nullptr && !GetRenderCameraFunctions()->hasResolvedTargetTexture(*camera))
            {
                const Rectf rect = GetRenderCameraFunctions()->getScreenViewportRect(*camera);
                viewport = {int32_t(rect.x), int32_t(rect.y), int32_t(rect.width), int32_t(rect.height)};
            }
            else if (targets[0] != nullptr)
                viewport = {0, 0, targets[0]->width, targets[0]->height};
        }
        else
        {
            const int32_t width = targets[0]->width >> setup.mipLevel, height = targets[0]->height >> setup.mipLevel;
            viewport = {0, 0, width > 0 ? width : 1, height > 0 ? height : 1};
        }
        device->SetViewport(viewport);
    }

    // The back buffer is never drawn flipped.
    if (caps.noRenderTextureFlipY || backBuffer)
        device->SetFlipProjectionY(false);
    else
        device->SetFlipProjectionY(first != nullptr ? first->m_FlipWhenActive : true);
    return true;
}

RenderTexture* RenderTexture::GetActive(int32_t index)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    if (RenderSurface* color = device->GetActiveRenderColorSurface(index))
        return FindRenderTextureForSurface(color);
    return FindRenderTextureForSurface(device->GetActiveRenderDepthSurface());
}

void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, 0, -1, 0);
    ListNode<RenderTexture>& head = RenderTextures();
    for (ListNode<RenderTexture>* node = head.next; node != &head;)
    {
        ListNode<RenderTexture>* next = node->next;
        node->owner->Release();
        node = next;
    }
}

void RenderTexture::DiscardSurfaces(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    RenderSurface* colorSurface = texture != nullptr ? texture->m_ColorSurface : device->GetBackBufferColorSurface();
    RenderSurface* resolveSurface = texture != nullptr ? texture->m_ResolveSurface : nullptr;
    RenderSurface* depthSurface = texture != nullptr ? texture->m_DepthSurface : device->GetBackBufferDepthSurface();
    if (color)
    {
        if (colorSurface != nullptr)
            device->DiscardContents(colorSurface);
        if (resolveSurface != nullptr)
            device->DiscardContents(resolveSurface);
    }
    if (depth && depthSurface != nullptr)
        device->DiscardContents(depthSurface);
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardSurfaces(this, true, true);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !IsCreated())
        return;
    device->ResetRenderSurfaceFlags(m_ColorSurface);
    device->ResetRenderSurfaceFlags(m_DepthSurface);
    device->ResetRenderSurfaceFlags(m_ResolveSurface);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    if (m_ResolveSurface != nullptr)
        if (GfxDevice* device = GetGfxDevice())
            device->ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || EnsureCreated() == nullptr)
        return;
    RenderSurface* destination = m_ColorSurface != nullptr && m_ColorSurface->samples < 2 ? m_ColorSurface : m_ResolveSurface;
    if (destination == nullptr)
        return;
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    if (width > m_Width)
        width = m_Width;
    if (height > m_Height)
        height = m_Height;
    device->GrabIntoRenderTexture(destination, m_DepthSurface, x, y, width, height);
}

void RenderTexture::CorrectTexelSizeSign(bool flipped)
{
    if (GetGraphicsCaps().noRenderTextureFlipY)
        return;
    const float magnitude = m_TexelSizeY < 0.0f ? -m_TexelSizeY : m_TexelSizeY;
    m_TexelSizeY = flipped ? -magnitude : magnitude;
}

void RenderTexture::ApplySamplerState()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t renderer = device->GetRenderer();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore)
    {
        if ((IsHalfOrDepthRenderTextureFormat(m_ColorFormat) && !caps.gles.hasHalfFloatLinearFilter) ||
            (IsFloatRenderTextureFormat(m_ColorFormat) && !caps.gles.hasFloatLinearFilter) ||
            (m_ColorFormat == 1 && !caps.gles.hasDepthLinearFilter))
            m_TextureSettings.m_FilterMode = 0;
    }
    if (IsDepthRenderTextureFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    const bool npot = !IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height);
    m_TextureSettings.Apply(m_TexID, m_Dimension, HasMipLevels(), GetActiveTextureColorSpace(), m_ShadowSamplingMode, npot);
    if (m_DepthIsTexture)
        m_TextureSettings.Apply(m_DepthTexID, m_Dimension, HasMipLevels(), GetActiveTextureColorSpace(), m_ShadowSamplingMode, npot);
}

bool RenderTexture::RefuseWhenCreated(const char* what) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(FormatString("Setting %s of already created render texture is not supported!", what).c_str(), GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int32_t width)
{
    if (RefuseWhenCreated("width"))
        return;
    m_Width = width;
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetHeight(int32_t height)
{
    if (RefuseWhenCreated("height"))
        return;
    m_Height = height;
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("anti-aliasing"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (uint32_t(format) > uint32_t(kMaxDepthFormat))
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    if (RefuseWhenCreated("depth format"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    if (format == 7)
        if (GfxDevice* device = GetGfxDevice())
            format = device->GetDefaultRenderTextureFormat();
    if (uint32_t(format) > uint32_t(kMaxColorFormat))
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    if (RefuseWhenCreated("color format"))
        return;
    m_ColorFormat = format;
    if (IsDepthRenderTextureFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int32_t dimension)
{
    if (RefuseWhenCreated("dimension"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (RefuseWhenCreated("mipmap mode"))
        return;
    m_MipMap = CanUseMipMaps(mipMap);
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (m_MipMap && m_DepthFormat != 0 && !generate)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer", GetInstanceID());
        generate = true;
    }
    if (RefuseWhenCreated("mipmap generation"))
        return;
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("sRGB mode"))
        return;
    GfxDevice* device = GetGfxDevice();
    const int32_t hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 9;
    m_SRGB = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != hdrFormat;
}

void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    if (m_ColorFormat != 3 || m_ShadowSamplingMode == mode)
        return;
    m_ShadowSamplingMode = mode;
    ApplySamplerState();
}
