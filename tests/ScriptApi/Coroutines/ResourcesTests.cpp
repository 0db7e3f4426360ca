// Resources' loading members, the resource request's asset and the text asset: what each passes
// to the engine and what it makes of the answer.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Resources.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"

using namespace CoroutineTests;
using namespace VexelEngine;
using GameObjectTests::GenericInstance;
using GameObjectTests::NewString;
using GameObjectTests::Raised;

namespace
{
    class ResourcesTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetIcalls(); }
        void TearDown() override { ResetIcalls(); }
    };

    std::vector<double> LastArguments(const char* name)
    {
        for (auto it = IcallRecords().rbegin(); it != IcallRecords().rend(); ++it)
            if (it->name == name)
                return it->arguments;
        return {-1};
    }

    const char* const kLoad = "VexelEngine.Resources::Load";
}

TEST_F(ResourcesTest, LoadPassesThePathAndTypeAndTheShortFormAsksForAnyEngineObject)
{
    ManagedString* path = NewString("Levels/First");
    auto* asset = static_cast<VexelEngine::Object_Instance*>(NewManagedObject(&TextAsset_Class));
    g_IcallAnswers.object = asset;
    ManagedObjectHeader* textType = TypeFromHandle(&TextAsset_Class);
    EXPECT_EQ(asset, Resources_Load(nullptr, path, textType, nullptr));
    EXPECT_EQ((std::vector<double>{Address(path), Address(textType)}), LastArguments(kLoad));
    EXPECT_EQ(asset, Resources_Load_Path(nullptr, path, nullptr));
    EXPECT_EQ((std::vector<double>{Address(path), Address(TypeFromHandle(&VexelEngine::Object_Class))}), LastArguments(kLoad));
}

TEST_F(ResourcesTest, GenericLoadAsksForItsTypeArgumentAndCastsTheResult)
{
    ManagedString* path = NewString("Texts/Intro");
    GenericInstance loadText(reinterpret_cast<void*>(&Resources_Load_Generic), &TextAsset_Class);
    auto* text = static_cast<VexelEngine::Object_Instance*>(NewManagedObject(&TextAsset_Class));
    g_IcallAnswers.object = text;
    EXPECT_EQ(text, Resources_Load_Generic(nullptr, path, loadText.Record()));
    EXPECT_EQ((std::vector<double>{Address(path), Address(TypeFromHandle(&TextAsset_Class))}), LastArguments(kLoad));

    // Nothing at the path: null, not a failed cast.
    g_IcallAnswers.object = nullptr;
    EXPECT_EQ(nullptr, Resources_Load_Generic(nullptr, path, loadText.Record()));

    // An engine answering with another class: the cast fails.
    g_IcallAnswers.object = NewManagedObject(&GameObject_Class);
    ManagedException* exception = Raised([&] { Resources_Load_Generic(nullptr, path, loadText.Record()); });
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(&InvalidCastException_Class, exception->klass);

    // A type argument outside VexelEngine.Object is refused before the engine is asked.
    ResetIcalls();
    GenericInstance loadString(reinterpret_cast<void*>(&Resources_Load_Generic), &String_Class);
    exception = Raised([&] { Resources_Load_Generic(nullptr, path, loadString.Record()); });
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(&ExecutionEngineException_Class, exception->klass);
    EXPECT_TRUE(IcallRecords().empty());
}

TEST_F(ResourcesTest, FindAllUnloadTheRequestsAssetAndTheTextReturnTheEnginesAnswers)
{
    ManagedObjectHeader* type = TypeFromHandle(&GameObject_Class);
    ManagedArray* found = NewManagedArray(ArrayClassOf(&VexelEngine::Object_Class), 2);
    g_IcallAnswers.object = found;
    EXPECT_EQ(found, Resources_FindObjectsOfTypeAll(nullptr, type, nullptr));
    EXPECT_EQ((std::vector<double>{Address(type)}), LastArguments("VexelEngine.Resources::FindObjectsOfTypeAll"));

    ManagedObjectHeader* operation = NewManagedObject(&AsyncOperation_Class);
    g_IcallAnswers.object = operation;
    EXPECT_EQ(operation, Resources_UnloadUnusedAssets(nullptr, nullptr));
    EXPECT_EQ(std::vector<double>{}, LastArguments("VexelEngine.Resources::UnloadUnusedAssets"));

    // The request's asset is Resources.Load of its own path and type.
    auto* request = static_cast<ResourceRequest_Instance*>(NewManagedObject(&ResourceRequest_Class));
    request->m_Path = NewString("Prefabs/Enemy");
    request->m_Type = type;
    ManagedObjectHeader* enemy = NewManagedObject(&GameObject_Class);
    g_IcallAnswers.object = enemy;
    EXPECT_EQ(enemy, ResourceRequest_get_asset(request, nullptr));
    EXPECT_EQ((std::vector<double>{Address(request->m_Path), Address(type)}), LastArguments(kLoad));

    auto* asset = static_cast<VexelEngine::Object_Instance*>(NewManagedObject(&TextAsset_Class));
    ManagedString* content = NewString("line one");
    g_IcallAnswers.object = content;
    EXPECT_EQ(content, TextAsset_get_text(asset, nullptr));
    EXPECT_EQ((std::vector<double>{Address(asset)}), LastArguments("VexelEngine.TextAsset::get_text"));
}
