// Cubemap (class 89): a Texture2D whose data block holds six square faces as six images. It keeps
// Texture2D's data model, serialized fields, pixel access and CPU-copy rules and changes creation,
// upload (through the device's cube slot, clamped, without the master texture limit), the streamed
// upload's description (six faces, unconverted) and mip regeneration.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DTransfer.h"
#include "Runtime/Objects/Managers/StoredReference.h"

class Cubemap : public Texture2D
{
    VEXEL_DECLARE_OBJECT_CLASS(Cubemap, Texture2D, false)
public:
    enum { kFaceCount = 6 };

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    int32_t GetDimension() const override { return 4; }
    // Square power-of-two faces; the image count asked for is ignored (always six).
    bool InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags = kMipMapsWanted, int32_t imageCount = 1,
                     int32_t mipCount = -1, intptr_t nativeTexture = 0) override;
    void UploadImageData(bool forceRecreate) override;
    // The six faces of m_StreamData for the upload manager's cube upload, without conversion.
    void QueueAsyncUpload() override;
    void RegenerateMipLevels() override;

    const dynamic_array<InstanceID>& GetSourceTextures() const { return m_SourceTextures; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    bool AcceptsStoredImages(int32_t width, int32_t height, int32_t imageCount) const override
    {
        return width == height && imageCount == kFaceCount;
    }

private:
    // The 2D textures the faces came from; stored, not used at run time.
    dynamic_array<InstanceID> m_SourceTextures;
};

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReferenceArray<StoredTexture2D>(m_SourceTextures, "m_SourceTextures", transfer);
    transfer.Align();
}
