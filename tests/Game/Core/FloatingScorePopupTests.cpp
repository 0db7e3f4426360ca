// The score popup on a real label (a TextMesh with its renderer) and the player craft named by a
// session: its set-up (text, rotation, scale, callbacks), the pass callback at each crossing of the
// value (not at equality), the fade that advances only within 5,000 units and resumes where it
// stopped, the follow toward its place ahead of the craft, and a popup without craft or label.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Text/TextMesh.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr double kPopupFrame = 0.02;

    class FloatingScorePopupTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            GameObject_Instance* craftObject = NewObject("Craft", Vector3{0.0f, 0.0f, 0.0f});
            m_Craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
            ASSERT_NE(m_Craft, nullptr);
            m_Craft->stats = NewRunStats();
            m_Craft->stats->multiplier = 1;
            m_Craft->distanceScoreFactor = 1.0f;
            auto* session = static_cast<GameSession_Instance*>(
                GameObject_AddComponent(NewObject("Session", Vector3{}), TypeFromHandle(&GameSession_Class), nullptr));
            ASSERT_NE(session, nullptr);
            Behaviour_set_enabled(session, 0, nullptr);
            GameSessionStatics()->instance = session;
            session->craft = m_Craft;
            m_Popup = NewPopup("Popup", true);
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

        GameObject_Instance* NewObject(const char* name, Vector3 position)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(TransformOf(object), position, nullptr);
            m_Objects.push_back(object);
            return object;
        }
        static Transform_Instance* TransformOf(GameObject_Instance* object) { return static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)); }
        static Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }

        // A label prefab's copy: a renderer on the object and (when asked) the TextMesh on a child.
        FloatingScorePopup_Instance* NewPopup(const char* name, bool withText)
        {
            GameObject_Instance* object = NewObject(name, Vector3{});
            GameObject_AddComponent(object, TypeFromHandle(&MeshRenderer_Class), nullptr);
            if (withText)
            {
                GameObject_Instance* text = NewObject("Text", Vector3{});
                Transform_set_parent(TransformOf(text), TransformOf(object), nullptr);
                EXPECT_NE(GameObject_AddComponent(text, TypeFromHandle(&TextMesh_Class), nullptr), nullptr);
            }
            return static_cast<FloatingScorePopup_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&FloatingScorePopup_Class), nullptr));
        }

        void SetUpEntry(int64_t value, ManagedDelegate* onPass, const char* label = "Best ")
        {
            FloatingScoreData entry{};
            entry.label = Text(label);
            entry.value = value;
            entry.onPass = onPass;
            entry.ownEntry = 1;
            entry.platformEntry = 0;
            entry.leaderboardEntry = 0;
            FloatingScorePopup_Setup(m_Popup, entry, nullptr);
        }
        std::string LabelText() const
        {
            auto* mesh = static_cast<TextRenderingPrivate::TextMesh*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(m_Popup->textMesh)));
            return mesh != nullptr ? std::string(mesh->GetText().c_str()) : std::string("<no mesh>");
        }
        float PopupX() const { return Transform_get_position(TransformOf(m_Popup), nullptr).x; }
        bool Shown() const { return Renderer_get_enabled(m_Popup->renderer, nullptr) != 0; }

        PlayerCraft_Instance* m_Craft = nullptr;
        FloatingScorePopup_Instance* m_Popup = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(FloatingScorePopupTest, SetupWritesTheLabelTurnsTheObjectAndKeepsTheCallbackWhenTheEntryHasNone)
{
    ASSERT_NE(m_Popup, nullptr);
    ASSERT_NE(m_Popup->textMesh, nullptr) << "the TextMesh on the child is found at Awake";
    ASSERT_NE(m_Popup->renderer, nullptr);
    EXPECT_EQ(Transform_get_localScale(TransformOf(m_Popup), nullptr).x, 7.0f);

    SetUpEntry(123456, NewGameTestPressCallback("best"));
    EXPECT_EQ(LabelText(), "Best 123456");
    const Quaternion turned = Transform_get_rotation(TransformOf(m_Popup), nullptr);
    const Quaternion expected = Quaternion_Euler(nullptr, 0.0f, 90.0f, 0.0f, nullptr);
    EXPECT_NEAR(std::fabs(Quaternion_Dot(nullptr, turned, expected, nullptr)), 1.0f, 1e-5f);
    EXPECT_TRUE(FloatingScorePopup_get_OwnEntry(m_Popup, nullptr) != 0);
    EXPECT_FALSE(FloatingScorePopup_get_ExtraFlag(m_Popup, nullptr) != 0);

    // A new value rewrites the text and keeps the entry's callback; an entry without one keeps it too.
    FloatingScorePopup_SetValue(m_Popup, 7000, nullptr);
    EXPECT_EQ(LabelText(), "Best 7000");
    EXPECT_EQ(m_Popup->data.value, 7000);
    SetUpEntry(9000, nullptr, "Rival ");
    EXPECT_EQ(LabelText(), "Rival 9000");
    m_Craft->stats->score = 9001;
    RunFrame(kPopupFrame);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"best pressed"});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FloatingScorePopupTest, TheCallbackFiresOncePerCrossingAndNotWhileTheScoreOnlyEqualsTheValue)
{
    m_Craft->distanceScoreFactor = 2.0f;
    m_Craft->stats->multiplier = 5;
    SetUpEntry(10000, NewGameTestPressCallback("pass"));
    struct Step
    {
        int64_t score;
        float distance;  // (value - score) / (rate x factor)
        bool fires;
    };
    // The first frame starts from a previous distance of 0, so a value ahead never fires it.
    const Step steps[] = {
        {9000, 100.0f, false},  {10000, 0.0f, false},   {10000, 0.0f, false}, {10010, -1.0f, true},
        {10500, -50.0f, false}, {9990, 1.0f, false},    {10010, -1.0f, true}, {10020, -2.0f, false},
    };
    for (const Step& step : steps)
    {
        m_Craft->stats->score = step.score;
        EXPECT_FLOAT_EQ(FloatingScorePopup_GetDistanceAhead(m_Popup, m_Craft, nullptr), step.distance);
        RunFrame(kPopupFrame);
        EXPECT_EQ(TakeGameTestEvents().size(), step.fires ? 1u : 0u) << "at score " << step.score;
    }
}

TEST_F(FloatingScorePopupTest, AFarPopupStaysHiddenAndKeepsItsFadeWhichResumesWhenNear)
{
    // The value stands 6,000 units ahead and the popup already there: it stays out of reach.
    SetUpEntry(6000, nullptr);
    Transform_set_position(TransformOf(m_Popup), Vector3{6000.0f, 100.0f, 0.0f}, nullptr);
    m_Popup->fadeTime = 0.6f;
    for (int i = 0; i < 5; ++i)
        RunFrame(kPopupFrame);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(m_Popup->fadeTime, 0.6f);
    EXPECT_NEAR(TextMesh_get_color(m_Popup->textMesh, nullptr).a, 0.4f, 1.0f / 255.0f) << "the colour shows the kept fade";
    EXPECT_NEAR(PopupX(), 6000.0f, 0.01f);

    // The craft flies to 1,500: within 5,000 of the popup, whose fade goes on from 0.6.
    Transform_set_position(TransformOf(m_Craft), Vector3{1500.0f, 0.0f, 0.0f}, nullptr);
    RunFrame(kPopupFrame);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(m_Popup->fadeTime, 0.6f + kPopupFrame, 1e-5f);
    // A fade past 1.5 s is white and opaque.
    m_Popup->fadeTime = 2.0f;
    RunFrame(kPopupFrame);
    EXPECT_EQ(TextMesh_get_color(m_Popup->textMesh, nullptr).a, 1.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FloatingScorePopupTest, ThePopupFollowsTowardItsPlaceAheadOfTheCraftAtAFixedHeight)
{
    Transform_set_position(TransformOf(m_Craft), Vector3{100.0f, 3.0f, 40.0f}, nullptr);
    m_Craft->stats->score = 500;
    SetUpEntry(1500, nullptr);
    RunFrame(kPopupFrame);
    // One frame covers follow speed 5 x 0.02 = 0.1 of the way to (100 + 1000, 100, 40).
    const Vector3 p = Transform_get_position(TransformOf(m_Popup), nullptr);
    EXPECT_NEAR(p.x, 110.0f, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
}

TEST_F(FloatingScorePopupTest, WithoutACraftOrAScoreRateThePopupNeitherMovesFadesNorFires)
{
    SetUpEntry(100, NewGameTestPressCallback("pass"));
    m_Craft->stats->score = 200;
    m_Craft->distanceScoreFactor = 0.0f;
    RunFrame(kPopupFrame);
    GameSessionStatics()->instance->craft = nullptr;
    m_Craft->distanceScoreFactor = 1.0f;
    RunFrame(kPopupFrame);
    EXPECT_TRUE(TakeGameTestEvents().empty());
    EXPECT_EQ(m_Popup->fadeTime, 0.0f);
    EXPECT_EQ(PopupX(), 0.0f);
}

TEST_F(FloatingScorePopupTest, ALabelWithoutATextMeshIsReportedAndStillSetUp)
{
    m_Popup = NewPopup("Bare", false);
    ASSERT_NE(m_Popup, nullptr);
    SetUpEntry(8000, NewGameTestPressCallback("bare"));
    EXPECT_EQ(m_Popup->value, 8000);
    EXPECT_EQ(LoggedWith(kScorePopupNoTextMeshMessage).size(), 1u);
    m_Craft->stats->score = 8001;
    RunFrame(kPopupFrame);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"bare pressed"});
}
