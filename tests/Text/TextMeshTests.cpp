// TextMesh: its mesh built from the cached generator in the built-in font (anchoring, alignment,
// scale, the z offset), rebuilt only on change and after a font texture rebuild, its stored form,
// the mesh renderer that draws it, and the font and text-mesh script calls through the engine's
// script assembly.
#include <cmath>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "ScriptApi/Text/TextClasses.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

class TextMeshTest : public BuiltinFontTest
{
protected:
    void SetUp() override
    {
        BuiltinFontTest::SetUp();
        CreateTextRenderingModule();
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        m_GameObjects.clear();
        DestroyTextRenderingModule();
        BuiltinFontTest::TearDown();
    }

    TextMesh& NewTextMesh(const char* text, int16_t anchor = 0, int16_t alignment = 0)
    {
        const char* names[] = {"Transform", nullptr};
        GameObject& gameObject = CreateGameObject("Label", names);
        m_GameObjects.push_back(&gameObject);
        TextMesh& textMesh = *static_cast<TextMesh*>(AddComponent(gameObject, TextMesh::kClassID, nullptr, nullptr));
        textMesh.m_Anchor = anchor;
        textMesh.m_Alignment = alignment;
        textMesh.SetText(text);
        return textMesh;
    }

    // The generator the text mesh laid its text out with.
    TextMeshGenerator& GeneratorOf(const TextMesh& textMesh)
    {
        return *GetTextMeshGenerator(UTF16String(textMesh.m_Text.c_str()), textMesh.GetFont(), textMesh.m_Anchor, textMesh.m_Alignment,
                                     textMesh.m_RichText, false, textMesh.m_Color, textMesh.m_FontSize, 0.0f, textMesh.m_TabSize,
                                     textMesh.m_LineSpacing, 1.0f, textMesh.m_FontStyle);
    }

    std::vector<Vector3f> Vertices(TextMesh& textMesh)
    {
        Mesh* mesh = textMesh.GetMesh();
        std::vector<Vector3f> vertices(mesh->GetVertexCount());
        mesh->GetVertices(vertices.data());
        return vertices;
    }

    std::vector<GameObject*> m_GameObjects;
};

void ExpectBounds(const AABB& bounds, float minX, float minY, float maxX, float maxY)
{
    EXPECT_NEAR(bounds.m_Center.x - bounds.m_Extent.x, minX, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y - bounds.m_Extent.y, minY, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.x + bounds.m_Extent.x, maxX, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y + bounds.m_Extent.y, maxY, 1e-4f);
}
}

TEST_F(TextMeshTest, ANewTextMeshStartsAtItsOriginAndExtendsRightAndDown)
{
    TextMesh& textMesh = NewTextMesh("abc");
    Font* font = textMesh.GetFont();
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "Arial");
    const TextMeshGenerator& generator = GeneratorOf(textMesh);
    const float s = font->m_PixelScale, w = generator.rect.width, h = generator.rect.height;
    ASSERT_GT(w, 0.0f);
    ExpectBounds(textMesh.GetMesh()->GetBounds(), 0.0f, -h * s, w * s, 0.0f);
    // Every glyph lies inside the text's rectangle.
    for (const Vector3f& v : Vertices(textMesh))
    {
        EXPECT_GE(v.x, -1e-4f);
        EXPECT_LE(v.x, w * s + 1e-4f);
        EXPECT_LE(v.y, 1e-4f);
        EXPECT_GE(v.y, -h * s - 1e-4f);
        EXPECT_EQ(v.z, 0.0f);
    }
    EXPECT_EQ(textMesh.GetMesh()->GetHideFlags(), 61);
}

TEST_F(TextMeshTest, ItsMeshRendererDrawsTheTextWithTheFontMaterialInAnEmptySlot)
{
    TextMesh& textMesh = NewTextMesh("abc");
    MeshRenderer* renderer = textMesh.GetGameObject().QueryComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetCachedMesh(), textMesh.GetMesh());
    const InstanceID fontMaterial = textMesh.GetFont()->m_DefaultMaterial.GetInstanceID();
    EXPECT_NE(fontMaterial, 0);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterialID(0), fontMaterial);
    // The renderer's bounds follow the text.
    textMesh.SetText("abcdef");
    const AABB& mesh = textMesh.GetMesh()->GetBounds();
    const AABB& local = renderer->GetLocalAABB();
    EXPECT_FLOAT_EQ(local.m_Extent.x, mesh.m_Extent.x);
    EXPECT_FLOAT_EQ(local.m_Center.x, mesh.m_Center.x);
    // A material of the renderer's own stays in its slot.
    renderer->SetMaterial(fontMaterial + 1000, 0);
    textMesh.SetupMeshRenderer();
    EXPECT_EQ(renderer->GetMaterialID(0), fontMaterial + 1000);
}

TEST_F(TextMeshTest, TheAnchorPlacesTheRectangleAndAlignmentKeepsTheBlockInPlace)
{
    struct Case
    {
        int16_t anchor, alignment;
        float minX, maxY;  // in widths and heights of the text
    };
    const Case cases[] = {{4, 0, -0.5f, 0.5f}, {8, 0, -1.0f, 1.0f}, {0, 2, 0.0f, 0.0f}, {4, 1, -0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        TextMesh& textMesh = NewTextMesh("ab\ncde", c.anchor, c.alignment);
        const TextMeshGenerator& generator = GeneratorOf(textMesh);
        const float s = textMesh.GetFont()->m_PixelScale, w = generator.rect.width * s, h = generator.rect.height * s;
        ExpectBounds(textMesh.GetMesh()->GetBounds(), c.minX * w, (c.maxY - 1.0f) * h, (c.minX + 1.0f) * w, c.maxY * h);
    }
}

TEST_F(TextMeshTest, CharacterSizeScalesAndTheZOffsetMovesEveryVertex)
{
    TextMesh& textMesh = NewTextMesh("");
    textMesh.m_CharacterSize = 3.0f;
    textMesh.m_OffsetZ = 0.5f;
    textMesh.SetText("Vexel");
    const TextMeshGenerator& generator = GeneratorOf(textMesh);
    const float s = 3.0f * textMesh.GetFont()->m_PixelScale;
    ExpectBounds(textMesh.GetMesh()->GetBounds(), 0.0f, -generator.rect.height * s, generator.rect.width * s, 0.0f);
    for (const Vector3f& v : Vertices(textMesh))
        EXPECT_EQ(v.z, 0.5f);
}

TEST_F(TextMeshTest, OnlyAChangedTextOrColourRebuilds)
{
    TextMesh& textMesh = NewTextMesh("abc");
    const uint32_t built = textMesh.GetMeshUpdateCount();
    textMesh.SetText("abc");
    textMesh.SetColor(ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(textMesh.GetMeshUpdateCount(), built);
    textMesh.SetColor(ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(textMesh.GetMeshUpdateCount(), built + 1);
    std::vector<ColorRGBA32> colors(textMesh.GetMesh()->GetVertexCount());
    textMesh.GetMesh()->GetColors32(colors.data());
    EXPECT_EQ(colors[0].g, 0);
    textMesh.SetText("abcd");
    EXPECT_EQ(textMesh.GetMeshUpdateCount(), built + 2);
    EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 20u);
}

TEST_F(TextMeshTest, AFontTextureRebuildRebuildsEveryTextMesh)
{
    TextMesh& textMesh = NewTextMesh("abc");
    const uint32_t built = textMesh.GetMeshUpdateCount();
    RebuildAllDynamicFonts();
    EXPECT_EQ(textMesh.GetMeshUpdateCount(), built + 1);
    // The glyphs are back in the texture for the new mesh.
    EXPECT_TRUE(textMesh.GetFont()->HasCharacterInTexture('a', 0, 0));
}

TEST_F(TextMeshTest, TheStoredFormKeepsEveryField)
{
    TextMesh& source = NewTextMesh("stored");
    source.m_OffsetZ = 0.25f;
    source.m_CharacterSize = 2.0f;
    source.m_LineSpacing = 1.5f;
    source.m_Anchor = 7;
    source.m_Alignment = 2;
    source.m_TabSize = 8.0f;
    source.m_FontSize = 24;
    source.m_FontStyle = 3;
    source.m_RichText = false;
    source.m_Color = ColorRGBA32(1, 2, 3, 4);
    source.m_Font = PPtr<Font>(source.GetFont());
    // Without the game-object reference: the streamed bytes are the text mesh's own fields.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes, TransferInstructionFlags(kTransferSkipHierarchyReferences));
    // Length, "stored" and padding; three floats; two int16; a float; two int32; the flag and
    // padding; the font reference (int32 and int64); the colour.
    EXPECT_EQ(bytes.size(), size_t(4 + 8 + 12 + 4 + 4 + 8 + 4 + 12 + 4));
    TextMesh& copy = NewTextMesh("");
    ReadObjectFromVector(copy, bytes, TransferInstructionFlags(kTransferSkipHierarchyReferences));
    EXPECT_EQ(copy.m_Text, "stored");
    EXPECT_EQ(copy.m_OffsetZ, 0.25f);
    EXPECT_EQ(copy.m_CharacterSize, 2.0f);
    EXPECT_EQ(copy.m_LineSpacing, 1.5f);
    EXPECT_EQ(copy.m_Anchor, 7);
    EXPECT_EQ(copy.m_Alignment, 2);
    EXPECT_EQ(copy.m_TabSize, 8.0f);
    EXPECT_EQ(copy.m_FontSize, 24);
    EXPECT_EQ(copy.m_FontStyle, 3);
    EXPECT_FALSE(copy.m_RichText);
    EXPECT_EQ(copy.m_Color.b, 3);
    EXPECT_EQ(copy.m_Font.GetInstanceID(), source.m_Font.GetInstanceID());
}

// The script side ----------------------------------------------------------------------------

namespace
{
int s_Rebuilt = 0;
int s_OwnCallback = 0;
void CountRebuilt(void*, ManagedObjectHeader*, const MethodRecord*) { ++s_Rebuilt; }
void CountOwnCallback(void*, const MethodRecord*) { ++s_OwnCallback; }
MethodRecord s_CountRebuilt = MakeMethod<&CountRebuilt>("CountRebuilt", kMethodStatic);
MethodRecord s_CountOwnCallback = MakeMethod<&CountOwnCallback>("CountOwnCallback", kMethodStatic);

template<class T>
T* Managed(Object& object)
{
    return reinterpret_cast<T*>(GetManagedWrapper(&object));
}
}

TEST_F(TextMeshTest, ScriptsSetTheTextAndAClampedColour)
{
    TextMesh& textMesh = NewTextMesh("abc");
    VexelEngine::TextMesh_Instance* managed = Managed<VexelEngine::TextMesh_Instance>(textMesh);
    ASSERT_NE(managed, nullptr);
    VexelEngine::TextMesh_set_text(managed, ScriptingStringNew("from script"), nullptr);
    EXPECT_EQ(textMesh.m_Text, "from script");
    VexelEngine::Color color{2.0f, 0.5f, -1.0f, 1.0f};
    VexelEngine::TextMesh_set_color(managed, color, nullptr);
    EXPECT_EQ(textMesh.m_Color.r, 255);
    EXPECT_EQ(textMesh.m_Color.g, 128);
    EXPECT_EQ(textMesh.m_Color.b, 0);
    const VexelEngine::Color back = VexelEngine::TextMesh_get_color(managed, nullptr);
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_FLOAT_EQ(back.g, 128.0f / 255.0f);
}

TEST_F(TextMeshTest, ScriptsReadGlyphsOnceTheyAreRequested)
{
    Font* font = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSans.ttf")), 16);
    VexelEngine::Font_Instance* managed = Managed<VexelEngine::Font_Instance>(*font);
    ASSERT_NE(managed, nullptr);
    VexelEngine::CharacterInfo info{};
    info.index = -7;
    EXPECT_EQ(VexelEngine::Font_GetCharacterInfo(managed, 'Q', &info, 16, 0, nullptr), 0);
    EXPECT_EQ(info.index, -7) << "a failed query leaves the record alone";
    VexelEngine::Font_RequestCharactersInTexture(managed, ScriptingStringNew("Q"), 16, 0, nullptr);
    ASSERT_EQ(VexelEngine::Font_GetCharacterInfo(managed, 'Q', &info, 16, 0, nullptr), 1);
    EXPECT_EQ(info.index, 'Q');
    EXPECT_EQ(info.size, 16) << "the caller's size, although the glyph is stored under 0";
    EXPECT_FLOAT_EQ(info.width, RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), 'Q', 16).advance);
    VexelEngine::CharacterInfo again{};
    ASSERT_EQ(VexelEngine::Font_GetCharacterInfo(managed, 'Q', &again, 16, 0, nullptr), 1);
    EXPECT_EQ(again.uv.x, info.uv.x);
    EXPECT_EQ(again.uv.height, info.uv.height);

    EXPECT_EQ(VexelEngine::Font_HasCharacter(managed, '\t', nullptr), 0);
    EXPECT_EQ(VexelEngine::Font_HasCharacter(managed, ' ', nullptr), 1);
    EXPECT_EQ(VexelEngine::Font_HasCharacter(managed, 0xE123, nullptr), 1);

    font->m_FontNames.clear();
    ManagedArray* names = VexelEngine::Font_get_fontNames(managed, nullptr);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->length, 0u);
    font->m_FontNames.push_back(EngineString("Vexel Sans"));
    names = VexelEngine::Font_get_fontNames(managed, nullptr);
    ASSERT_EQ(names->length, 1u);
    EXPECT_EQ(ScriptingStringToUtf8(names->At<ManagedString*>(0)), "Vexel Sans");
    // A font without a material answers none.
    EXPECT_EQ(VexelEngine::Font_get_material(managed, nullptr), nullptr);
}

TEST_F(TextMeshTest, ATextureRebuildRaisesTheScriptEventOnce)
{
    Font* font = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSans.ttf")), 16);
    VexelEngine::Font_Instance* managed = Managed<VexelEngine::Font_Instance>(*font);
    ManagedDelegate* handler = NewDelegate(&::Action1_Class, nullptr, &s_CountRebuilt);
    VexelEngine::Font_add_textureRebuilt(nullptr, handler, nullptr);
    VexelEngine::Font_set_textureRebuildCallback(managed, NewDelegate(&VexelEngine::TextureRebuildCallback_Class, nullptr, &s_CountOwnCallback), nullptr);
    s_Rebuilt = s_OwnCallback = 0;
    font->InvokeTextureRebuilt();
    EXPECT_EQ(s_Rebuilt, 1);
    EXPECT_EQ(s_OwnCallback, 1);
    VexelEngine::Font_remove_textureRebuilt(nullptr, handler, nullptr);
    font->InvokeTextureRebuilt();
    EXPECT_EQ(s_Rebuilt, 1);
    EXPECT_EQ(s_OwnCallback, 2);
}
