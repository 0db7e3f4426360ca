#include "Tools/ContentBuilder/TextureContent.h"
#include <initializer_list>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

TextureContent::~TextureContent()
{
    for (Object* texture : std::initializer_list<Object*>{m_Checker, m_Cube, m_Volume})
        if (texture != nullptr)
            DestroyObjectHighLevel(texture);
}

bool TextureContent::AddTextures(SerializedFileWriter& writer, int64_t pathID)
{
    m_Checker = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (m_Checker == nullptr)
        return false;
    m_Checker->SetDefaultValues();
    m_Checker->SetName("Checker");
    if (!m_Checker->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipMapsWanted) || m_Checker->GetTextureData() == nullptr)
        return false;
    uint8_t* pixels = m_Checker->GetTextureData()->GetData().data();
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const uint8_t grey = ((x / 4 + y / 4) % 2) != 0 ? 200 : 60;
            uint8_t* p = pixels + (y * 16 + x) * 4;
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    CreateMipMaps(pixels, 16, 16, 1, kTexFormatRGBA32);
    writer.AddObject(*m_Checker, pathID);

    m_Cube = static_cast<Cubemap*>(Object::Produce(kClassID_Cubemap, 0, kMemBaseObject, kRegisterLocking));
    if (m_Cube == nullptr)
        return false;
    m_Cube->SetDefaultValues();
    m_Cube->SetName("Sky Cube");
    if (!m_Cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipMapsWanted, 6) || m_Cube->GetTextureData() == nullptr)
        return false;
    SharedTextureData& faces = *m_Cube->GetTextureData();
    for (int32_t face = 0; face < 6; ++face)
    {
        uint8_t* level0 = faces.GetData().data() + int64_t(face) * faces.GetImageSize();
        for (int32_t i = 0; i < 8 * 8; ++i)
        {
            level0[i * 4] = level0[i * 4 + 1] = level0[i * 4 + 2] = uint8_t(40 * face + 20);
            level0[i * 4 + 3] = 255;
        }
        CreateMipMaps(level0, 8, 8, 1, kTexFormatRGBA32);
    }
    m_Cube->GetSettings().m_WrapMode = 0;
    writer.AddObject(*m_Cube, pathID + 1);

    m_Volume = static_cast<Texture3D*>(Object::Produce(kClassID_Texture3D, 0, kMemBaseObject, kRegisterLocking));
    if (m_Volume == nullptr)
        return false;
    m_Volume->SetDefaultValues();
    m_Volume->SetName("Fog Volume");
    if (!m_Volume->InitTexture(4, 4, 4, kTexFormatAlpha8, true))
        return false;
    for (int32_t i = 0; i < 64; ++i)
        m_Volume->GetVoxelData()[i] = uint8_t(60 * (i / 16));
    CreateMipMaps(m_Volume->GetVoxelData(), 4, 4, 4, kTexFormatAlpha8);
    writer.AddObject(*m_Volume, pathID + 2);
    return true;
}
