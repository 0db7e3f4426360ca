// Pickups and their spawners on the game's image: the day-seeded choice (seed of the day and the
// place, one candidate taken without a draw, the chances of three equal weights, the late-day
// offer), the spawn rules, the pools a world sets up and a spawner's placement and release, the
// radius by the loadout's density, and on a real physics scene the trigger with its line of sight,
// the collect that calls the craft once with its effect, and the attraction routine.
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/Pickup.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/WorldController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr int32_t kPickupTestDay = 40;
    // The answer that makes the craft's recorded CanCollectPickup refuse.
    // Loadout options of the test catalogue: items 5, 17 and 1.
    constexpr int32_t kOptionItemFive = 0;
    constexpr int32_t kOptionItemSeventeen = 1;

    class PickupTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            if (TagManager* tags = GetTagManager())
            {
                int32_t next = TagManager::kLastUserTag - 10;
                for (const char* tag : {kPickupTag, kPickupParkedTag})
                    if (tags->StringToTag(tag) == -1)
                        tags->RegisterTag(next++, tag);
            }
            m_Before = LiveGameObjectIds();
            GameObject_Instance* holder = NewTestObject("Session", Vector3{});
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Session->seedOverride = kPickupTestDay;
            m_Session->state = kPickupRunState;
            MakeCatalog(holder);
            // The sun's progress is the sky's z angle over 0..100.
            m_Sky = NewTestObject("Sky", Vector3{});
            m_Session->sky = WidgetKit::TransformOf(m_Sky);
            m_Session->sunStartAngle = 0.0f;
            m_Session->sunEndAngle = 100.0f;
            m_Controller = static_cast<WorldController_Instance*>(
                GameObject_AddComponent(NewTestObject("WorldController", Vector3{}), TypeFromHandle(&WorldController_Class), nullptr));
            Behaviour_set_enabled(m_Controller, 0, nullptr);
            m_Controller->world = NewWorldData();
            m_Controller->world->prepared = 1;
            m_Controller->region = 0;
            m_Controller->blocksLeft = 10;
            m_Controller->stageBlockCounter = 5;
            TakeStandInCalls();
        }
        void TearDown() override
        {
            GameSessionStatics()->instance = nullptr;
            for (int id : LiveGameObjectIds())
                if (m_Before.count(id) == 0)
                    if (auto* object = dynamic_pptr_cast<::GameObject>(IDToPointer(id)))
                        DestroyObjectHighLevel(object);
            GameSceneTest::TearDown();
        }

        // A catalogue where items 1 to 30 are defined and 5, 17 and 1 can be equipped.
        void MakeCatalog(GameObject_Instance* holder)
        {
            m_Catalog = static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            m_Session->progression = m_Catalog;
            m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), 24);
            for (int32_t i = 0; i < 24; ++i)
                ArrayStoreReference(m_Catalog->levels, i, NewLevelEntry({}, 3));
            m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 0);
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount - 1);
            for (int32_t item = 1; item < kProgressionItemCount; ++item)
                ArrayStoreReference(m_Catalog->items, item - 1, NewItemDefinition(item));
            m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 3);
            ArrayStoreReference(m_Catalog->loadoutOptions, kOptionItemFive, NewLoadoutOption("five", 5, 0));
            ArrayStoreReference(m_Catalog->loadoutOptions, kOptionItemSeventeen, NewLoadoutOption("seventeen", 17, 0));
            ArrayStoreReference(m_Catalog->loadoutOptions, 2, NewLoadoutOption("one", 1, 0));
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Session->progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Session->progress, nullptr);
        }

        void Unlock(std::initializer_list<int32_t> items)
        {
            ManagedArray* unlocked = m_Session->progress->unlocked;
            for (int32_t i = 0; i < unlocked->GetLength(); ++i)
                ArrayElement<ManagedBool>(unlocked, i) = 0;
            for (int32_t item : items)
                ArrayElement<ManagedBool>(unlocked, item) = 1;
        }
        // The loadout options in the slots (the rest empty).
        void Equip(std::initializer_list<int32_t> options)
        {
            ManagedArray* slots = m_Session->progress->equippedSlots;
            int32_t slot = 0;
            for (; slot < slots->GetLength(); ++slot)
                ArrayElement<int32_t>(slots, slot) = -1;
            slot = 0;
            for (int32_t option : options)
                ArrayElement<int32_t>(slots, slot++) = option;
        }

        void SetSun(float progress)
        {
            Transform_set_eulerAngles(WidgetKit::TransformOf(m_Sky), Vector3{0.0f, 0.0f, progress * 100.0f}, nullptr);
        }

        GameObject_Instance* NewTestObject(const char* name, Vector3 position)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            Transform_set_position(WidgetKit::TransformOf(object), position, nullptr);
            return object;
        }

        // An inactive pickup prefab: a trigger sphere of the radius with its Pickup of the kind.
        GameObject_Instance* NewPickupPrefab(const char* name, int32_t kind, float radius = 1.0f)
        {
            GameObject_Instance* prefab = NewTestObject(name, Vector3{});
            auto* sphere = static_cast<SphereCollider_Instance*>(GameObject_AddComponent(prefab, TypeFromHandle(&SphereCollider_Class), nullptr));
            SphereCollider_set_radius(sphere, radius, nullptr);
            Collider_set_isTrigger(sphere, 1, nullptr);
            auto* pickup = static_cast<Pickup_Instance*>(GameObject_AddComponent(prefab, TypeFromHandle(&Pickup_Class), nullptr));
            pickup->kind = kind;
            GameObject_SetActive(prefab, 0, nullptr);
            return prefab;
        }

        struct Definition
        {
            GameObject_Instance* prefab;
            float weight = 1.0f;
            int32_t firstRegion = 0;
            int32_t lastRegion = -1;
            int32_t item = 0;
            float spacing = 0.0f;
        };
        static PickupDefinition_Instance* NewDefinition(const Definition& d)
        {
            auto* definition = static_cast<PickupDefinition_Instance*>(NewManagedObject(&PickupDefinition_Class));
            definition->prefab = d.prefab;
            definition->weight = d.weight;
            definition->firstRegion = d.firstRegion;
            definition->lastRegion = d.lastRegion;
            definition->item = d.item;
            definition->spacing = d.spacing;
            return definition;
        }
        // The controller's definitions, and the pools set up for them.
        void UseDefinitions(std::initializer_list<Definition> definitions)
        {
            m_Controller->pickupDefinitions = NewManagedArray(ArrayClassOf(&PickupDefinition_Class), int32_t(definitions.size()));
            int32_t i = 0;
            for (const Definition& d : definitions)
                ArrayStoreReference(m_Controller->pickupDefinitions, i++, NewDefinition(d));
            PickupSpawner_Setup(nullptr, m_Controller, nullptr);
        }
        // Three kind-1 prefabs of weight 1.
        void UseThreeEqual()
        {
            UseDefinitions({{NewPickupPrefab("A", 1)}, {NewPickupPrefab("B", 1)}, {NewPickupPrefab("C", 1)}});
        }

        PickupSpawner_Instance* NewSpawner(Vector3 position)
        {
            return static_cast<PickupSpawner_Instance*>(
                GameObject_AddComponent(NewTestObject("Spawner", position), TypeFromHandle(&PickupSpawner_Class), nullptr));
        }

        // The session's craft: a PlayerCraft with a box collider on a kinematic body, switched off.
        PlayerCraft_Instance* MakeCraft(Vector3 position)
        {
            GameObject_Instance* object = NewTestObject("Craft", position);
            GameObject_AddComponent(object, TypeFromHandle(&BoxCollider_Class), nullptr);
            auto* body = static_cast<Rigidbody_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&Rigidbody_Class), nullptr));
            Rigidbody_set_useGravity(body, 0, nullptr);
            Rigidbody_set_isKinematic(body, 1, nullptr);
            auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&PlayerCraft_Class), nullptr));
            Behaviour_set_enabled(craft, 0, nullptr);
            // A craft in a run: its counters, and a burst prefab the collect may show on its model.
            craft->stats = NewRunStats();
            craft->stats->multiplier = 1;
            craft->model = WidgetKit::TransformOf(craft);
            GameObject_Instance* burst = NewTestObject("Burst", position);
            craft->pickupEffectPrefab = burst;
            m_Session->craft = craft;
            return craft;
        }

        int32_t PoolCount(int32_t index)
        {
            ManagedArray* pools = PickupSpawnerStatics()->pools;
            return Stack_get_Count(pools->At<ManagedList*>(uint32_t(index)), nullptr);
        }

        std::set<int> m_Before;
        GameSession_Instance* m_Session = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        GameObject_Instance* m_Sky = nullptr;
        WorldController_Instance* m_Controller = nullptr;
    };
}

TEST_F(PickupTest, TheChoiceIsSeededByTheDayAndThePlaceAndRepeats)
{
    UseThreeEqual();
    PickupSpawner_Instance* spawner = NewSpawner(Vector3{});
    struct Place
    {
        float x, y;
        int32_t seed;  // day + round(x) x 20 + round(y) wrapped into 0..20
    } places[] = {
        {10.4f, 0.0f, kPickupTestDay + 200},
        {10.6f, -1.0f, kPickupTestDay + 220 + 20},  // -1 wraps upward to 20
        {-35.6f, 44.0f, kPickupTestDay - 720 + 2},
        {0.0f, 21.0f, kPickupTestDay},
    };
    for (const Place& p : places)
    {
        const int32_t first = PickupSpawner_ChooseDefinition(spawner, 0, p.x, p.x, p.y, nullptr);
        EXPECT_EQ(GameRandomStatics()->seed, p.seed) << p.x << "," << p.y;
        for (int repeat = 0; repeat < 3; ++repeat)
            EXPECT_EQ(PickupSpawner_ChooseDefinition(spawner, 0, p.x, p.x, p.y, nullptr), first) << p.x << "," << p.y;
        EXPECT_GE(first, 0);
    }
    // Another day seeds one more.
    m_Session->seedOverride = kPickupTestDay + 1;
    PickupSpawner_ChooseDefinition(spawner, 0, 10.4f, 10.4f, 0.0f, nullptr);
    EXPECT_EQ(GameRandomStatics()->seed, kPickupTestDay + 201);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PickupTest, OneCandidateIsTakenWithoutADraw)
{
    // At region 1 only B can spawn: A starts at region 2 and C's last region is 0.
    UseDefinitions({{NewPickupPrefab("A", 1), 1.0f, 2}, {NewPickupPrefab("B", 1), 0.5f}, {NewPickupPrefab("C", 1), 1.0f, 0, 0}});
    PickupSpawner_Instance* spawner = NewSpawner(Vector3{});
    struct Case
    {
        const char* what;
        float sun;
        std::initializer_list<int32_t> unlocked;
    } cases[] = {
        {"one candidate", 0.5f, {}},
        {"late in the day without item 1: no late-day draw either", 0.9f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetSun(c.sun);
        Unlock(c.unlocked);
        EXPECT_EQ(PickupSpawner_ChooseDefinition(spawner, 1, 0.0f, 0.0f, 0.0f, nullptr), 1);
        EXPECT_EQ(GameRandomStatics()->callCount, 0);
    }
    // Nothing can spawn (region 1 with B gone): an error, no choice.
    UseDefinitions({{NewPickupPrefab("A", 1), 1.0f, 2}, {NewPickupPrefab("B", 1), 0.0f}});
    EXPECT_EQ(PickupSpawner_ChooseDefinition(spawner, 1, 0.0f, 0.0f, 0.0f, nullptr), -1);
    EXPECT_EQ(LoggedWith(kPickupNoCandidatesMessage).size(), 1u);
}

TEST_F(PickupTest, ThreeEqualWeightsFallAtOneThirdTwoNinthsAndFourNinths)
{
    UseThreeEqual();
    PickupSpawner_Instance* spawner = NewSpawner(Vector3{});
    constexpr int32_t kDraws = 100000;
    int32_t counts[3] = {};
    for (int32_t i = 0; i < kDraws; ++i)
    {
        const float x = float(i);
        const int32_t chosen = PickupSpawner_ChooseDefinition(spawner, 0, x, x, float(i % 7), nullptr);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 3);
        ++counts[chosen];
    }
    const double expected[3] = {1.0 / 3.0, 2.0 / 9.0, 4.0 / 9.0};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(double(counts[k]) / kDraws, expected[k], 0.01) << "candidate " << k;
}

TEST_F(PickupTest, TheLateDayPickupIsOfferedAQuarterOfTheTimeAfterEightTenthsWithItemOne)
{
    // The kind-0 definition is out of its regions: only the late-day offer can choose it.
    UseDefinitions({{NewPickupPrefab("Coin", 2)}, {NewPickupPrefab("Boost", 0), 1.0f, 50}});
    EXPECT_EQ(PickupSpawnerStatics()->lateDayDefinition, 1);
    PickupSpawner_Instance* spawner = NewSpawner(Vector3{});
    struct Case
    {
        const char* what;
        float sun;
        std::initializer_list<int32_t> unlocked;
        double share;
    } cases[] = {
        {"late with item 1", 0.9f, {1}, 0.25},
        {"late without item 1", 0.9f, {}, 0.0},
        {"at 0.7 with item 1", 0.7f, {1}, 0.0},
    };
    constexpr int32_t kPlaces = 4000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetSun(c.sun);
        Unlock(c.unlocked);
        int32_t late = 0;
        for (int32_t i = 0; i < kPlaces; ++i)
            late += PickupSpawner_ChooseDefinition(spawner, 0, float(i), float(i), 0.0f, nullptr) == 1 ? 1 : 0;
        EXPECT_NEAR(double(late) / kPlaces, c.share, 0.025);
    }
}

TEST_F(PickupTest, SpawnRulesByKindTimeStageItemSpacingAndRegion)
{
    // Game time past 20 s, so a warp taken 19 s ago lies after the start.
    for (int i = 0; i < 110; ++i)
        RunFrame(0.2);
    const float now = VEXEL_ICALL(Time_get_time)();
    ASSERT_GT(now, 21.0f);
    GameObject_Instance* prefabs[6] = {NewPickupPrefab("Late", 0), NewPickupPrefab("Jump", 1), NewPickupPrefab("Coin", 2),
                                       NewPickupPrefab("Slow", 3), NewPickupPrefab("Warp", 4), NewPickupPrefab("Shield", 5)};
    UseDefinitions({});
    PickupSpawner_Instance* spawner = NewSpawner(Vector3{});
    constexpr float kNoWarp = -1.0f;
    struct Case
    {
        const char* what;
        int32_t kind;
        float sun = 0.5f;
        float warpAgo = kNoWarp;
        int32_t blocksLeft = 10;
        int32_t stageBlocks = 5;
        bool craft = false;
        int32_t item = 0;
        bool unlocked = false;
        float lastSpawnBehind = -1.0f;  // the prefab's last spawn this far behind trackX (negative: none)
        float spacing = 0.0f;
        int32_t region = 0;
        int32_t firstRegion = 0;
        int32_t lastRegion = -1;
        bool allowed = true;
    };
    const Case cases[] = {
        {"late-day before 0.15", 0, 0.14f, kNoWarp, 10, 5, false, 0, false, -1, 0, 0, 0, -1, false},
        {"late-day at 0.16", 0, 0.16f},
        {"warp 19 s after the last", 4, 0.5f, 19.0f, 10, 5, false, 0, false, -1, 0, 0, 0, -1, false},
        {"warp 20 s after the last", 4, 0.5f, 20.0f},
        {"warp with two blocks left", 4, 0.5f, kNoWarp, 2, 5, false, 0, false, -1, 0, 0, 0, -1, false},
        {"warp in the stage's second block", 4, 0.5f, kNoWarp, 10, 1, false, 0, false, -1, 0, 0, 0, -1, false},
        {"a locked item with a craft", 1, 0.5f, kNoWarp, 10, 5, true, 3, false, -1, 0, 0, 0, -1, false},
        {"an unlocked item with a craft", 1, 0.5f, kNoWarp, 10, 5, true, 3, true},
        {"a locked item without a craft", 1, 0.5f, kNoWarp, 10, 5, false, 3, false},
        {"too close to its last spawn", 1, 0.5f, kNoWarp, 10, 5, true, 0, false, 59.0f, 60.0f, 0, 0, -1, false},
        {"far enough from its last spawn", 1, 0.5f, kNoWarp, 10, 5, true, 0, false, 60.0f, 60.0f},
        {"a coin ignores spacing", 2, 0.5f, kNoWarp, 10, 5, true, 0, false, 1.0f, 60.0f},
        {"spacing without a craft", 1, 0.5f, kNoWarp, 10, 5, false, 0, false, 1.0f, 60.0f},
        {"below the first region", 3, 0.5f, kNoWarp, 10, 5, false, 0, false, -1, 0, 1, 2, -1, false},
        {"last region -1 allows every later region", 3, 0.5f, kNoWarp, 10, 5, false, 0, false, -1, 0, 40, 2, -1},
        {"past the last region", 3, 0.5f, kNoWarp, 10, 5, false, 0, false, -1, 0, 4, 2, 3, false},
        {"at the last region", 3, 0.5f, kNoWarp, 10, 5, false, 0, false, -1, 0, 3, 2, 3},
    };
    const float trackX = 500.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetSun(c.sun);
        PickupSpawnerStatics()->lastWarpPickupTime = c.warpAgo == kNoWarp ? 0.0f : now - c.warpAgo;
        m_Controller->blocksLeft = c.blocksLeft;
        m_Controller->stageBlockCounter = c.stageBlocks;
        m_Session->craft = nullptr;
        if (c.craft)
            MakeCraft(Vector3{});
        Unlock(c.unlocked ? std::initializer_list<int32_t>{3} : std::initializer_list<int32_t>{});
        GameObject_Instance* prefab = prefabs[c.kind];
        ManagedDictionary* last = PickupSpawnerStatics()->lastSpawnX;
        Dictionary_Remove<ManagedObjectHeader*, float>(last, prefab);
        if (c.lastSpawnBehind >= 0.0f)
            Dictionary_set_Item<ManagedObjectHeader*, float>(last, prefab, trackX - c.lastSpawnBehind);
        Definition d{prefab, 1.0f, c.firstRegion, c.lastRegion, c.item, c.spacing};
        EXPECT_EQ(PickupSpawner_CanSpawn(spawner, NewDefinition(d), c.region, trackX, nullptr) != 0, c.allowed);
    }
    // A definition without a prefab is refused with an error.
    EXPECT_EQ(PickupSpawner_CanSpawn(spawner, NewDefinition({nullptr}), 0, trackX, nullptr), 0);
    EXPECT_EQ(LoggedWith(kPickupNoPrefabMessage).size(), 1u);
}

TEST_F(PickupTest, SetupFillsTenPerDefinitionAndASpawnerPlacesAndGivesBackItsPickup)
{
    UseDefinitions({{NewPickupPrefab("Coin", 2)}, {nullptr}});
    EXPECT_EQ(PoolCount(0), kPickupPoolSize);
    EXPECT_EQ(PoolCount(1), 0);
    EXPECT_EQ(LoggedWith(kPickupNoPrefabMessage).size(), 1u);
    // A second world keeps the filled pool.
    PickupSpawner_Setup(nullptr, m_Controller, nullptr);
    EXPECT_EQ(PoolCount(0), kPickupPoolSize);

    PickupSpawner_Instance* spawner = NewSpawner(Vector3{120.0f, 3.0f, -7.0f});
    // A new spawner has the pooled object's construction: in no pool and on no placement.
    EXPECT_EQ(spawner->poolIndex, -1);
    EXPECT_EQ(spawner->placementIndex, -1);
    VirtualCall<void>(kSlotSpawnedOnBuilt, spawner);
    GameObject_Instance* placed = spawner->spawnedPickup;
    ASSERT_NE(placed, nullptr);
    auto* pickup = WidgetKit::FindComponent<Pickup_Instance>(placed, &Pickup_Class);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(PoolCount(0), kPickupPoolSize - 1);
    EXPECT_NE(GameObject_get_activeSelf(placed, nullptr), 0);
    EXPECT_EQ(pickup->spawner, spawner);
    EXPECT_EQ(pickup->definitionIndex, 0);
    EXPECT_EQ(Game::Utf8(GameObject_get_tag(placed, nullptr)), kPickupTag);
    EXPECT_EQ(Object_GetInstanceID(Transform_get_parent(WidgetKit::TransformOf(placed), nullptr), nullptr),
              Object_GetInstanceID(WidgetKit::TransformOf(spawner), nullptr));
    const Vector3 at = Transform_get_position(WidgetKit::TransformOf(placed), nullptr);
    EXPECT_EQ(at.x, 120.0f);
    EXPECT_EQ(at.z, -7.0f);
    float lastX = 0.0f;
    const bool recorded = Dictionary_TryGetValue<ManagedObjectHeader*, float>(PickupSpawnerStatics()->lastSpawnX, PickupSpawner_Definition(0)->prefab, &lastX) != 0;
    ASSERT_TRUE(recorded);
    EXPECT_EQ(lastX, 120.0f);

    VirtualCall<void>(kSlotSpawnedReleaseAttached, spawner);
    EXPECT_EQ(spawner->spawnedPickup, nullptr);
    EXPECT_EQ(PoolCount(0), kPickupPoolSize);
    EXPECT_EQ(GameObject_get_activeSelf(placed, nullptr), 0);
    EXPECT_EQ(Game::Utf8(GameObject_get_tag(placed, nullptr)), kPickupParkedTag);
    EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(placed), nullptr), nullptr);
    EXPECT_EQ(pickup->spawner, nullptr);
    EXPECT_EQ(pickup->definitionIndex, -1);

    // Outside a run, or with the world not prepared, a spawner places nothing.
    for (int32_t state : {0, 2})
    {
        m_Session->state = state;
        VirtualCall<void>(kSlotSpawnedOnBuilt, spawner);
        EXPECT_EQ(spawner->spawnedPickup, nullptr) << state;
    }
    m_Session->state = kPickupRunState;
    m_Controller->world->prepared = 0;
    VirtualCall<void>(kSlotSpawnedOnBuilt, spawner);
    EXPECT_EQ(spawner->spawnedPickup, nullptr);
    EXPECT_EQ(PoolCount(0), kPickupPoolSize);

    // Cleared, the pools hold nothing and their instances are gone.
    PickupSpawner_ClearPools(nullptr, nullptr);
    EXPECT_EQ(PoolCount(0), 0);
}

TEST_F(PickupTest, TheRadiusFollowsTheDensityOfTheLoadoutAndAWarpKeepsItsOwn)
{
    Unlock({1, 5, 17});
    struct Case
    {
        const char* what;
        std::initializer_list<int32_t> options;
        float factor;
    } cases[] = {
        {"nothing equipped", {}, 1.0f},
        {"item 5", {kOptionItemFive}, 2.0f},
        {"item 17", {kOptionItemSeventeen}, 4.0f},
        {"item 17 with item 5 keeps 2", {kOptionItemSeventeen, kOptionItemFive}, 2.0f},
    };
    GameObject_Instance* coinPrefab = NewPickupPrefab("Coin", 2);
    GameObject_Instance* warpPrefab = NewPickupPrefab("Warp", 4, 3.0f);
    UseDefinitions({{coinPrefab}, {warpPrefab}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Equip(c.options);
        EXPECT_EQ(WorldController_SetSpawnDensity(nullptr, nullptr), c.factor);
        auto* coin = WidgetKit::FindComponent<Pickup_Instance>(PickupSpawner_SpawnFromPool(nullptr, 0, 0, 0, 0, nullptr), &Pickup_Class);
        auto* warp = WidgetKit::FindComponent<Pickup_Instance>(PickupSpawner_SpawnFromPool(nullptr, 1, 0, 0, 0, nullptr), &Pickup_Class);
        ASSERT_NE(coin, nullptr);
        ASSERT_NE(warp, nullptr);
        Pickup_ApplyRadius(coin, nullptr);
        Pickup_ApplyRadius(warp, nullptr);
        auto* sphere = WidgetKit::FindComponent<SphereCollider_Instance>(Component_get_gameObject(coin, nullptr), &SphereCollider_Class);
        EXPECT_EQ(SphereCollider_get_radius(sphere, nullptr), kPickupRadiusScale * c.factor);
        auto* warpSphere = WidgetKit::FindComponent<SphereCollider_Instance>(Component_get_gameObject(warp, nullptr), &SphereCollider_Class);
        EXPECT_EQ(SphereCollider_get_radius(warpSphere, nullptr), 3.0f);
        EXPECT_NE(coin->radiusApplied, 0);
        EXPECT_NE(warp->radiusApplied, 0);
        PickupSpawner_ReturnToPool(nullptr, 0, Component_get_gameObject(coin, nullptr), nullptr);
        PickupSpawner_ReturnToPool(nullptr, 1, Component_get_gameObject(warp, nullptr), nullptr);
    }
    // A change of the loadout re-sizes every registered pickup, the pooled ones among them.
    Equip({});
    WorldController_SetSpawnDensity(nullptr, nullptr);
    Equip({kOptionItemSeventeen});
    WorldController_OnProgressChanged(m_Controller, nullptr);
    ManagedList* registry = PickupStatics()->registry;
    EXPECT_EQ(List_get_Count(registry), 2 * kPickupPoolSize);
    EXPECT_EQ(LoggedWith(kWorldDensityChangedMessage + std::to_string(2 * kPickupPoolSize)).size(), 1u);
    for (int32_t i = 0; i < List_get_Count(registry); ++i)
    {
        auto* pickup = static_cast<Pickup_Instance*>(List_get_Item<ManagedObjectHeader*>(registry, i));
        auto* sphere = WidgetKit::FindComponent<SphereCollider_Instance>(Component_get_gameObject(pickup, nullptr), &SphereCollider_Class);
        EXPECT_EQ(SphereCollider_get_radius(sphere, nullptr), pickup->kind == kPickupWarpKind ? 3.0f : 4.0f * kPickupRadiusScale);
    }
    Pickup_ClearRegistry(nullptr, nullptr);
    EXPECT_EQ(List_get_Count(registry), 0);
}

namespace
{
    // The pickups on a real physics scene: a coin at the origin (trigger radius 20 once started),
    // the craft's box on a kinematic body, and optionally a wall on the world layer between them.
    class PickupPhysicsTest : public PickupTest
    {
    protected:
        void SetUp() override
        {
            PickupTest::SetUp();
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Manager);
        }
        void TearDown() override
        {
            PickupTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Manager);
            PhysicsManager::CleanupPhysics();
        }

        // A coin placed by a spawner at the origin, started (its radius applied).
        Pickup_Instance* PlaceCoin(GameObject_Instance* effect = nullptr)
        {
            GameObject_Instance* prefab = NewPickupPrefab("Coin", 2);
            WidgetKit::FindComponent<Pickup_Instance>(prefab, &Pickup_Class)->collectEffect = effect;
            UseDefinitions({{prefab}});
            m_Spawner = NewSpawner(Vector3{});
            VirtualCall<void>(kSlotSpawnedOnBuilt, m_Spawner);
            auto* pickup = WidgetKit::FindComponent<Pickup_Instance>(m_Spawner->spawnedPickup, &Pickup_Class);
            RunFrame();
            return pickup;
        }

        void StepCraftTo(Vector3 position)
        {
            Transform_set_position(WidgetKit::TransformOf(m_Craft), position, nullptr);
            m_Manager->FixedUpdate();
            RunFrame(0.05);
        }

        void AddWall(float x)
        {
            GameObject_Instance* wall = NewTestObject("Wall", Vector3{x, 0.0f, 0.0f});
            GameObject_set_layer(wall, kWorldLayer, nullptr);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(wall, TypeFromHandle(&BoxCollider_Class), nullptr));
            BoxCollider_set_size(box, Vector3{1.0f, 60.0f, 60.0f}, nullptr);
        }

        PhysicsManager* m_Manager = nullptr;
        PickupSpawner_Instance* m_Spawner = nullptr;
        PlayerCraft_Instance* m_Craft = nullptr;
    };

    bool Active(Component_Instance* component) { return GameObject_get_activeSelf(Component_get_gameObject(component, nullptr), nullptr) != 0; }
}

TEST_F(PickupPhysicsTest, TheCraftCollectsOnceWithAClearSightAndNotBehindAWallOrWhenItRefuses)
{
    struct Case
    {
        const char* what;
        bool wall;
        bool refuses;
        std::initializer_list<int32_t> equipped;
        int32_t coins;  // coins the craft counts
        int32_t bursts; // collect bursts on its model
        bool stays;
    } cases[] = {
        {"clear sight", false, false, {}, 1, 0, false},
        {"item 5 equipped: the burst too", false, false, {kOptionItemFive}, 1, 1, false},
        {"a wall on the world layer between them", true, false, {}, 0, 0, true},
        {"a destroyed craft refuses every kind", false, true, {}, 0, 0, true},
    };
    Unlock({5});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Equip(c.equipped);
        m_Craft = MakeCraft(Vector3{-100.0f, 0.0f, 0.0f});
        m_Craft->destroyed = c.refuses ? 1 : 0;
        if (c.wall)
            AddWall(-8.0f);
        Pickup_Instance* pickup = PlaceCoin();
        ASSERT_NE(pickup, nullptr);
        // In, staying in, out and in again: one collect at most.
        StepCraftTo(Vector3{-15.0f, 0.0f, 0.0f});
        StepCraftTo(Vector3{-14.0f, 0.0f, 0.0f});
        StepCraftTo(Vector3{-100.0f, 0.0f, 0.0f});
        StepCraftTo(Vector3{-15.0f, 0.0f, 0.0f});
        EXPECT_EQ(m_Craft->stats->coins, c.coins);
        EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(m_Craft), nullptr), c.bursts);
        EXPECT_EQ(Active(pickup), c.stays);
        // A collected pickup back in its pool is clear again; a refused one stays marked.
        EXPECT_EQ(pickup->collected != 0, c.stays);
        EXPECT_EQ(PoolCount(0), kPickupPoolSize - (c.stays ? 1 : 0));
        VirtualCall<void>(kSlotSpawnedReleaseAttached, m_Spawner);
        Object_DestroyImmediate(nullptr, Component_get_gameObject(m_Craft, nullptr), nullptr);
        if (GameObject_Instance* burst = GameObject_Find(nullptr, Text("Burst"), nullptr))
            Object_DestroyImmediate(nullptr, burst, nullptr);
        if (GameObject_Instance* wall = GameObject_Find(nullptr, Text("Wall"), nullptr))
            Object_DestroyImmediate(nullptr, wall, nullptr);
        PickupSpawner_ClearPools(nullptr, nullptr);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PickupPhysicsTest, TheCollectEffectShowsAheadOfThePickupAndGoesBackAfterItsTime)
{
    GameObject_Instance* effect = NewTestObject("Sparkle", Vector3{});
    GameObject_AddComponent(effect, TypeFromHandle(&SpawnedObject_Class), nullptr);
    GameObject_SetActive(effect, 0, nullptr);
    m_Craft = MakeCraft(Vector3{-100.0f, 0.0f, 0.0f});
    Pickup_Instance* pickup = PlaceCoin(effect);
    m_Controller->popupPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
    ArrayStoreReference(m_Controller->popupPrefabs, 0, PickupSpawner_Definition(0)->prefab);
    Behaviour_set_enabled(m_Controller, 1, nullptr);
    m_Controller->region = -1;
    WorldController_PreparePopupPools(m_Controller, nullptr);
    const std::string id = std::to_string(Object_GetInstanceID(Component_get_gameObject(pickup, nullptr), nullptr));
    StepCraftTo(Vector3{-15.0f, 0.0f, 0.0f});
    GameObject_Instance* shown = GameObject_Find(nullptr, Text(id.c_str()), nullptr);
    ASSERT_NE(shown, nullptr);
    const Vector3 at = Transform_get_position(WidgetKit::TransformOf(shown), nullptr);
    EXPECT_EQ(at.x, kPickupEffectLeadX);
    for (int i = 0; i < 20; ++i)
        RunFrame(0.05);
    EXPECT_EQ(GameObject_get_activeSelf(shown, nullptr), 0);
    EXPECT_EQ(Game::Utf8(Object_get_name(shown, nullptr)), kWorldPopupRestName);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PickupPhysicsTest, AttractionPullsThePickupAheadOfTheCraftThenCollectsOnce)
{
    m_Craft = MakeCraft(Vector3{-100.0f, 0.0f, 0.0f});
    m_Craft->velocity = Vector3{0.0f, 0.0f, 0.0f};
    Pickup_Instance* pickup = PlaceCoin();
    Transform_Instance* transform = WidgetKit::TransformOf(pickup);
    Transform_set_position(transform, Vector3{0.0f, 7.0f, 0.0f}, nullptr);
    // Started in a paused frame, and a paused frame after it: the collider is off, nothing moves.
    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    RunFrame(0.05);
    MonoBehaviour_StartCoroutine(pickup, Pickup_StartAttraction(pickup, m_Craft, nullptr), nullptr);
    RunFrame(0.05);
    auto* sphere = WidgetKit::FindComponent<Collider_Instance>(Component_get_gameObject(pickup, nullptr), &Collider_Class);
    EXPECT_EQ(Collider_get_enabled(sphere, nullptr), 0);
    EXPECT_EQ(Transform_get_position(transform, nullptr).x, 0.0f);
    EXPECT_EQ(m_Craft->stats->coins, 0);
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
    float previous = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        RunFrame(0.05);
        const Vector3 p = Transform_get_position(transform, nullptr);
        EXPECT_LT(p.x, previous) << i;
        EXPECT_EQ(p.y, 7.0f) << i;
        previous = p.x;
    }
    EXPECT_EQ(m_Craft->stats->coins, 0);
    for (int i = 0; i < 6; ++i)
        RunFrame(0.05);
    EXPECT_EQ(m_Craft->stats->coins, 1);
    EXPECT_FALSE(Active(pickup));
    EXPECT_EQ(PoolCount(0), kPickupPoolSize);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PickupTest, TheWorldControllerAnswersSpawnEntriesByDistanceSunItemAndRegion)
{
    GameObject_Instance* coin = NewPickupPrefab("Coin", 2);
    GameObject_Instance* late = NewPickupPrefab("Late", 0);
    m_Controller->lastSpawnDistance = static_cast<ManagedDictionary*>(CreateInstanceOfClass(
        MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&GameObject_Class, &::Single_Class}.data(), 2)));
    m_Controller->distanceRun = 1000.0f;
    Dictionary_set_Item<ManagedObjectHeader*, float>(m_Controller->lastSpawnDistance, coin, 950.0f);
    struct Case
    {
        const char* what;
        Definition definition;
        float sun;
        bool unlocked;
        int32_t region;
        bool allowed;
    } cases[] = {
        {"50 since the last, 60 apart", {coin, 1.0f, 0, -1, 0, 60.0f}, 0.5f, false, 0, false},
        {"50 since the last, 50 apart", {coin, 1.0f, 0, -1, 0, 50.0f}, 0.5f, false, 0, true},
        {"late-day before 0.15", {late}, 0.1f, false, 0, false},
        {"late-day at 0.2", {late}, 0.2f, false, 0, true},
        {"a locked item", {late, 1.0f, 0, -1, 3}, 0.5f, false, 0, false},
        {"an unlocked item", {late, 1.0f, 0, -1, 3}, 0.5f, true, 0, true},
        {"inside the regions", {late, 1.0f, 1, 2}, 0.5f, false, 2, true},
        {"past the last region", {late, 1.0f, 1, 2}, 0.5f, false, 3, false},
        {"no prefab", {nullptr}, 0.5f, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetSun(c.sun);
        Unlock(c.unlocked ? std::initializer_list<int32_t>{3} : std::initializer_list<int32_t>{});
        EXPECT_EQ(WorldController_MaySpawnEntry(m_Controller, NewDefinition(c.definition), c.region, nullptr) != 0, c.allowed);
    }
    EXPECT_EQ(LoggedWith(kPickupNoPrefabMessage).size(), 1u);
}
