#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

void LowerResBlitTexture::CleanupBeforeDelete()
{
    RemoveFromTextureIDMap(m_TexID);
    if (GfxDevice* device = GetGfxDevice())
        device->UnregisterNativeTexture(m_TexID);
    m_TexID = 0;
    Super::CleanupBeforeDelete();
}

void LowerResBlitTexture::SetDeviceTexture(TextureHandle handle, int32_t width, int32_t height)
{
    if (m_TexID != handle)
    {
        RemoveFromTextureIDMap(m_TexID);
        m_TexID = handle;
        AddToTextureIDMap(handle, this);
    }
    m_Width = width;
    m_Height = height;
    m_TexelSizeX = width > 0 ? 1.0f / float(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / float(height) : 1.0f;
}
