#include "Tools/ContentBuilder/FontContent.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/GUIShaderContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    Font* s_Font = nullptr;
    Texture2D* s_Texture = nullptr;
    Vexel::Material* s_Material = nullptr;
}

const char* GetBuiltinFontFilePath() { return VEXEL_BUILTIN_FONT_FILE; }

bool ReadFontFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return !bytes.empty();
}

bool AddBuiltinFont(SerializedFileWriter& writer, ContentIdentifiers& identifiers, const std::string& fileName)
{
    std::string bytes;
    if (!ReadFontFile(GetBuiltinFontFilePath(), bytes))
    {
        std::fprintf(stderr, "vexel_content_builder: cannot read the built-in font file %s\n", GetBuiltinFontFilePath());
        return false;
    }
    s_Texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    s_Font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
    if (s_Texture == nullptr || s_Font == nullptr)
        return false;
    s_Texture->SetDefaultValues();
    s_Texture->SetName("Font Texture");
    // A 2D texture from the start, so that the material's 2D property takes it; the font gives
    // it its size when it first lays glyphs out.
    if (!s_Texture->InitTexture(1, 1, kTexFormatAlpha8, 0))
        return false;

    s_Font->SetDefaultValues();
    s_Font->SetName("Arial");
    s_Font->m_ConvertCase = Font::kDynamicFont;
    s_Font->m_FontSize = 16;
    s_Font->m_FontNames.push_back(EngineString("Arial"));
    s_Font->m_Texture = PPtr<Texture>(s_Texture);
    // The font's glyphs draw with the font shader: the vertex colour, covered by the texture's alpha.
    s_Material = MakeContentMaterial("Font Material", identifiers.GetOrAssignInstanceID(fileName, kBuiltinFontShaderPathID),
                                     {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {{"_MainTex", s_Texture->GetInstanceID()}});
    if (s_Material == nullptr)
        return false;
    s_Font->m_DefaultMaterial = PPtr<Vexel::Material>(s_Material);
    s_Font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    writer.AddObject(*s_Material, kBuiltinFontMaterialPathID);
    writer.AddObject(*s_Font, kBuiltinFontPathID);
    writer.AddObject(*s_Texture, kBuiltinFontTexturePathID);
    return true;
}

void ReleaseBuiltinFont()
{
    if (s_Font != nullptr)
        Object::DeleteObject(s_Font);
    if (s_Texture != nullptr)
        Object::DeleteObject(s_Texture);
    if (s_Material != nullptr)
        Object::DeleteObject(s_Material);
    s_Material = nullptr;
    s_Font = nullptr;
    s_Texture = nullptr;
}
