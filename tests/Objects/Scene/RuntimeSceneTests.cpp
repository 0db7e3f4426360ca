#include <gtest/gtest.h>
#include <string>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    const char* const kPlain[] = {"Transform", nullptr};
}

TEST(RuntimeScene, NameAndRootListMembership)
{
    RuntimeScene first(AllocateRuntimeInstanceID(), "Assets/Scenes/Level 1.vexel", "sharedassets0.assets", nullptr, 0);
    RuntimeScene second(AllocateRuntimeInstanceID(), "Menu.vexel", "sharedassets1.assets", nullptr, 1);
    EXPECT_EQ(std::string(first.GetName().c_str()), "Level 1");
    first.SetPath("Other/Boss.vexel", nullptr);
    EXPECT_EQ(std::string(first.GetName().c_str()), "Boss");

    GameObject& a = CreateGameObject("A", kPlain);
    GameObject& b = CreateGameObject("B", kPlain);
    AddToSceneRootList(first, a.GetTransform());
    AddToSceneRootList(first, b.GetTransform());
    // Already in a list (of any scene): nothing changes.
    AddToSceneRootList(second, a.GetTransform());
    ASSERT_EQ(first.GetRootCount(), 2u);
    EXPECT_EQ(first.GetRoot(0), &b.GetTransform());
    EXPECT_EQ(second.GetRootCount(), 0u);
    EXPECT_EQ(GetSceneOfRoot(a.GetTransform()), &first);

    RemoveFromSceneRootList(b.GetTransform());
    EXPECT_EQ(first.GetRootCount(), 1u);
    first.DestroyRoots();
    WaitForBatchDeleteCompletion();
    EXPECT_EQ(first.GetRootCount(), 0u);
    DestroyObjectHighLevel(&b);
}

TEST(RuntimeScene, LevelManagersAreFoundCreatedAndDuplicatesReported)
{
    // Stand in level-manager classes through the slots of the manager table: a global manager class
    // is enough for the record, which only produces, names and publishes them.
    ManagerTable& table = GetManagerTable();
    const int saved[2] = {table.classIDs[24], table.classIDs[25]};
    table.classIDs[24] = TimeManager::kClassID;
    table.classIDs[25] = -1;
    const int savedEdges[2] = {table.classIDs[23], table.classIDs[26]};
    table.classIDs[23] = table.classIDs[26] = -1;

    Object* loaded = Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking);
    Object* duplicate = Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking);
    const RuntimeScene::LoadedObject objects[] = {{loaded->GetInstanceID(), TimeManager::kClassID}, {duplicate->GetInstanceID(), TimeManager::kClassID}};
    RuntimeScene scene(AllocateRuntimeInstanceID(), "A.vexel", "", nullptr, 0);
    {
        LogCapture log;
        scene.ExtractLevelGameManagers(objects, 2);
        EXPECT_EQ(log.Count("Multiple managers are loaded of type: TimeManager"), 1);
    }
    EXPECT_EQ(scene.GetLevelGameManager(1), loaded);
    EXPECT_EQ(scene.GetLevelGameManager(0), nullptr);
    EXPECT_EQ(scene.GetLevelGameManager(3), nullptr);
    EXPECT_EQ(scene.GetLevelGameManager(7), nullptr);

    // Without one in the file, a fresh manager is made.
    RuntimeScene empty(AllocateRuntimeInstanceID(), "B.vexel", "", nullptr, 0);
    empty.ExtractLevelGameManagers(nullptr, 0);
    Object* made = empty.GetLevelGameManager(1);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, loaded);
    empty.RegisterLevelGameManagers();
    EXPECT_EQ(GetManagerFromContext(24), made);
    empty.DestroyLevelGameManagers();
    EXPECT_EQ(GetManagerFromContext(24), nullptr);
    scene.DestroyLevelGameManagers();
    Object::DeleteObject(duplicate);

    table.classIDs[24] = saved[0];
    table.classIDs[25] = saved[1];
    table.classIDs[23] = savedEdges[0];
    table.classIDs[26] = savedEdges[1];
}
