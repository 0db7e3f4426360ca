// RenderTexture (class 84): a texture the graphics device draws into. It holds the description of
// its device surfaces (size, anti-aliasing, colour and depth formats, dimension, mip levels, sRGB)
// and creates them on first use: a colour surface, a depth surface and, for anti-aliased textures
// on devices that cannot sample multisampled surfaces, a resolve surface. SetActive makes a texture
// (or the back buffer) the device's render target with its load and store actions, viewport and
// vertical flip. It keeps no CPU pixels.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Graphics/Texture/Texture.h"

struct RenderSurface;

class RenderTexture : public Texture
{
    VEXEL_DECLARE_OBJECT_CLASS(RenderTexture, Texture, false)
public:
    enum { kClassVersion = 1, kMaxColorFormat = 21, kMaxDepthFormat = 2 };
    // SetActive flags.
    enum ActiveFlags : uint32_t
    {
        kFlagDontSetViewport = 1 << 0,
        kFlagDontRestoreColor = 1 << 1,
        kFlagDontRestoreColorLoad = 1 << 2,
        kFlagDontRestoreDepthLoad = 1 << 3,
        kFlagForceSet = 1 << 4
    };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    uint64_t GetMemoryFootprint() const override;

    int32_t GetDimension() const override { return m_Dimension; }
    int32_t GetShadowSamplingMode() const override { return m_ShadowSamplingMode; }
    int32_t GetStoredWidth() const override { return m_Width; }
    int32_t GetStoredHeight() const override { return m_Height; }
    void ApplySamplerState() override;
    void UnloadDeviceCopy(bool) override {}
    void ReloadDeviceCopy() override {}

    // False (with the reason logged) when the device cannot make the surfaces; true when created.
    bool Create();
    // Destroys the surfaces; the texture returns to its described state. Releasing the active
    // texture first makes the back buffer active.
    void Release();
    // Creates the surfaces when needed; null when the texture cannot be created.
    RenderTexture* EnsureCreated();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }

    // Makes `texture` (null: the back buffer) the device's render target. Flags: ActiveFlags.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t cubeFace = -1, uint32_t flags = 0);
    static bool SetActiveSurfaces(int32_t count, RenderSurface** colors, RenderSurface* depth, RenderTexture** textures,
                                  int32_t mipLevel, int32_t cubeFace, uint32_t flags);
    // The render texture owning the device's active colour surface `index` (or, without one there,
    // its active depth surface); null for the back buffer and surfaces no render texture owns.
    static RenderTexture* GetActive(int32_t index = 0);
    // Every render texture that has been through its after-load step.
    static void ReleaseAll();

    void DiscardContents();
    // A null texture means the back buffer.
    static void DiscardSurfaces(RenderTexture* texture, bool color, bool depth);
    void MarkRestoreExpected();
    void ResolveAntiAliasedSurface();
    // Copies a rectangle of the active target into the texture (grab passes, image effects).
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    void CorrectTexelSizeSign(bool flipped);

    // Setters refuse (with an error) once the texture is created.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetAntiAliasing(int32_t samples);
    void SetDepthFormat(int32_t format);
    void SetColorFormat(int32_t format);
    void SetDimension(int32_t dimension);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetShadowSamplingMode(int32_t mode);
    void SetVolumeDepth(int32_t depth) { m_VolumeDepth = depth; }
    void SetScriptOwned(bool owned) { m_ScriptOwned = owned; }
    void SetDepthSurfaceOption(bool option) { m_DepthSurfaceOption = option; }
    void SetFlipWhenActive(bool flip) { m_FlipWhenActive = flip; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool IsScriptOwned() const { return m_ScriptOwned; }
    bool GetDepthSurfaceOption() const { return m_DepthSurfaceOption; }
    bool GetFlipWhenActive() const { return m_FlipWhenActive; }
    bool IsDepthTexture() const { return m_DepthIsTexture; }
    TextureHandle GetDepthTextureHandle() const { return m_DepthTexID; }
    RenderSurface* GetColorSurface() const { return m_ColorSurface; }
    RenderSurface* GetDepthSurface() const { return m_DepthSurface; }
    RenderSurface* GetResolveSurface() const { return m_ResolveSurface; }

    // Mip levels the device allows for the requested flag and the texture's dimension.
    bool CanUseMipMaps(bool requested) const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void DestroySurfaces();
    void UpdateMipCountAndTexelSize(bool mipMap);
    // The setters' refusal once created; true when refused.
    bool RefuseWhenCreated(const char* what) const;

    int32_t m_Width = 256, m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = 0;
    int32_t m_DepthFormat = 2;
    int32_t m_Dimension = 2;
    int32_t m_ShadowSamplingMode = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_ScriptOwned = false;
    bool m_DepthSurfaceOption = false;
    bool m_FlipWhenActive = true;
    bool m_DepthIsTexture = false;
    bool m_VolumeActiveReported = false;
    TextureHandle m_DepthTexID = 0;
    RenderSurface* m_ColorSurface = nullptr;
    RenderSurface* m_ResolveSurface = nullptr;
    RenderSurface* m_DepthSurface = nullptr;
    int64_t m_RegisteredMemorySize = 0;
    ListNode<RenderTexture> m_ListNode;
};

// Bytes of the surfaces of one sample: colour (cube x 6, volume x depth, a third more with
// device mip levels) plus depth.
int64_t CalculateRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat, int32_t depthFormat,
                                         int32_t dimension, bool mipMap);

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
