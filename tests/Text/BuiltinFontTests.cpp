// The built-in font "Arial.ttf" as the content builder writes it into the built-in resources file,
// loaded through the persistent manager as the player loads it: a dynamic font embedding DejaVu
// Sans with its texture and material references, and the font that fonts without a face for a
// character draw it with.
#include <string>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "tests/Text/TextTestSupport.h"

using namespace texttest;

TEST_F(BuiltinFontTest, ArialIsADynamicFontEmbeddingDejaVuSans)
{
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(kClassID_Font, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_STREQ(font->GetName(), "Arial");
    EXPECT_EQ(font->m_FontSize, 16);
    const std::string file = ReadFile(GetBuiltinFontFilePath());
    ASSERT_EQ(font->GetFontData().size(), file.size());
    EXPECT_EQ(std::string(font->GetFontData().data(), font->GetFontData().size()), file);
    ASSERT_EQ(font->m_FontNames.size(), 2u);
    EXPECT_EQ(font->m_FontNames[0], "DejaVu Sans");
    EXPECT_EQ(font->m_FontNames[1], "Arial");
    EXPECT_GT(font->m_Ascent, 0.0f);

    // Its texture and material are the resources of the same name.
    EXPECT_EQ(font->m_Texture.GetInstanceID(), GetBuiltinResourceManager().GetResourceInstanceID(kClassID_Texture2D, "Arial.ttf"));
    EXPECT_EQ(font->m_DefaultMaterial, GetBuiltinResourceManager().GetResourceInstanceID(kClassID_Material, "Arial.ttf"));
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->m_Texture.Get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetStoredWidth(), 256);
    EXPECT_EQ(texture->GetStoredFormat(), kTexFormatAlpha8);

    const std::u16string text = u"Vexel";
    ASSERT_TRUE(font->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), 0, 0, nullptr, 0, 1.0f));
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('V', 0, 0), RenderReferenceGlyph(GetBuiltinFontFilePath(), 'V', 16).advance);
}

TEST_F(BuiltinFontTest, AFontWithNoFaceDrawsWithTheBuiltinFont)
{
    Font* broken = MakeDynamicFont(std::string(300, '#'), 16, "Missing Everywhere");
    const std::u16string text = u"Ag";
    ASSERT_TRUE(broken->RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), 0, 0, nullptr, 0, 1.0f));
    EXPECT_FLOAT_EQ(broken->GetCharacterAdvance('A', 0, 0), RenderReferenceGlyph(GetBuiltinFontFilePath(), 'A', 16).advance);
    EXPECT_GT(broken->GetCharacterAdvance('g', 0, 0), 0.0f);
}
