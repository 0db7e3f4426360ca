// ProceduralTexture (class 186): one output of a procedural material. Its pixels come from the
// material's generation; until then it shows the baked pixels stored with it or a 1 x 1 opaque red
// placeholder. It describes itself to its material with an embedded ProceduralOutputDesc.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Graphics/Texture/Texture.h"

class ProceduralMaterial;

// The size and format of pixels: the baked ones stored with the texture, or the last upload.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 62;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

class ProceduralTexture : public Texture
{
    VEXEL_DECLARE_OBJECT_CLASS(ProceduralTexture, Texture, false)
public:
    // textureFlags values; textureState values.
    enum : uint32_t { kFlagUploaded = 2, kFlagReplaceSource = 4, kFlagClearedOnClone = 8 };
    enum : uint32_t { kStateNone = 0, kStatePlaceholder = 1, kStateBaked = 3, kStateGenerated = 4 };

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override { UpdateTextureFormat(); }
    bool IsLeafAsset() const override { return false; }

    int32_t GetDimension() const override { return 2; }
    int32_t GetStoredWidth() const override { return m_Uploaded.width; }
    int32_t GetStoredHeight() const override { return m_Uploaded.height; }
    void UnloadDeviceCopy(bool) override { UnloadFromDevice(); }
    void ReloadDeviceCopy() override;

    const ProceduralOutputDesc& GetOutputDesc() const { return m_Output; }
    InstanceID GetMaterialID() const { return m_SubstanceMaterial; }
    ProceduralMaterial* GetCachedMaterial() const { return m_Material; }
    // Sets the cached material when it is empty.
    void SetMaterial(ProceduralMaterial* material);
    const TextureParameters& GetUploadedParameters() const { return m_Uploaded; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }

    // A new output for a cloned material: the source's description and settings under its own id,
    // remembering the source's device texture, which it replaces in the material's properties once
    // it has content of its own. Null when the object cannot be made.
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material);
    TextureHandle GetSourceTextureID() const { return m_SourceTextureID; }

    // Takes an output description back, keeping this texture's own flags word and state.
    void TakeDescriptor(const ProceduralOutputDesc& descriptor);
    void ResetUploadedRecord() { m_Uploaded = TextureParameters(); }
    void UnloadFromDevice();
    void UploadBakedData();
    void UploadPlaceholder();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void UpdateTextureFormat();
    void ApplySettings(bool mipmapped, int32_t colorSpace);

    InstanceID m_SubstanceMaterial = 0;
    ProceduralMaterial* m_Material = nullptr;
    TextureParameters m_Uploaded;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureHandle m_SourceTextureID = 0;
    ProceduralOutputDesc m_Output;
};
