#include "Tools/ContentBuilder/FontContent.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    Font* s_Font = nullptr;
    Texture2D* s_Texture = nullptr;

    // The material in the least form its class allows (its name): the material class is not
    // part of this build, so its own transfer cannot write it.
    std::vector<uint8_t> MaterialRecord(const char* name)
    {
        const std::string text(name);
        std::vector<uint8_t> bytes;
        const uint32_t length = uint32_t(text.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(length >> (8 * i)));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return bytes;
    }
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

    s_Font->SetDefaultValues();
    s_Font->SetName("Arial");
    s_Font->m_ConvertCase = Font::kDynamicFont;
    s_Font->m_FontSize = 16;
    s_Font->m_FontNames.push_back(EngineString("Arial"));
    s_Font->m_Texture = PPtr<Texture>(s_Texture);
    s_Font->m_DefaultMaterial = identifiers.GetOrAssignInstanceID(fileName, kBuiltinFontMaterialPathID);
    s_Font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    writer.AddRawObject(kClassID_Material, MaterialRecord("Font Material"), kBuiltinFontMaterialPathID);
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
    s_Font = nullptr;
    s_Texture = nullptr;
}
