// The world controller's ambient objects, popups and unloading: no ambient object before 600 units
// since the last one nor past the sun's limit, the stage's ambient chance (a tenth on stages 0 and 1
// unless always), a third popup of a kind reuses the oldest (its old hide finds another name), and
// a full unload destroys the pools a partial one keeps.
#include <algorithm>
#include <set>
#include <gtest/gtest.h>
#include "Game/Core/FloatingScorePopup.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/World/Craft/RunStats.h"
#include "tests/Game/World/CraftPrefabSupport.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldEntry.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    // The popup source the collectables will install: a collectable prefab named "kind<k>" has popup
    // kind k and its first child's prefab (held in s_PopupPrefabs) as popup prefab; the popup
    // component of a copy is its SpawnedObject.
    GameObject_Instance* s_PopupPrefab = nullptr;
    bool ReadTestCollectable(GameObject_Instance* prefab, int32_t* kind, GameObject_Instance** popupPrefab)
    {
        const std::string name = Game::Utf8(Object_get_name(prefab, nullptr));
        if (name.rfind("kind", 0) != 0)
            return false;
        *kind = std::stoi(name.substr(4));
        *popupPrefab = s_PopupPrefab;
        return true;
    }
    MonoBehaviour_Instance* TestPopupOf(GameObject_Instance* copy) { return WidgetKit::FindComponent<MonoBehaviour_Instance>(copy, &SpawnedObject_Class); }
    const WorldPopupSource s_TestPopupSource = {3, &ReadTestCollectable, &TestPopupOf};

    class WorldAmbientTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            if (TagManager* tags = GetTagManager(); tags != nullptr && tags->StringToTag(kWorldTemplateTag) == -1)
                tags->RegisterTag(TagManager::kLastUserTag - 1, kWorldTemplateTag);
            m_Before = LiveGameObjectIds();
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewAmbientObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            GameObject_Instance* craftPrefab = NewAmbientObject("CraftPrefab");
            AddFlyableCraft(craftPrefab, [this](const char* name) { return NewAmbientObject(name); });
            m_Session->runRecord = NewRunStats();
            m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
            m_Session->craftPrefabs->At<GameObject_Instance*>(0) = craftPrefab;
            // The sun's progress is the sky's z angle over 0..100.
            m_Sky = NewAmbientObject("Sky");
            m_Session->sky = WidgetKit::TransformOf(m_Sky);
            m_Session->sunStartAngle = 0.0f;
            m_Session->sunEndAngle = 100.0f;
            m_Controller = static_cast<WorldController_Instance*>(
                GameObject_AddComponent(NewAmbientObject("WorldController"), TypeFromHandle(&WorldController_Class), nullptr));
            Behaviour_set_enabled(m_Controller, 0, nullptr);
            GameObject_Instance* ambient = NewAmbientObject("Cloud");
            GameObject_AddComponent(ambient, TypeFromHandle(&SpawnedObject_Class), nullptr);
            m_Controller->ambientPrefabs = WidgetKit::NewList(&GameObject_Class);
            List_Add<ManagedObjectHeader*>(m_Controller->ambientPrefabs, ambient);
            m_World = NewWorldData();
        }
        void TearDown() override
        {
            DestroyFlyableCraftMaterials();
            SetWorldPopupSource(nullptr);
            s_PopupPrefab = nullptr;
            GameSessionStatics()->instance = nullptr;
            for (int id : LiveGameObjectIds())
                if (m_Before.count(id) == 0)
                    if (auto* object = dynamic_pptr_cast<::GameObject>(IDToPointer(id)))
                        DestroyObjectHighLevel(object);
            GameSceneTest::TearDown();
        }
        GameObject_Instance* NewAmbientObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        }
        void SetSun(float progress)
        {
            Transform_set_eulerAngles(WidgetKit::TransformOf(m_Sky), Vector3{0.0f, 0.0f, progress * 100.0f}, nullptr);
        }
        int32_t Count(ManagedQueue* queue) { return Queue_get_Count(queue, nullptr); }

        std::set<int> m_Before;
        GameSession_Instance* m_Session = nullptr;
        GameObject_Instance* m_Sky = nullptr;
        WorldController_Instance* m_Controller = nullptr;
        WorldData_Instance* m_World = nullptr;
    };

    // An ambient object appears only once more than 600 units were flown since the last one, and
    // past 0.6 of the sun's course only in a world that always spawns them; it stands 16000 ahead.
    TEST_F(WorldAmbientTest, AmbientObjectsWaitForTheirDistanceAndTheSun)
    {
        m_World->ambientSpawns = 1;
        WorldController_NewWorld(m_Controller, m_World, nullptr);
        ASSERT_EQ(Count(m_Controller->ambientPool), kWorldAmbientPrecreated);
        Transform_set_position(WidgetKit::TransformOf(m_Controller->craft), Vector3{500.0f, 0.0f, 0.0f}, nullptr);
        m_Controller->ambientEnabled = 1;
        m_Controller->ambientChance = 1.0f;
        struct Case { const char* name; float distance; float sun; bool always; int32_t shown; };
        const Case cases[] = {
            {"exactly 600", 600.0f, 0.0f, false, 0},
            {"just past 600", 600.5f, 0.0f, false, 1},
            {"sun at 0.6", 700.0f, 0.6f, false, 0},
            {"sun at 0.6, always", 700.0f, 0.6f, true, 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            WorldController_ReturnAllAmbient(m_Controller, nullptr);
            m_World->ambientSpawnsAlways = c.always ? 1 : 0;
            SetSun(c.sun);
            m_Controller->distanceSinceAmbient = c.distance;
            WorldController_UpdateAmbient(m_Controller, nullptr);
            EXPECT_EQ(Count(m_Controller->activeAmbient), c.shown);
            EXPECT_EQ(m_Controller->distanceSinceAmbient, c.shown != 0 ? 0.0f : c.distance);
            if (c.shown != 0)
            {
                auto* piece = static_cast<SpawnedObject_Instance*>(Queue_Peek(m_Controller->activeAmbient, nullptr));
                const Vector3 at = Transform_get_position(WidgetKit::TransformOf(piece), nullptr);
                EXPECT_FLOAT_EQ(at.x, 500.0f + 16000.0f);
                EXPECT_GE(at.y, 250.0f);
                EXPECT_LT(at.y, 1000.0f);
                EXPECT_NE(GameObject_get_activeSelf(Component_get_gameObject(piece, nullptr), nullptr), 0);
            }
        }
        // Disabled, nothing comes however far the craft flew.
        WorldController_ReturnAllAmbient(m_Controller, nullptr);
        m_Controller->ambientEnabled = 0;
        m_Controller->distanceSinceAmbient = 5000.0f;
        WorldController_UpdateAmbient(m_Controller, nullptr);
        EXPECT_EQ(Count(m_Controller->activeAmbient), 0);
        // The pool made no new object for them.
        EXPECT_EQ(Count(m_Controller->ambientPool), kWorldAmbientPrecreated);
    }

    // With ambientSpawnChance 1 and only ambientSpawns, stages 0 and 1 use a tenth of it; later stages
    // use 1.0 or 0.1 by one draw; ambientSpawnsAlways uses the clamped chance from stage 0; without
    // either flag the ambient objects are off.
    TEST_F(WorldAmbientTest, TheStageDecidesTheAmbientChance)
    {
        WorldController_NewWorld(m_Controller, m_World, nullptr);
        // The stages go to the craft of a run.
        m_Controller->craft->stats = m_Session->runRecord;
        struct Case { const char* name; bool spawns; bool always; float chance; };
        const Case cases[] = {
            {"spawns", true, false, 1.0f},
            {"always, chance clamped", false, true, 3.0f},
            {"neither", false, false, 1.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_World->ambientSpawns = c.spawns ? 1 : 0;
            m_World->ambientSpawnsAlways = c.always ? 1 : 0;
            m_World->ambientSpawnChance = c.chance;
            m_Controller->region = -1;
            std::set<float> later;
            for (int32_t stage = 0; stage < 12; ++stage)
            {
                WorldController_AdvanceStage(m_Controller, 1, nullptr);
                ASSERT_EQ(m_Controller->region, stage);
                EXPECT_EQ(m_Controller->ambientEnabled != 0, c.spawns || c.always);
                if (!(c.spawns || c.always))
                    continue;
                if (c.always)
                {
                    EXPECT_FLOAT_EQ(m_Controller->ambientChance, 1.0f);
                }
                else if (stage < 2)
                {
                    EXPECT_FLOAT_EQ(m_Controller->ambientChance, 0.1f);
                }
                else
                    later.insert(m_Controller->ambientChance);
            }
            if (c.spawns && !c.always)
            {
                EXPECT_EQ(later, (std::set<float>{0.1f, 1.0f}));
            }
        }
    }

    // Two popups of a kind are pooled; a third shown while two are visible reuses the oldest. The
    // oldest's pending hide then finds another value's name and leaves it showing; with the same
    // value it hides the reused popup at the old time.
    TEST_F(WorldAmbientTest, AThirdPopupReusesTheOldest)
    {
        SetWorldPopupSource(&s_TestPopupSource);
        s_PopupPrefab = NewAmbientObject("Popup");
        GameObject_AddComponent(s_PopupPrefab, TypeFromHandle(&SpawnedObject_Class), nullptr);
        m_Controller->popupPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
        m_Controller->popupPrefabs->At<GameObject_Instance*>(0) = NewAmbientObject("kind2");
        m_Controller->popupPrefabs->At<GameObject_Instance*>(1) = NewAmbientObject("plain");
        WorldController_NewWorld(m_Controller, m_World, nullptr);
        ASSERT_NE(WorldControllerStatics()->popupPools, nullptr);
        ASSERT_EQ(WorldControllerStatics()->popupPools->GetLength(), 3);
        ASSERT_EQ(Count(WorldControllerStatics()->popupPools->At<ManagedQueue*>(2)), 2);
        EXPECT_EQ(WorldControllerStatics()->popupPools->At<ManagedQueue*>(0), nullptr);
        // Preparing again makes no more copies.
        const std::set<int> prepared = LiveGameObjectIds();
        WorldController_PreparePopupPools(m_Controller, nullptr);
        EXPECT_EQ(LiveGameObjectIds(), prepared);

        auto name = [](MonoBehaviour_Instance* popup) { return Game::Utf8(Object_get_name(Component_get_gameObject(popup, nullptr), nullptr)); };
        auto shown = [](MonoBehaviour_Instance* popup) { return GameObject_get_activeSelf(Component_get_gameObject(popup, nullptr), nullptr) != 0; };
        struct Case { const char* name; int32_t third; bool firstStillShown; };
        for (const Case& c : {Case{"another value", 30, true}, Case{"the same value", 10, false}})
        {
            SCOPED_TRACE(c.name);
            MonoBehaviour_Instance* first = WorldController_ShowPopup(m_Controller, 2, 10, nullptr);
            MonoBehaviour_StartCoroutine(m_Controller, WorldController_HidePopupLater(m_Controller, first, 10, nullptr), nullptr);
            RunFrame(0.25);
            MonoBehaviour_Instance* second = WorldController_ShowPopup(m_Controller, 2, 20, nullptr);
            MonoBehaviour_Instance* third = WorldController_ShowPopup(m_Controller, 2, c.third, nullptr);
            ASSERT_NE(first, nullptr);
            EXPECT_NE(first, second);
            EXPECT_EQ(third, first);
            EXPECT_EQ(name(third), std::to_string(c.third));
            EXPECT_TRUE(shown(third));
            for (int frame = 0; frame < 4; ++frame)
                RunFrame(0.25);
            EXPECT_EQ(shown(first), c.firstStillShown);
            EXPECT_EQ(name(first), c.firstStillShown ? std::to_string(c.third) : std::string(kWorldPopupRestName));
            EXPECT_TRUE(shown(second));
            WorldController_ShowPopup(m_Controller, 2, 0, nullptr);  // puts the queue's turn back on the first
        }
        // A kind without popups, and one outside the kinds, give nothing and an error each.
        EXPECT_EQ(WorldController_ShowPopup(m_Controller, 0, 5, nullptr), nullptr);
        EXPECT_EQ(WorldController_ShowPopup(m_Controller, 7, 5, nullptr), nullptr);
        EXPECT_EQ(LoggedWith(kWorldNoPopupMessage).size(), 2u);
        // A full unload destroys them.
        WorldController_DestroyPopupPools(nullptr, nullptr);
        EXPECT_EQ(Count(WorldControllerStatics()->popupPools->At<ManagedQueue*>(2)), 0);
    }

    // A partial unload keeps the craft, the pools and the ambient objects; a full one destroys them
    // and every loose object, while a loose pooled copy goes back into its pool first.
    TEST_F(WorldAmbientTest, APartialUnloadKeepsWhatAFullOneDestroys)
    {
        m_World->ambientSpawns = 1;
        m_Controller->soundPrefab = NewAmbientObject("Sound");
        WorldController_NewWorld(m_Controller, m_World, nullptr);
        ASSERT_EQ(Stack_get_Count(m_Controller->soundPool, nullptr), kWorldSoundPoolSize);
        GameObject_Instance* loose = NewAmbientObject("Loose");
        const int looseId = loose->m_ObjectInstanceID;
        WorldController_AddLooseObject(m_Controller, loose, nullptr);
        PlayerCraft_Instance* craft = m_Controller->craft;
        // The craft's own frames (its buttons, its flight) are not under test here.
        Behaviour_set_enabled(craft, 0, nullptr);
        const std::set<int> loaded = LiveGameObjectIds();

        WorldController_UnloadUnused(m_Controller, 0, nullptr);
        EXPECT_EQ(m_Controller->craft, craft);
        EXPECT_TRUE(WidgetKit::Alive(craft));
        EXPECT_EQ(Count(m_Controller->ambientPool), kWorldAmbientPrecreated);
        EXPECT_EQ(Stack_get_Count(m_Controller->soundPool, nullptr), kWorldSoundPoolSize);
        EXPECT_EQ(List_get_Count(m_Controller->looseObjects), 0);
        RunFrame();
        // The loose object has no SpawnedObject: it goes in either unload.
        std::set<int> kept = loaded;
        kept.erase(looseId);
        EXPECT_EQ(LiveGameObjectIds(), kept);

        WorldController_UnloadUnused(m_Controller, 1, nullptr);
        RunFrame();
        EXPECT_EQ(m_Controller->craft, nullptr);
        EXPECT_FALSE(WidgetKit::Alive(craft));
        EXPECT_EQ(Count(m_Controller->ambientPool), 0);
        EXPECT_EQ(Stack_get_Count(m_Controller->soundPool, nullptr), 0);
        // The craft goes with its model, camera-mount and gauge children.
        EXPECT_EQ(LiveGameObjectIds().size(), kept.size() - 4 - kWorldAmbientPrecreated - kWorldSoundPoolSize);
        EXPECT_TRUE(Errors().empty());
    }

    // A new world asks the session for its score list only when the current entry has a
    // leaderboard; then the markers of the world before go.
    TEST_F(WorldAmbientTest, ANewWorldReplacesTheMarkersOnlyForALeaderboardEntry)
    {
        for (bool leaderboard : {false, true})
        {
            SCOPED_TRACE(leaderboard ? "a leaderboard world" : "no leaderboard");
            WorldEntry_Instance* entry = NewWorldEntry();
            entry->location->fileName = Text(kScoredWorldIds[0]);
            entry->location->folder = Text(kBuiltInWorldsFolder);
            entry->hasLeaderboard = leaderboard ? 1 : 0;
            m_Session->currentEntry = entry;
            WorldController_NewWorld(m_Controller, m_World, nullptr);
            // The craft's own frames are not under test here.
            Behaviour_set_enabled(m_Controller->craft, 0, nullptr);
            GameObject_Instance* marker = NewAmbientObject("OldMarker");
            auto* popup = static_cast<MonoBehaviour_Instance*>(GameObject_AddComponent(marker, TypeFromHandle(&SpawnedObject_Class), nullptr));
            List_Add<ManagedObjectHeader*>(m_Controller->markers, popup);
            WorldController_RequestMarkers(m_Controller, nullptr);
            RunFrame();
            EXPECT_EQ(WidgetKit::Alive(marker), !leaderboard);
            EXPECT_EQ(List_get_Count(m_Controller->markers), leaderboard ? 0 : 1);
            WorldController_UnloadUnused(m_Controller, 1, nullptr);
            RunFrame();
        }
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }

    // The session's score entries become markers: one copy of the marker prefab per entry above
    // 5000 (5000 itself gets none), each a popup holding its entry; without the prefab, none.
    TEST_F(WorldAmbientTest, ScoreEntriesAboveFiveThousandBecomeMarkersOfTheSessionsPrefab)
    {
        ManagedList* entries = WidgetKit::NewList(&FloatingScoreData_Class);
        ASSERT_NE(entries, nullptr);
        for (int64_t value : {int64_t(12000), int64_t(5000), int64_t(4999), int64_t(5001)})
        {
            FloatingScoreData entry{};
            entry.label = Text("best ");
            entry.value = value;
            List_Add<FloatingScoreData>(entries, entry);
        }
        WorldController_MakeContainers(m_Controller, nullptr);
        m_Session->markerPrefab = nullptr;
        WorldController_ShowDistanceMarkers(m_Controller, entries, nullptr);
        EXPECT_EQ(List_get_Count(m_Controller->markers), 0);

        m_Session->markerPrefab = NewAmbientObject("MarkerPrefab");
        WorldController_ShowDistanceMarkers(m_Controller, entries, nullptr);
        ASSERT_EQ(List_get_Count(m_Controller->markers), 2);
        std::vector<int64_t> values;
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* popup = static_cast<FloatingScorePopup_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Controller->markers, i));
            ASSERT_TRUE(WidgetKit::Alive(popup));
            EXPECT_NE(WidgetKit::GameObjectOf(popup), m_Session->markerPrefab);
            values.push_back(popup->data.value);
        }
        EXPECT_EQ(values, (std::vector<int64_t>{12000, 5001}));
        WorldController_DestroyMarkers(m_Controller, nullptr);
        EXPECT_EQ(List_get_Count(m_Controller->markers), 0);
    }
}
