// Scenes: the handle's getters and equality, the scene queries into zeroed locals, and the load
// overloads' defaults and mode mapping.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/SceneManagement/SceneManager.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"

using namespace CoroutineTests;
using namespace VexelEngine;
using namespace VexelEngine::SceneManagement;
using GameObjectTests::NewString;

namespace
{
    class SceneManagementTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetIcalls(); }
        void TearDown() override { ResetIcalls(); }
    };

    ManagedObjectHeader* BoxScene(int32_t handle)
    {
        Scene scene{handle};
        return BoxValue(&Scene_Class, &scene);
    }

    const char* const kLoad = "VexelEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal";
}

TEST_F(SceneManagementTest, GettersAskTheEngineByHandle)
{
    Scene scene{17};
    ManagedString* name = NewString("Arena");
    g_IcallAnswers.object = name;
    g_IcallAnswers.integer = 4;
    EXPECT_EQ(name, Scene_get_name(&scene, nullptr));
    EXPECT_EQ(4, Scene_get_buildIndex(&scene, nullptr));
    EXPECT_EQ(17, Scene_get_handle(&scene, nullptr));
    ASSERT_EQ(2u, IcallRecords().size());
    EXPECT_EQ("VexelEngine.SceneManagement.Scene::GetNameInternal", IcallRecords()[0].name);
    EXPECT_EQ(std::vector<double>{17}, IcallRecords()[0].arguments);
    EXPECT_EQ("VexelEngine.SceneManagement.Scene::GetBuildIndexInternal", IcallRecords()[1].name);
    EXPECT_EQ(std::vector<double>{17}, IcallRecords()[1].arguments);
}

TEST_F(SceneManagementTest, EqualsHoldsOnlyForABoxedSceneOfTheSameHandle)
{
    const int32_t seventeen = 17;
    struct Row
    {
        const char* name;
        ManagedObjectHeader* other;
        ManagedBool expected;
    };
    const Row rows[] = {
        {"same handle", BoxScene(17), 1},
        {"other handle", BoxScene(18), 0},
        {"null", nullptr, 0},
        {"boxed int of the same number", BoxValue(&Int32_Class, &seventeen), 0},
        {"a string", NewString("17"), 0},
    };
    Scene scene{17};
    ManagedObjectHeader* boxed = BoxScene(17);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, Scene_Equals(&scene, row.other, nullptr));
        // Through a boxed scene's virtual table, whose entry adjusts the receiver to the value.
        EXPECT_EQ(row.expected, VirtualCall<ManagedBool>(kSlotEquals, boxed, row.other));
    }
}

TEST_F(SceneManagementTest, SceneQueriesFillAZeroedLocal)
{
    g_IcallAnswers.sceneHandle = 9;
    EXPECT_EQ(9, SceneManager_GetActiveScene(nullptr, nullptr).m_SceneHandle);
    g_IcallAnswers.sceneHandle = 12;
    EXPECT_EQ(12, SceneManager_GetSceneAt(nullptr, 3, nullptr).m_SceneHandle);
    ASSERT_EQ(2u, IcallRecords().size());
    // The doubles record the handle they found in the local before writing theirs: zero.
    EXPECT_EQ(std::vector<double>{0}, IcallRecords()[0].arguments);
    EXPECT_EQ((std::vector<double>{3, 0}), IcallRecords()[1].arguments);
}

TEST_F(SceneManagementTest, LoadSceneCompletesNextFrameAndLoadsAdditivelyOnlyForModeOne)
{
    ManagedString* name = NewString("Level2");
    g_IcallAnswers.object = NewManagedObject(&AsyncOperation_Class);
    struct Row
    {
        const char* name;
        std::function<void()> load;
        std::vector<double> expected;  // name, build index, additive, must complete next frame
    };
    const Row rows[] = {
        {"by name", [&] { SceneManager_LoadScene_Name(nullptr, name, nullptr); }, {Address(name), -1, 0, 1}},
        {"by name, single", [&] { SceneManager_LoadScene_NameMode(nullptr, name, LoadSceneMode_Single, nullptr); }, {Address(name), -1, 0, 1}},
        {"by name, additional", [&] { SceneManager_LoadScene_NameMode(nullptr, name, LoadSceneMode_Additional, nullptr); }, {Address(name), -1, 1, 1}},
        {"by name, mode 2", [&] { SceneManager_LoadScene_NameMode(nullptr, name, 2, nullptr); }, {Address(name), -1, 0, 1}},
        {"by index", [] { SceneManager_LoadScene_Index(nullptr, 5, nullptr); }, {0, 5, 0, 1}},
        {"by index, additional", [] { SceneManager_LoadScene_IndexMode(nullptr, 5, LoadSceneMode_Additional, nullptr); }, {0, 5, 1, 1}},
        {"by index, mode -1", [] { SceneManager_LoadScene_IndexMode(nullptr, 0, -1, nullptr); }, {0, 0, 0, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResetIcalls();
        g_IcallAnswers.object = nullptr;
        row.load();
        ASSERT_EQ(1u, IcallRecords().size());
        EXPECT_EQ(kLoad, IcallRecords()[0].name);
        EXPECT_EQ(row.expected, IcallRecords()[0].arguments);
    }
}
