// Legacy level loading: loadedLevel, LoadLevel and LoadLevelAdditive forward to the scene manager,
// and each carries its obsolete mark, read back through reflection over the compiled class.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace CoroutineTests;
using namespace VexelEngine;
using GameObjectTests::NewString;

namespace
{
    using ClassLibraryTests::Utf8;

    class ApplicationLevelLoadingTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetIcalls(); }
        void TearDown() override { ResetIcalls(); }
    };

    const char* const kSceneManager = "VexelEngine.SceneManagement.SceneManager::";

}

TEST_F(ApplicationLevelLoadingTest, LoadedLevelIsTheActiveScenesBuildIndex)
{
    g_IcallAnswers.sceneHandle = 41;
    g_IcallAnswers.integer = 3;
    EXPECT_EQ(3, Application_get_loadedLevel(nullptr, nullptr));
    ASSERT_EQ(2u, IcallRecords().size());
    EXPECT_EQ(std::string(kSceneManager) + "INTERNAL_CALL_GetActiveScene", IcallRecords()[0].name);
    EXPECT_EQ(std::vector<double>{0}, IcallRecords()[0].arguments) << "asked into a zeroed scene";
    EXPECT_EQ("VexelEngine.SceneManagement.Scene::GetBuildIndexInternal", IcallRecords()[1].name);
    EXPECT_EQ(std::vector<double>{41}, IcallRecords()[1].arguments);
}

TEST_F(ApplicationLevelLoadingTest, LoadsGoToTheSceneManagerSingleOrAdditiveAndCompleteNextFrame)
{
    ManagedString* name = NewString("Second");
    g_IcallAnswers.object = NewManagedObject(&AsyncOperation_Class);
    struct Row
    {
        const char* what;
        std::function<void()> load;
        std::vector<double> expected;  // name, build index, additive, must complete next frame
    };
    const Row rows[] = {
        {"LoadLevel by index", [&] { Application_LoadLevel_Index(nullptr, 2, nullptr); }, {0, 2, 0, 1}},
        {"LoadLevel by name", [&] { Application_LoadLevel_Name(nullptr, name, nullptr); }, {Address(name), -1, 0, 1}},
        {"LoadLevelAdditive", [&] { Application_LoadLevelAdditive(nullptr, name, nullptr); }, {Address(name), -1, 1, 1}},
    };
    for (const Row& row : rows)
    {
        ResetIcalls();
        g_IcallAnswers.object = NewManagedObject(&AsyncOperation_Class);
        row.load();
        ASSERT_EQ(1u, IcallRecords().size()) << row.what;
        EXPECT_EQ(std::string(kSceneManager) + "LoadSceneAsyncNameIndexInternal", IcallRecords()[0].name) << row.what;
        EXPECT_EQ(row.expected, IcallRecords()[0].arguments) << row.what;
    }
}

TEST_F(ApplicationLevelLoadingTest, TheLegacyMembersCarryTheirObsoleteTexts)
{
    struct Row
    {
        const char* method;
        int32_t parameters;
        ManagedClassRecord* firstParameter;
        const char* text;
    };
    const Row rows[] = {
        {"get_loadedLevel", 0, nullptr, "Use SceneManager to determine what scenes have been loaded"},
        {"LoadLevel", 1, &Int32_Class, "Use SceneManager.LoadScene"},
        {"LoadLevel", 1, &String_Class, "Use SceneManager.LoadScene"},
        {"LoadLevelAdditive", 1, &String_Class, "Use SceneManager.LoadScene"},
        {"RegisterLogCallback", 1, nullptr, "Application.RegisterLogCallback is deprecated. Use Application.logMessageReceived instead."},
    };
    for (const Row& row : rows)
    {
        const MethodRecord* method = nullptr;
        for (int32_t i = 0; i < Application_Class.methodCount && method == nullptr; ++i)
        {
            const MethodRecord* candidate = Application_Class.methods[i];
            if (std::string(candidate->name) == row.method && candidate->parameterCount == row.parameters &&
                (row.firstParameter == nullptr || candidate->parameterClasses[0] == row.firstParameter))
                method = candidate;
        }
        ASSERT_NE(method, nullptr) << row.method;
        ManagedArray* marks = GetMethodCustomAttributes(method, &ObsoleteAttribute_Class);
        ASSERT_EQ(marks->GetLength(), 1) << row.method;
        auto* mark = static_cast<ManagedObsoleteAttribute*>(marks->At<ManagedObjectHeader*>(0));
        EXPECT_EQ(Utf8(ObsoleteAttribute_get_Message(mark, nullptr)), row.text) << row.method;
        EXPECT_EQ(ObsoleteAttribute_get_IsError(mark, nullptr), 0) << row.method;
    }
    // The threaded registration and the scene manager's own loads are not obsolete.
    EXPECT_EQ(GetMethodCustomAttributes(FindMethod(&Application_Class, "RegisterLogCallback", 2), nullptr)->GetLength(), 0);
}
