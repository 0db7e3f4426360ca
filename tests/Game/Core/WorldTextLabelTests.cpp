// The world text label on two real text meshes under a session: its data record (made on first
// request, kept only when it is a label's), the refresh that writes both texts and fades both
// meshes in over one second during a run (the last step exactly on the title's own colour), the
// menus and the editor left alone, and a label missing a mesh reporting it each frame of the fade.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/WorldTextLabel.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Text/TextMesh.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    const Color kLabelTitleColour{1.0f, 0.5f, 0.0f, 1.0f};
    constexpr int32_t kLabelRunState = 1, kLabelMenuState = 0, kLabelEditorState = 3;

    class WorldTextLabelTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            ASSERT_NE(m_Session, nullptr);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Session->state = kLabelRunState;
            m_Label = NewLabel(true);
        }
        void TearDown() override
        {
            GameSessionStatics()->instance = nullptr;
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        TextMesh_Instance* NewMesh(const char* name)
        {
            auto* mesh = static_cast<TextMesh_Instance*>(GameObject_AddComponent(NewObject(name), TypeFromHandle(&TextMesh_Class), nullptr));
            EXPECT_NE(mesh, nullptr);
            return mesh;
        }
        WorldTextLabel_Instance* NewLabel(bool withMeshes)
        {
            auto* label = static_cast<WorldTextLabel_Instance*>(GameObject_AddComponent(NewObject("Label"), TypeFromHandle(&WorldTextLabel_Class), nullptr));
            EXPECT_NE(label, nullptr);
            if (label != nullptr && withMeshes)
            {
                label->titleMesh = NewMesh("TitleMesh");
                label->subtitleMesh = NewMesh("SubtitleMesh");
                TextMesh_set_color(label->titleMesh, kLabelTitleColour, nullptr);
                TextMesh_set_color(label->subtitleMesh, Color{0.0f, 0.0f, 1.0f, 1.0f}, nullptr);
            }
            return label;
        }
        WorldTextLabelData_Instance* NewData(const char* title, const char* subtitle)
        {
            auto* data = static_cast<WorldTextLabelData_Instance*>(NewManagedObject(&WorldTextLabelData_Class));
            WorldTextLabelData_ctor(data, nullptr);
            data->title = Text(title);
            data->subtitle = Text(subtitle);
            return data;
        }
        static std::string MeshText(TextMesh_Instance* mesh)
        {
            auto* native = static_cast<TextRenderingPrivate::TextMesh*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(mesh)));
            return native != nullptr ? std::string(native->GetText().c_str()) : std::string("<no mesh>");
        }
        void SetData(WorldTextLabel_Instance* label, ManagedObjectHeader* record) { VirtualCall<void, ManagedObjectHeader*>(kSlotSpawnedSetData, label, record); }

        GameSession_Instance* m_Session = nullptr;
        WorldTextLabel_Instance* m_Label = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(WorldTextLabelTest, TheRecordIsMadeOnFirstRequestAndOnlyALabelRecordIsKept)
{
    EXPECT_TRUE(VirtualCall<ManagedBool>(kSlotSpawnedHasData, m_Label) != 0);
    EXPECT_FALSE(VirtualCall<ManagedBool>(kSlotSpawnedDrawEditorFields, m_Label) != 0) << "no record: nothing to edit";
    auto* made = static_cast<WorldTextLabelData_Instance*>(VirtualCall<ManagedObjectHeader*>(kSlotSpawnedGetData, m_Label));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ManagedTestText::Utf8(made->title), kWorldTextLabelDefaultTitle);
    EXPECT_EQ(ManagedTestText::Utf8(made->subtitle), "");
    EXPECT_EQ(VirtualCall<ManagedObjectHeader*>(kSlotSpawnedGetData, m_Label), made) << "kept";

    m_Session->state = kLabelMenuState;
    SetData(m_Label, Text("not a label record"));
    EXPECT_EQ(m_Label->data, nullptr);
    EXPECT_TRUE(Errors().empty());
}

// Frames of 0.25 s fade in four steps; frames of 0.3 s reach the end colour exactly in their fourth
// step (the fraction held at 1). Every step writes both meshes with the title mesh's colour at the
// step's fraction.
TEST_F(WorldTextLabelTest, DuringARunARefreshWritesBothTextsAndFadesThemInOverOneSecond)
{
    struct Case
    {
        double frame;
        std::vector<float> alphas;  // after the refresh, then after each frame until the fade ends
    };
    const Case cases[] = {{0.25, {0.25f, 0.5f, 0.75f, 1.0f}}, {0.3, {0.3f, 0.6f, 0.9f, 1.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        // The refresh's first step reads the last frame's time (the clock's first frame is its own).
        RunFrame(c.frame);
        RunFrame(c.frame);
        SetData(m_Label, NewData("Gate", "ahead"));
        EXPECT_EQ(MeshText(m_Label->titleMesh), "Gate");
        EXPECT_EQ(MeshText(m_Label->subtitleMesh), "ahead");
        for (size_t step = 0; step < c.alphas.size(); ++step)
        {
            if (step > 0)
                RunFrame(c.frame);
            for (TextMesh_Instance* mesh : {m_Label->titleMesh, m_Label->subtitleMesh})
            {
                const Color colour = TextMesh_get_color(mesh, nullptr);
                EXPECT_NEAR(colour.a, c.alphas[step], 1.0f / 255.0f) << "step " << step;
                EXPECT_NEAR(colour.g, 0.5f, 1.0f / 255.0f) << "the title's own colour on both";
            }
        }
        // The fade has ended: a changed colour stays.
        TextMesh_set_color(m_Label->titleMesh, kLabelTitleColour, nullptr);
        TextMesh_set_color(m_Label->subtitleMesh, Color{0.0f, 0.0f, 1.0f, 0.5f}, nullptr);
        RunFrame(c.frame);
        EXPECT_NEAR(TextMesh_get_color(m_Label->subtitleMesh, nullptr).a, 0.5f, 1.0f / 255.0f);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WorldTextLabelTest, InTheMenusAndTheEditorARefreshChangesNothing)
{
    for (int32_t state : {kLabelMenuState, kLabelEditorState})
    {
        m_Session->state = state;
        TextMesh_set_text(m_Label->titleMesh, Text("old"), nullptr);
        SetData(m_Label, NewData("Gate", "ahead"));
        VirtualCall<void>(kSlotSpawnedOnBuilt, m_Label);
        RunFrame(0.25);
        EXPECT_EQ(MeshText(m_Label->titleMesh), "old") << "state " << state;
        EXPECT_EQ(TextMesh_get_color(m_Label->titleMesh, nullptr).a, 1.0f) << "state " << state;
    }
}

TEST_F(WorldTextLabelTest, ALabelMissingAMeshReportsItsTitleEachFrameOfTheFade)
{
    WorldTextLabel_Instance* bare = NewLabel(false);
    ASSERT_NE(bare, nullptr);
    bare->titleMesh = NewMesh("OnlyTitle");
    RunFrame(0.25);
    RunFrame(0.25);
    SetData(bare, NewData("Lonely", ""));
    for (int i = 0; i < 5; ++i)
        RunFrame(0.25);
    // One line at the refresh's step and one for each of the three frames left of the second.
    const std::vector<std::string> reported = LoggedWith(std::string(kWorldTextLabelNoMeshesMessage) + "Lonely");
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(MeshText(bare->titleMesh), "Lonely");
}
