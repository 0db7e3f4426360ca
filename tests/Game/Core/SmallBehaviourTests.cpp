// Small behaviours and records on the engine's script passes: WorldEntry's value constructor (its
// fields in order and the platform services asked for the world id), NamedReference's three forms,
// the localized label that stops listening to the text table once destroyed, the orbit camera
// on real time (a quarter-turn a second for two seconds is 45 degrees around the craft), the follow
// routine on the chosen axes only, and the transient pooled object that is destroyed on release
// after handing its attached objects back to their pool.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "Game/Core/FollowRoutines.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/LocalizedLabel.h"
#include "Game/Core/OrbitCamera.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/TransientSpawnedObject.h"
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
    // The default form and the owner's form (which keeps nothing of its owner) start alike.
    ManagedObjectHeader* owner = Text("owner");
    const struct
    {
        const char* form;
        std::function<void(NamedReference_Instance*)> construct;
    } empties[] = {{"default", [](NamedReference_Instance* r) { NamedReference_ctor(r, nullptr); }},
                   {"owner", [owner](NamedReference_Instance* r) { NamedReference_ctor_Owner(r, owner, nullptr); }}};
    for (const auto& item : empties)
    {
        auto* plain = static_cast<NamedReference_Instance*>(NewManagedObject(&NamedReference_Class));
        plain->text = Text("stale");
        plain->reference = owner;
        item.construct(plain);
        EXPECT_EQ(Utf8(plain->text), "") << item.form;
        EXPECT_EQ(plain->reference, nullptr) << item.form;
    }
    // Scripts reach the three forms by their parameter count.
    for (const int32_t parameters : {0, 1, 2})
        EXPECT_NE(FindMethod(&NamedReference_Class, ".ctor", parameters, kFindMethodInstanceOnly), nullptr) << parameters;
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

namespace
{
    struct FollowCase
    {
        const char* name;
        bool x, y, z;
        Vector3 offset;
        Vector3 expected;  // from the follower at (1, 2, 3) and the target at (10, 20, 30)
    };

    ManagedBool StepFollow(ManagedObjectHeader* routine) { return VirtualCall<ManagedBool>(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, routine); }
}

TEST_F(SmallBehaviourTest, FollowMovesOnlyTheChosenAxesToTheTargetPlusTheirOffset)
{
    const FollowCase cases[] = {
        {"y only", false, true, false, {5, -4, 7}, {1, 16, 3}},
        {"all", true, true, true, {0.5f, 0, -1}, {10.5f, 20, 29}},
        {"x and z", true, false, true, {0, 9, 0}, {10, 2, 30}},
        {"none", false, false, false, {5, 5, 5}, {1, 2, 3}},
    };
    for (const FollowCase& c : cases)
    {
        GameObject_Instance* follower = NewSmallObject("Follower", Vector3{1, 2, 3});
        GameObject_Instance* target = NewSmallObject("Followed", Vector3{10, 20, 30});
        ManagedObjectHeader* routine =
            FollowRoutines_Follow(nullptr, follower, target, c.x, c.y, c.z, c.offset.x, c.offset.y, c.offset.z, nullptr);
        EXPECT_EQ(Transform_get_position(WidgetKit::TransformOf(follower), nullptr).y, 2.0f) << c.name << ": nothing before it runs";
        // The first resumption already follows; each one yields a single frame.
        ASSERT_NE(StepFollow(routine), 0) << c.name;
        EXPECT_EQ(VirtualCall<ManagedObjectHeader*>(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, routine), nullptr);
        const Vector3 at = Transform_get_position(WidgetKit::TransformOf(follower), nullptr);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.name;
    }
}

TEST_F(SmallBehaviourTest, AStartedFollowTracksTheTargetEachFrameAndEndsWhenEitherIsGone)
{
    for (const bool targetGoes : {true, false})
    {
        GameObject_Instance* follower = NewSmallObject("Chaser", Vector3{1, 2, 3});
        GameObject_Instance* target = NewSmallObject("Chased", Vector3{0, 0, 0});
        auto* host = AddSmall<MonoBehaviour_Instance>(NewSmallObject("FollowHost"), FollowRoutines_Class);
        MonoBehaviour_StartCoroutine(host, FollowRoutines_Follow(nullptr, follower, target, 0, 1, 0, 0, 1.5f, 0, nullptr), nullptr);
        for (const float height : {4.0f, -6.0f})
        {
            Transform_set_position(WidgetKit::TransformOf(target), Vector3{50, height, 50}, nullptr);
            RunFrame();
            const Vector3 at = Transform_get_position(WidgetKit::TransformOf(follower), nullptr);
            EXPECT_FLOAT_EQ(at.y, height + 1.5f) << targetGoes;
            EXPECT_FLOAT_EQ(at.x, 1.0f);
            EXPECT_FLOAT_EQ(at.z, 3.0f);
        }
        Object_DestroyImmediate(nullptr, targetGoes ? target : follower, nullptr);
        RunFrame();
        RunFrame();
        EXPECT_TRUE(Errors().empty()) << targetGoes << ": " << Errors().front();
        if (!targetGoes)
            continue;
        // Gone at its first resumption: it ends at once, nothing moved.
        ManagedObjectHeader* late = FollowRoutines_Follow(nullptr, follower, target, 1, 1, 1, 0, 0, 0, nullptr);
        EXPECT_EQ(StepFollow(late), 0);
    }
}

namespace
{
    std::vector<std::pair<SpawnedObject_Instance*, int32_t>> s_TransientRecycled;
    void RecordTransientRecycle(SpawnedObject_Instance* object, int32_t poolIndex, bool, bool) { s_TransientRecycled.emplace_back(object, poolIndex); }
}

TEST_F(SmallBehaviourTest, ATransientObjectHandsBackWhatIsAttachedAndIsDestroyedInsteadOfPooled)
{
    s_TransientRecycled.clear();
    SetSpawnedObjectRecycler(&RecordTransientRecycle);
    GameObject_Instance* object = NewSmallObject("Transient");
    auto* transient = AddSmall<SpawnedObject_Instance>(object, TransientSpawnedObject_Class);
    // The pooled object's construction: not pooled, no placement yet.
    EXPECT_EQ(transient->poolIndex, -1);
    EXPECT_EQ(transient->placementIndex, -1);
    EXPECT_NE(VirtualCall<ManagedBool>(kSlotSpawnedHasData, transient), 0);
    auto* plain = AddSmall<SpawnedObject_Instance>(NewSmallObject("PlainPooled"), SpawnedObject_Class);
    EXPECT_EQ(VirtualCall<ManagedBool>(kSlotSpawnedHasData, plain), 0) << "the base answers false";

    auto* attached = AddSmall<SpawnedObject_Instance>(NewSmallObject("Attached"), SpawnedObject_Class);
    attached->poolIndex = 4;
    attached->returnable = 1;
    SpawnedObject_AttachObject(transient, attached, nullptr);
    // Marked as pooled and returnable, it still is not handed to the pool.
    transient->poolIndex = 2;
    transient->returnable = 1;
    SpawnedObject_ReleaseTree(transient, nullptr);
    ASSERT_EQ(s_TransientRecycled.size(), 1u);
    EXPECT_EQ(s_TransientRecycled[0].first, attached);
    EXPECT_EQ(s_TransientRecycled[0].second, 4);
    EXPECT_FALSE(WidgetKit::Alive(object)) << "destroyed at once";
    EXPECT_FALSE(WidgetKit::Alive(transient));
    EXPECT_TRUE(WidgetKit::Alive(attached));

    // The base's release of the same set-up keeps its object.
    SpawnedObject_ReleaseTree(plain, nullptr);
    EXPECT_TRUE(WidgetKit::Alive(plain));
    SetSpawnedObjectRecycler(nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
