#include "Tools/ContentBuilder/BuiltinResourcesContent.h"
#include <algorithm>
#include <cstdio>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/GUISkinContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr int64_t kSpotCookiePathID = 10001;
constexpr int32_t kSpotCookieSize = 32;

// "Soft.psd", the render settings' default spot cookie: white, its alpha falling smoothly from 1 at
// the centre to 0 at the inscribed circle, clamped so the cone's edge stays dark.
Texture2D* MakeSpotCookie()
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetDefaultValues();
    texture->SetName("Soft.psd");
    if (!texture->InitTexture(kSpotCookieSize, kSpotCookieSize, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    uint8_t* pixels = texture->GetTextureData()->GetData().data();
    for (int32_t y = 0; y < kSpotCookieSize; ++y)
        for (int32_t x = 0; x < kSpotCookieSize; ++x)
        {
            const float dx = (float(x) + 0.5f) / kSpotCookieSize * 2.0f - 1.0f, dy = (float(y) + 0.5f) / kSpotCookieSize * 2.0f - 1.0f;
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            uint8_t* pixel = pixels + (size_t(y) * kSpotCookieSize + size_t(x)) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = uint8_t(fall * fall * 255.0f + 0.5f);
        }
    texture->GetSettings().m_WrapMode = 1;
    return texture;
}
}

bool WriteBuiltinResources(const std::string& folder, ContentIdentifiers& identifiers, bool checkShaders)
{
    const char kName[] = "vexel default resources";
    // Every program of the built-in shaders compiles before any is written.
    std::string error;
    if (checkShaders && !CheckBuiltinShaders(error))
    {
        std::fprintf(stderr, "vexel_content_builder: %s\n", error.c_str());
        return false;
    }
    SerializedFileWriter writer(identifiers, kName, false);
    if (!AddBuiltinShaders(writer))
        return false;
    AddBuiltinMeshes(writer);
    // The sprite renderers' default material, over the built-in sprite shader.
    Vexel::Material* spriteMaterial =
        MakeContentMaterial("Sprites-Default", identifiers.GetOrAssignInstanceID(kName, kSpritesDefaultShaderPathID), {}, {});
    if (spriteMaterial != nullptr)
        writer.AddObject(*spriteMaterial, kSpritesDefaultMaterialPathID);
    Texture2D* spotCookie = MakeSpotCookie();
    if (spotCookie != nullptr)
        writer.AddObject(*spotCookie, kSpotCookiePathID);
    const std::string path = JoinPath(folder, kName);
    // The skin names the font, so it comes after it.
    const bool written = spriteMaterial != nullptr && spotCookie != nullptr && AddBuiltinFont(writer, identifiers, kName) &&
                         AddBuiltinSkin(writer, identifiers, kName) && writer.WriteToFile(path.c_str());
    if (spriteMaterial != nullptr)
        Object::DeleteObject(spriteMaterial);
    if (spotCookie != nullptr)
        Object::DeleteObject(spotCookie);
    ReleaseBuiltinSkin();
    ReleaseBuiltinFont();
    ReleaseBuiltinMeshes();
    if (!written)
        std::fprintf(stderr, "vexel_content_builder: could not write %s\n", path.c_str());
    return written;
}
