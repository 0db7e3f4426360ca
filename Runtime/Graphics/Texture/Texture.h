// Texture (class 27): the base of every texture kind, with its sampler settings
// (GLTextureSettings) and their re-application to the graphics device, the stored colour space,
// texel size, mip count and device texture handle. Beside it the process-wide texture state: the
// map from texture handle to texture object, the master texture limit and the anisotropic
// filtering mode with the global anisotropy limits.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"

class ImageReference;
class SharedTextureData;

struct GLTextureSettings
{
    int32_t m_FilterMode = 1;  // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0;  // 0 repeat, 1 clamp

    static const char* GetTypeString() { return "GLTextureSettings"; }

    void Reset() { *this = GLTextureSettings(); }
    // Filter into 0..2, wrap into 0..1.
    void CheckConsistency();
    // 1 for point filtering or aniso 0; otherwise the level raised to the global minimum or
    // lowered to the global maximum.
    int32_t GetEffectiveAniso() const;
    // Sends the settings to the device; the wrap becomes clamp for non-power-of-two 2D data on a
    // device without full non-power-of-two support.
    void Apply(TextureHandle texture, int32_t dimension, bool hasMipLevels, int32_t colorSpace, int32_t shadowSamplingMode,
               bool npotData) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

class Texture : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Texture, NamedObject, true)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    void CleanupBeforeDelete() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void SetDefaultValues() override;
    bool IsLeafAsset() const override { return true; }

    virtual int32_t GetDimension() const = 0;
    // 0 compare depths, 1 raw depths, 2 leave the device's compare state alone.
    virtual int32_t GetShadowSamplingMode() const { return 2; }
    virtual TextureHandle GetUnscaledHandle() const { return m_TexID; }
    virtual int32_t GetStoredWidth() const = 0;
    virtual int32_t GetStoredHeight() const = 0;
    virtual bool IsOwnSizeSupported() const { return false; }
    virtual int32_t GetGLWidth() const { return GetStoredWidth(); }
    virtual int32_t GetGLHeight() const { return GetStoredHeight(); }
    bool HasMipLevels() const { return m_MipCount > 1; }
    int32_t GetMipLevelCount() const { return m_MipCount; }
    virtual void ApplySamplerState();
    virtual void UnloadDeviceCopy(bool force) = 0;
    virtual void ReloadDeviceCopy() = 0;
    // Copies one image of the texture into `destination` (converted, with the blit mode; mode 0
    // pads the edges beyond the level). With nearestMip the level nearest the destination's size
    // is read. False when the texture keeps no CPU copy.
    virtual bool ReadImageInto(const ImageReference& destination, int32_t blitMode, bool nearestMip, int32_t image) const;

    TextureHandle GetTextureHandle() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    int32_t GetLightmapFormat() const { return m_LightmapFormat; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space the texture samples in: the stored one under linear rendering, else 0.
    int32_t GetActiveTextureColorSpace() const;

    // Each stores the value and re-applies the sampler state only when it changed.
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    void SetLightmapFormat(int32_t format);
    void SetStoredColorSpace(int32_t colorSpace);
    void SetStoredColorSpaceNoApply(int32_t colorSpace) { m_ColorSpace = colorSpace; }

    // The texture uploaded under a handle, or null.
    static Texture* FindTextureByID(TextureHandle handle);
    // Enters a handle (an existing entry is kept) and removes it.
    static void AddToTextureIDMap(TextureHandle handle, Texture* texture);
    static void RemoveFromTextureIDMap(TextureHandle handle);

    // The number of top mip levels 2D uploads skip; with reload every texture uploads again, then
    // the reload hook runs.
    static void SetMasterTextureLimit(int32_t limit, bool reload = true);
    static int32_t GetMasterTextureLimit();
    // Unloads and reloads the device copies of every texture (the device's resource reload), then
    // runs the reload hook.
    static void ReloadAll(bool unload = true, bool load = true);
    // What runs after every texture was reloaded, with the unload and reload flags of the change
    // (both set for a new limit): the layers above whose data depends on the uploaded textures
    // (procedural materials, the sprites' texture coordinates). Null: nothing; the player installs it.
    typedef void (*TexturesReloadedHook)(bool unload, bool reload);
    static void SetTexturesReloadedHook(TexturesReloadedHook hook);
    static TexturesReloadedHook GetTexturesReloadedHook();
    // 0 disabled, 1 enabled, 2 forced (every filtered texture at least the forced minimum).
    static void SetAnisotropicFilteringMode(int32_t mode, bool force = false);
    static int32_t GetAnisotropicFilteringMode();
    static void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
    static void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    GLTextureSettings m_TextureSettings;
    TextureHandle m_TexID = 0;
    SharedTextureData* m_TexData = nullptr;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;
};
