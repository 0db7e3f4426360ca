// Small behaviours and records on the engine's script passes: WorldEntry's value constructor (its
// fields in order and the platform services asked for the world id), NamedReference's two forms,
// the localized label that stops listening to the text table once destroyed, and the orbit camera
// on real time (a quarter-turn a second for two seconds is 45 degrees around the craft).
#include <gtest/gtest.h>
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/Core/LocalizedLabel.h"
#include "Game/Core/OrbitCamera.h"
#include "Game/Core/TextTable.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/NamedReference.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    class SmallBehaviourTest : public GameSceneTest
    {
    protected:
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Made)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            VEXEL_ICALL(Time_set_timeScale)(1.0f);
            GameSceneTest::TearDown();
        }
        GameObject_Instance* NewSmallObject(const char* name, Vector3 position = Vector3{0, 0, 0})
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            m_Made.push_back(object);
            return object;
        }
        template<class T>
        static T* AddSmall(GameObject_Instance* object, ManagedClassRecord& klass)
        {
            return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
        }
        // How many handlers of TextTable::TextsChanged call into the object.
        static int TextHandlersOf(ManagedObjectHeader* target)
        {
            StaticConstructorGuard(&TextTable_Class);
            int count = 0;
            for (ManagedDelegate* d = TextTableStatics()->textsChanged; d != nullptr; d = d->previous)
                count += d->target == target ? 1 : 0;
            return count;
        }
        std::vector<GameObject_Instance*> m_Made;
    };

    float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    float AngleDegrees(Vector3 a, Vector3 b)
    {
        const float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (Length(a) * Length(b));
        return std::acos(std::fmin(1.0f, std::fmax(-1.0f, cosine))) * 57.29578f;
    }
}

TEST_F(SmallBehaviourTest, WorldEntryValueConstructorFillsItsFieldsAndAsksForThePlatformText)
{
    GameObject_Instance* holder = NewSmallObject("EntryServices");
    auto* services = AddSmall<ScriptedPlatformServices_Instance>(holder, ScriptedPlatformServices_Class);
    services->available = 1;
    PlatformServices_SetImplementation(nullptr, services, nullptr);
    TakeGameTestEvents();

    auto* entry = static_cast<WorldEntry_Instance*>(NewManagedObject(&WorldEntry_Class));
    WorldEntry_ctor_Values(entry, Text("Canyon"), Text("Deep and narrow"), Text("canyon_01"), Text("BuiltInWorlds/main"), 1, 0, 1, 7, 1, nullptr);
    EXPECT_EQ(Utf8(entry->title), "Canyon");
    EXPECT_EQ(Utf8(entry->description), "Deep and narrow");
    ASSERT_NE(entry->location, nullptr);
    EXPECT_EQ(Utf8(entry->location->fileName), "canyon_01");
    EXPECT_EQ(Utf8(entry->location->folder), "BuiltInWorlds/main");
    EXPECT_EQ(entry->hasLeaderboard, 1);
    EXPECT_EQ(entry->isBuiltIn, 1);
    EXPECT_EQ(entry->firstListFlag, 1);
    EXPECT_EQ(entry->secondListFlag, 0);
    EXPECT_EQ(entry->requiredItem, 7);
    EXPECT_EQ(Utf8(entry->platformText), "");
    // The default constructor's values stay.
    EXPECT_EQ(entry->state, kWorldEntryLoaded);
    EXPECT_EQ(entry->detailText, nullptr);
    EXPECT_EQ(entry->picture, nullptr);
    EXPECT_EQ(WorldEntry_IsMainCategory(nullptr, entry, nullptr), 1);
    const std::vector<std::string> events = TakeGameTestEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "platform Operation60"), 1) << ::testing::PrintToString(events);
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
}

TEST_F(SmallBehaviourTest, NamedReferenceDefaultIsEmptyAndTheValueFormKeepsBoth)
{
    auto* plain = static_cast<NamedReference_Instance*>(NewManagedObject(&NamedReference_Class));
    NamedReference_ctor(plain, nullptr);
    EXPECT_EQ(Utf8(plain->text), "");
    EXPECT_EQ(plain->reference, nullptr);
    auto* named = static_cast<NamedReference_Instance*>(NewManagedObject(&NamedReference_Class));
    ManagedString* reference = Text("anything");
    NamedReference_ctor_Values(named, Text("spawn"), reference, nullptr);
    EXPECT_EQ(Utf8(named->text), "spawn");
    EXPECT_EQ(named->reference, reference);
}

TEST_F(SmallBehaviourTest, LocalizedLabelListensFromItsStartUntilItIsDestroyed)
{
    GameObject_Instance* object = NewSmallObject("TitleLabel");
    auto* label = AddSmall<UILabel_Instance>(object, UILabel_Class);
    auto* localized = AddSmall<LocalizedLabel_Instance>(object, LocalizedLabel_Class);
    localized->key = Text("menu.title");
    EXPECT_EQ(TextHandlersOf(localized), 0) << "not before its start";
    RunFrame();
    EXPECT_EQ(TextHandlersOf(localized), 1);
    EXPECT_EQ(UILabel_get_text(label, nullptr), nullptr) << "no text until the table raises the event";
    UiCallback_Invoke(TextTableStatics()->textsChanged, nullptr);
    // The table holds no such key: the fallback text.
    EXPECT_EQ(Utf8(UILabel_get_text(label, nullptr)), kLocalizedLabelFallback);

    Object_DestroyImmediate(nullptr, object, nullptr);
    EXPECT_EQ(TextHandlersOf(localized), 0);
    UiCallback_Invoke(TextTableStatics()->textsChanged, nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SmallBehaviourTest, OrbitCameraTurnsAroundTheCraftByRealTimeAndPutsItsPoseBack)
{
    GameObject_Instance* craft = NewSmallObject("OrbitCraft", Vector3{0, 0, 0});
    GameObject_Instance* sessionObject = NewSmallObject("OrbitSession");
    auto* session = AddSmall<GameSession_Instance>(sessionObject, GameSession_Class);
    session->craft = WidgetKit::TransformOf(craft);
    // Only the craft is read: the session's own start stays out of these frames.
    Behaviour_set_enabled(session, 0, nullptr);
    GameObject_Instance* camera = NewSmallObject("OrbitView", Vector3{10, 0, 0});
    auto* orbit = AddSmall<OrbitCamera_Instance>(camera, OrbitCamera_Class);
    Transform_Instance* view = WidgetKit::TransformOf(camera);
    // Enabled at once: it looks at the craft.
    EXPECT_NEAR(AngleDegrees(Transform_get_forward(view, nullptr), Vector3{-10, 0, 0}), 0.0f, 0.01f);

    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    RunFrame(0.1);  // its start
    RunFrame(0.5);
    EXPECT_NEAR(orbit->realFrameTime, 0.5f, 1e-5f) << "real time, also with the game stopped";
    OrbitCamera_OrbitAroundUp(orbit, 90.0f, nullptr);
    const Vector3 position = Transform_get_position(view, nullptr);
    EXPECT_NEAR(AngleDegrees(position, Vector3{10, 0, 0}), 45.0f, 0.01f);
    EXPECT_NEAR(Length(position), 10.0f, 1e-4f);
    EXPECT_NEAR(position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(AngleDegrees(Transform_get_forward(view, nullptr), Vector3{-position.x, -position.y, -position.z}), 0.0f, 0.01f)
        << "it still faces the craft";

    OrbitCamera_Dolly(orbit, 4.0f, nullptr);
    EXPECT_NEAR(Length(Transform_get_position(view, nullptr)), 8.0f, 1e-4f);

    Behaviour_set_enabled(orbit, 0, nullptr);
    const Vector3 restored = Transform_get_localPosition(view, nullptr);
    EXPECT_NEAR(restored.x, 10.0f, 1e-5f);
    EXPECT_NEAR(restored.z, 0.0f, 1e-5f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
