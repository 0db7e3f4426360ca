// The generator cache and the text module: reuse by settings, expiry by frames, the flushes, the
// overrides a static font refuses, the cursor queries, the generated mesh, and the module's
// interface and life-cycle hooks.
#include <string>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

const ColorRGBA32 kWhiteText(255, 255, 255, 255);

class TextMeshGeneratorTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        GetGraphicsCaps().updateTexturesThroughCPUImage = true;
        m_File = DejaVuFile("DejaVuSans.ttf");
        m_Font = MakeDynamicFont(ReadFile(m_File), 16);
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Time->SetDefaultValues();
        m_Time->ResetTime(true);
        SetManagerInContext(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        FlushTextMeshGenerators();
        SetManagerInContext(kTimeManager, nullptr);
        Object::DeleteObject(m_Time);
        FontTest::TearDown();
    }

    void RunToFrame(uint32_t frame)
    {
        while (m_Time->GetFrameCount() < frame)
            m_Time->Update();
    }

    TextMeshGenerator* Get(const char* text, Font* font, ColorRGBA32 color = kWhiteText, int32_t anchor = 0, int32_t alignment = 0, int32_t size = 0)
    {
        return GetTextMeshGenerator(UTF16String(text), font, anchor, alignment, true, false, color, size, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    }

    Font* MakeStaticFont()
    {
        Font* font = Track(static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        font->SetDefaultValues();
        font->m_FontSize = 16;
        font->m_LineSpacing = 18.0f;
        font->AwakeAfterLoad(4);
        return font;
    }

    std::string m_File;
    Font* m_Font = nullptr;
    TimeManager* m_Time = nullptr;
};

int CountMessages(const LogCapture& log, const char* text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.message.find(text) != std::string::npos;
    return count;
}
}

TEST_F(TextMeshGeneratorTest, TheSameSettingsGiveTheSameGeneratorAndAnyChangeANewOne)
{
    TextMeshGenerator* first = Get("Vexel", m_Font);
    EXPECT_EQ(Get("Vexel", m_Font), first);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 1u);
    EXPECT_NE(Get("Vexel", m_Font, ColorRGBA32(255, 255, 255, 254)), first);
    EXPECT_NE(Get("Vexe", m_Font), first);
    EXPECT_NE(Get("Vexel", m_Font, kWhiteText, 4), first);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 4u);
    // Alignment 3 is the anchor's column: the same key as alignment 2 for anchor 5.
    TextMeshGenerator* right = Get("Vexel", m_Font, kWhiteText, 5, 2);
    EXPECT_EQ(Get("Vexel", m_Font, kWhiteText, 5, 3), right);
    EXPECT_EQ(right->alignment, 2);
    // Two empty texts are equal.
    EXPECT_EQ(Get("", m_Font), Get("", m_Font));
}

TEST_F(TextMeshGeneratorTest, AnyAnchorMatchesTheFirstGeneratorAndAMissStoresUpperLeft)
{
    TextMeshGenerator* middle = Get("abc", m_Font, kWhiteText, 4, 1);
    EXPECT_EQ(Get("abc", m_Font, kWhiteText, TextMeshGenerator::kAnyAnchor, 2), middle);
    TextMeshGenerator* miss = Get("xyz", m_Font, kWhiteText, TextMeshGenerator::kAnyAnchor, TextMeshGenerator::kAlignmentFromAnchor);
    EXPECT_EQ(miss->anchor, 0);
    EXPECT_EQ(miss->alignment, 0);
    EXPECT_EQ(miss->rect.x, 0.0f);
}

TEST_F(TextMeshGeneratorTest, AGeneratorLivesFiveFramesAfterItsLastUse)
{
    RunToFrame(10);
    TextMeshGenerator* generator = Get("kept", m_Font);
    TextMeshGenerator* other = Get("other", m_Font);
    EXPECT_EQ(generator->lastUsed, 10);
    Mesh* mesh = generator->GetMesh();
    const InstanceID meshID = mesh->GetInstanceID();
    RunToFrame(12);
    Get("other", m_Font);
    for (uint32_t frame = 13; frame <= 15; ++frame)
    {
        RunToFrame(frame);
        CollectTextMeshGenerators();
        EXPECT_EQ(GetTextMeshGeneratorCount(), 2u) << frame;
    }
    RunToFrame(16);
    CollectTextMeshGenerators();
    ASSERT_EQ(GetTextMeshGeneratorCount(), 1u);
    EXPECT_EQ(Get("other", m_Font), other);
    // Its mesh went with it.
    EXPECT_EQ(PPtr<Mesh>(meshID).Get(), nullptr);
}

TEST_F(TextMeshGeneratorTest, AStaticFontIgnoresSizeAndStyleAndWarnsOnAMissOnly)
{
    Font* font = MakeStaticFont();
    LogCapture log;
    TextMeshGenerator* generator = Get("abc", font, kWhiteText, 0, 0, 20);
    EXPECT_EQ(generator->fontSize, 0);
    EXPECT_EQ(Get("abc", font, kWhiteText, 0, 0, 20), generator);
    EXPECT_EQ(Get("abc", font, kWhiteText, 0, 0, 0), generator);
    EXPECT_EQ(CountMessages(log, "Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_FLOAT_EQ(generator->rect.height, 18.0f);
    // A dynamic font keeps its size, capped at 500.
    EXPECT_EQ(Get("abc", m_Font, kWhiteText, 0, 0, 900)->fontSize, 500);
}

TEST_F(TextMeshGeneratorTest, TheMeshHasOneSubMeshPerMaterialAndTheTextsBounds)
{
    TextMeshGenerator* generator = Get("a<material=2>b</material>", m_Font);
    Mesh* mesh = generator->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 4u * 26u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 3u);
    EXPECT_EQ(mesh->GetHideFlags(), 61);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles, 0);
    EXPECT_EQ(triangles, (std::vector<uint32_t>{1, 2, 0, 2, 3, 0}));
    mesh->GetTriangles(triangles, 1);
    EXPECT_TRUE(triangles.empty());
    mesh->GetTriangles(triangles, 2);
    EXPECT_EQ(triangles.size(), 6u);
    const Rectf& rect = generator->rect;
    EXPECT_FLOAT_EQ(mesh->GetBounds().m_Center.x, rect.x + rect.width * 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetBounds().m_Extent.y, rect.height * 0.5f);
    EXPECT_EQ(generator->GetCursorPositions().size(), 26u);
}

TEST_F(TextMeshGeneratorTest, AnOverlongTextIsCutAtTheVertexLimit)
{
    LogCapture log;
    TextMeshGenerator* generator = GetTextMeshGenerator(UTF16String(std::string(16383, 'a').c_str()), m_Font, 0, 0, false, false, kWhiteText, 0, 0.0f,
                                                        4.0f, 1.0f, 1.0f, 0);
    EXPECT_EQ(CountMessages(log, "String too long for TextMeshGenerator. Cutting off characters."), 1);
    EXPECT_EQ(generator->GetMesh()->GetVertexCount(), 65532u);
    // The cursor queries clamp to the cut.
    const Vector2f last = GetCursorPosition(*generator, Rectf(), 20000);
    EXPECT_FLOAT_EQ(last.x, generator->GetCursorPositions()[16382].x);
}

TEST_F(TextMeshGeneratorTest, CursorPositionsClampAndFollowTheAnchor)
{
    TextMeshGenerator* generator = Get("ab\ncd", m_Font, kWhiteText, 4, 0);
    const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
    const Rectf area(10.0f, 20.0f, 200.0f, 100.0f);
    const Vector2f offset = generator->GetTextOffset(area);
    EXPECT_FLOAT_EQ(offset.x, 110.0f);
    EXPECT_FLOAT_EQ(offset.y, (20.0f + 120.0f - generator->rect.height) * 0.5f);
    const Vector2f first = GetCursorPosition(*generator, area, -5);
    EXPECT_FLOAT_EQ(first.x, cursors[0].x + offset.x);
    EXPECT_FLOAT_EQ(first.y, cursors[0].y + offset.y);
    const Vector2f end = GetCursorPosition(*generator, area, 99);
    EXPECT_FLOAT_EQ(end.x, cursors[5].x + offset.x);
    EXPECT_FLOAT_EQ(end.y, cursors[5].y + offset.y);

    // The anchor rows and columns, and no offset for an anchor outside them.
    struct Case
    {
        int32_t anchor;
        float x, y;
    };
    const float h = generator->rect.height;
    for (const Case& c : {Case{0, 10.0f, 20.0f}, Case{2, 210.0f, 20.0f}, Case{7, 110.0f, 120.0f - h}, Case{8, 210.0f, 120.0f - h}, Case{12, 0.0f, 0.0f}})
    {
        generator->anchor = c.anchor;
        EXPECT_FLOAT_EQ(generator->GetTextOffset(area).x, c.x) << c.anchor;
        EXPECT_FLOAT_EQ(generator->GetTextOffset(area).y, c.y) << c.anchor;
    }
}

TEST_F(TextMeshGeneratorTest, TheCursorIndexIsTheNearestCharacterOnThePointsLine)
{
    TextMeshGenerator* generator = Get("abc\ndef", m_Font);
    const dynamic_array<Vector2f>& c = generator->GetCursorPositions();
    const float lineHeight = generator->GetLineHeight();
    const Rectf area;
    struct Case
    {
        Vector2f point;
        int32_t index;
    };
    const Case cases[] = {
        {Vector2f(-50.0f, 1.0f), 0},                                     // left of the first line
        {Vector2f((c[1].x + c[2].x) * 0.5f + 0.5f, 1.0f), 2},            // just right of a midpoint
        {Vector2f((c[1].x + c[2].x) * 0.5f - 0.5f, 1.0f), 1},            // just left of it
        {Vector2f(500.0f, 1.0f), 3},                                     // right of the first line
        {Vector2f(-50.0f, lineHeight + 1.0f), 4},                        // left of the second line
        {Vector2f(500.0f, lineHeight + 1.0f), 7},                        // right of the last character
        {Vector2f(c[5].x + 0.5f, lineHeight * 10.0f), 7},                // below the last line
    };
    for (const Case& test : cases)
        EXPECT_EQ(GetCursorStringIndex(*generator, area, test.point), test.index) << test.point.x << ", " << test.point.y;
}

TEST_F(TextMeshGeneratorTest, TheModulePublishesTheCacheAndTiesItToTheEngine)
{
    ASSERT_EQ(GetITextRendering(), nullptr);
    CreateTextRenderingModule();
    ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().TextRenderingUpdate, &CollectTextMeshGenerators);
    EXPECT_EQ(GetFontRebuildHooks().refreshAllText, &RefreshAllTextAfterFontRebuild);

    TextMeshGenerator* generator = text->GetTextMeshGenerator(UTF16String("abc"), m_Font, 0, 3, true, true, kWhiteText, 0, 0.0f, 16.0f, 1.0f, 1.0f, 0);
    EXPECT_EQ(text->GetTextMeshGenerator(UTF16String("abc"), m_Font, 0, 0, true, true, kWhiteText, 0, 0.0f, 16.0f, 1.0f, 1.0f, 0), generator);
    EXPECT_EQ(text->GetCursorPosition(*generator, Rectf(), 1).x, generator->GetCursorPositions()[1].x);
    EXPECT_EQ(text->GetCursorStringIndex(*generator, Rectf(), Vector2f(-1.0f, 1.0f)), 0);

    // A finished scene load empties the cache; the next lookup builds again.
    GetEngineEventCallbacks().sceneLoadCompleted.Invoke();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0u);
    Get("abc", m_Font);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 1u);
    // The frame hook collects.
    RunToFrame(m_Time->GetFrameCount() + 6);
    GetPlayerLoopHooks().TextRenderingUpdate();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0u);

    Get("abc", m_Font);
    DestroyTextRenderingModule();
    EXPECT_EQ(GetITextRendering(), nullptr);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0u);
    EXPECT_EQ(GetPlayerLoopHooks().TextRenderingUpdate, nullptr);
    EXPECT_EQ(GetFontRebuildHooks().refreshAllText, nullptr);
    // Scene loads no longer reach the cache.
    Get("abc", m_Font);
    GetEngineEventCallbacks().sceneLoadCompleted.Invoke();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 1u);
}

TEST_F(TextMeshGeneratorTest, CharacterIndexAtWidthCountsTheCharactersThatFit)
{
    const float a = RenderReferenceGlyph(m_File, 'a', 16).advance, b = RenderReferenceGlyph(m_File, 'b', 16).advance;
    struct Case
    {
        const char* text;
        float width;
        int32_t index;
    };
    const Case cases[] = {
        {"", 10.0f, 0},
        {"ab", a - 0.5f, 0},
        {"ab", a + b, 2},        // exactly the sum fits
        {"ab", a + b - 0.5f, 1},
        {"a\tb", 1000.0f, -1},   // a tab has no advance
        {"ab\t", a + 0.5f, 1},   // the overflow comes first
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharacterIndexAtWidth(*m_Font, UTF16String(c.text), 0, 0, c.width), c.index) << c.text << " " << c.width;
}
