#include "Tools/ContentBuilder/TextureContent.h"
#include "Runtime/Camera/Services/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

TextureContent::~TextureContent()
{
    if (m_Checker != nullptr)
        DestroyObjectHighLevel(m_Checker);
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
    return true;
}
