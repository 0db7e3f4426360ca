// The built-in font "Arial.ttf" as the content builder writes it into the built-in resources file,
// loaded through the persistent manager as the player loads it: a dynamic font embedding DejaVu
// Sans with its texture and its material (the colour shader over the font's texture), and the font
// that fonts without a face for a character draw it with; and the texture a font without its own
// draws with.
#include <string>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "ScriptApi/Text/TextClasses.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/GUIShaderContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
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
    EXPECT_EQ(font->m_DefaultMaterial.GetInstanceID(), GetBuiltinResourceManager().GetResourceInstanceID(kClassID_Material, "Arial.ttf"));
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

TEST_F(BuiltinFontTest, TheFontMaterialIsTheFontShaderOverTheFontTexture)
{
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(kClassID_Font, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    Vexel::Material* material = font->m_DefaultMaterial.Get();
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Font Material");
    // The shader is the font shader of the same file (the texture's alpha over the vertex colour, not
    // the colour shader, which would draw every glyph as a box), whether or not it is loaded.
    EXPECT_EQ(material->GetShaderInstanceID(), GetPersistentManager()->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, kBuiltinFontShaderPathID));
    const VexelPropertySheet& saved = material->GetSavedProperties();
    ASSERT_EQ(saved.m_TexEnvs.count(PropertyNameToID("_MainTex")), 1u);
    EXPECT_EQ(saved.m_TexEnvs.at(PropertyNameToID("_MainTex")).m_Texture.GetInstanceID(), font->m_Texture.GetInstanceID());
    ASSERT_EQ(saved.m_Colors.count(PropertyNameToID("_Color")), 1u);
    EXPECT_EQ(saved.m_Colors.at(PropertyNameToID("_Color")).r, 1.0f);
    EXPECT_EQ(saved.m_Colors.at(PropertyNameToID("_Color")).a, 1.0f);

    // The script property answers the same material.
    VexelEngine::Font_Instance* managed = reinterpret_cast<VexelEngine::Font_Instance*>(GetManagedWrapper(font));
    ManagedObjectHeader* answer = VexelEngine::Font_get_material(managed, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer, reinterpret_cast<ManagedObjectHeader*>(GetManagedWrapper(material)));
}

TEST_F(FontTest, AFontWithoutItsOwnTextureUsesItsMaterialsMainTexture)
{
    Font* font = MakeDynamicFont(ReadFile(GetBuiltinFontFilePath()));
    Texture2D* own = FontTexture(*font);
    ASSERT_NE(own, nullptr);
    Texture2D* other = Track(static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking)));
    other->SetDefaultValues();
    Vexel::Material* withTexture = Track(MakeContentMaterial("With Texture", 0, {}, {{"_MainTex", other->GetInstanceID()}}));
    Vexel::Material* withoutTexture = Track(MakeContentMaterial("Without Texture", 0, {{"_Color", ColorRGBA(1, 1, 1, 1)}}, {}));
    ASSERT_NE(withTexture, nullptr);
    ASSERT_NE(withoutTexture, nullptr);

    const struct
    {
        bool ownTexture;
        Vexel::Material* material;
        InstanceID expected;
    } cases[] = {{true, withTexture, own->GetInstanceID()},
                 {false, withTexture, other->GetInstanceID()},
                 {false, withoutTexture, 0},
                 {false, nullptr, 0}};
    for (const auto& c : cases)
    {
        font->m_Texture = c.ownTexture ? PPtr<Texture>(own) : PPtr<Texture>();
        font->m_DefaultMaterial = PPtr<Vexel::Material>(c.material);
        EXPECT_EQ(font->GetTexture(), c.expected) << "own texture " << c.ownTexture << ", material " << (c.material != nullptr ? c.material->GetName() : "none");
    }
    font->m_Texture = PPtr<Texture>(own);
}
