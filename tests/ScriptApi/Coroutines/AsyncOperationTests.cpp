// The handles of engine records: class layouts the engine reads, the operations' internal calls,
// the finalizers' release order, and the calls whose engine side is not registered.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/Coroutines/Coroutine.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/SceneManagement/SceneManager.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"

using namespace CoroutineTests;
using namespace VexelEngine;
using GameObjectTests::ExceptionMessage;
using GameObjectTests::Raised;

namespace
{
    class AsyncOperationTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetIcalls(); }
        void TearDown() override { ResetIcalls(); }
    };
}

TEST_F(AsyncOperationTest, ClassesHaveTheNamesBasesAndFieldsTheEngineReads)
{
    struct Row
    {
        ManagedClassRecord* klass;
        const char* namespaze;
        const char* name;
        ManagedClassRecord* parent;
        const char* pointerField;  // the engine record at byte 16, or null
    };
    const Row rows[] = {
        {&YieldInstruction_Class, "VexelEngine", "YieldInstruction", &::Object_Class, nullptr},
        {&WaitForEndOfFrame_Class, "VexelEngine", "WaitForEndOfFrame", &YieldInstruction_Class, nullptr},
        {&WaitForFixedUpdate_Class, "VexelEngine", "WaitForFixedUpdate", &YieldInstruction_Class, nullptr},
        {&WaitForSeconds_Class, "VexelEngine", "WaitForSeconds", &YieldInstruction_Class, nullptr},
        {&Coroutine_Class, "VexelEngine", "Coroutine", &YieldInstruction_Class, "m_NativePtr"},
        {&AsyncOperation_Class, "VexelEngine", "AsyncOperation", &YieldInstruction_Class, "m_NativePtr"},
        {&AssetBundleCreateRequest_Class, "VexelEngine", "AssetBundleCreateRequest", &AsyncOperation_Class, "m_NativePtr"},
        {&AssetBundleRequest_Class, "VexelEngine", "AssetBundleRequest", &AsyncOperation_Class, "m_NativePtr"},
        {&ResourceRequest_Class, "VexelEngine", "ResourceRequest", &AsyncOperation_Class, "m_NativePtr"},
        {&TextAsset_Class, "VexelEngine", "TextAsset", &VexelEngine::Object_Class, nullptr},
        {&SceneManagement::Scene_Class, "VexelEngine.SceneManagement", "Scene", &ValueType_Class, nullptr},
        {&SceneManagement::SceneManager_Class, "VexelEngine.SceneManagement", "SceneManager", &::Object_Class, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.klass, FindClass(row.namespaze, row.name));
        EXPECT_EQ(row.parent, row.klass->parent);
        if (row.pointerField != nullptr)
        {
            const FieldRecord* field = FindField(row.klass, row.pointerField);
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(offsetof(ScriptingNativeRecordWrapper, nativeRecord), field->offset);
        }
    }
    const FieldRecord* seconds = FindField(&WaitForSeconds_Class, "m_WaitSeconds");
    ASSERT_NE(nullptr, seconds);
    EXPECT_EQ(16u, seconds->offset);
    EXPECT_EQ(kTypeR4, seconds->typeCode);
    // The finalizers of the handles make the collector call them.
    EXPECT_TRUE(Coroutine_Class.HasFlag(kClassHasFinalizer));
    EXPECT_TRUE(AsyncOperation_Class.HasFlag(kClassHasFinalizer));
    EXPECT_FALSE(WaitForSeconds_Class.HasFlag(kClassHasFinalizer));
}

TEST_F(AsyncOperationTest, WaitForSecondsCarriesItsSecondsEvenWhenZero)
{
    for (float seconds : {0.0f, 0.25f, -1.0f})
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = 99.0f;
        WaitForSeconds_ctor(wait, seconds, nullptr);
        EXPECT_EQ(seconds, wait->m_WaitSeconds);
    }
}

TEST_F(AsyncOperationTest, OperationMembersForwardTheReceiverAndTheirValues)
{
    auto* operation = static_cast<AsyncOperation_Instance*>(NewManagedObject(&AssetBundleRequest_Class));
    const double self = Address(operation);
    g_IcallAnswers.flag = 1;
    g_IcallAnswers.single = 0.75f;
    g_IcallAnswers.integer = 3;
    EXPECT_EQ(1, AsyncOperation_get_isDone(operation, nullptr));
    EXPECT_EQ(0.75f, AsyncOperation_get_progress(operation, nullptr));
    EXPECT_EQ(3, AsyncOperation_get_priority(operation, nullptr));
    EXPECT_EQ(1, AsyncOperation_get_allowSceneActivation(operation, nullptr));
    // A negative priority reaches the engine as it is: the engine clamps it and reports it.
    AsyncOperation_set_priority(operation, -5, nullptr);
    AsyncOperation_set_allowSceneActivation(operation, 0, nullptr);

    const std::vector<IcallRecord> expected = {
        {"VexelEngine.AsyncOperation::get_isDone", {self}},
        {"VexelEngine.AsyncOperation::get_progress", {self}},
        {"VexelEngine.AsyncOperation::get_priority", {self}},
        {"VexelEngine.AsyncOperation::get_allowSceneActivation", {self}},
        {"VexelEngine.AsyncOperation::set_priority", {self, -5}},
        {"VexelEngine.AsyncOperation::set_allowSceneActivation", {self, 0}},
    };
    ASSERT_EQ(expected.size(), IcallRecords().size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].name, IcallRecords()[i].name);
        EXPECT_EQ(expected[i].arguments, IcallRecords()[i].arguments) << expected[i].name;
    }
}

TEST_F(AsyncOperationTest, FinalizersReleaseTheEngineRecordAndRaiseItsFailureAfterTheBaseFinalizer)
{
    struct Row
    {
        const char* name;
        ManagedClassRecord* klass;
        ReleaseDouble& release;
    };
    const Row rows[] = {
        {"coroutine", &Coroutine_Class, ReleaseCoroutineDouble()},
        {"operation", &AsyncOperation_Class, InternalDestroyDouble()},
        {"request", &ResourceRequest_Class, InternalDestroyDouble()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ManagedObjectHeader* handle = NewManagedObject(row.klass);
        // Through the virtual table, as the collector's finalizer call goes.
        const int32_t before = row.release.calls.load();
        VirtualCall<void>(kSlotFinalize, handle);
        EXPECT_LE(before + 1, row.release.calls.load());
        EXPECT_EQ(handle, row.release.lastReceiver.load());

        row.release.raiseFor.store(handle);
        ManagedException* exception = Raised([&] { VirtualCall<void>(kSlotFinalize, handle); });
        row.release.raiseFor.store(nullptr);
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(&InvalidOperationException_Class, exception->klass);
        EXPECT_EQ("release failed", ExceptionMessage(exception));
    }
}

TEST_F(AsyncOperationTest, CallsWithoutAnEngineSideRaiseMissingMethodWithTheirSignatureEveryTime)
{
    auto* bundle = static_cast<AsyncOperation_Instance*>(NewManagedObject(&AssetBundleCreateRequest_Class));
    auto* request = static_cast<AsyncOperation_Instance*>(NewManagedObject(&AssetBundleRequest_Class));
    auto* text = static_cast<VexelEngine::Object_Instance*>(NewManagedObject(&TextAsset_Class));
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"VexelEngine.AssetBundleCreateRequest::get_assetBundle()", [&] { AssetBundleCreateRequest_get_assetBundle(bundle, nullptr); }},
        {"VexelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()",
         [&] { AssetBundleCreateRequest_DisableCompatibilityChecks(bundle, nullptr); }},
        {"VexelEngine.AssetBundleRequest::get_asset()", [&] { AssetBundleRequest_get_asset(request, nullptr); }},
        {"VexelEngine.AssetBundleRequest::get_allAssets()", [&] { AssetBundleRequest_get_allAssets(request, nullptr); }},
        {"VexelEngine.TextAsset::get_bytes()", [&] { TextAsset_get_bytes(text, nullptr); }},
        {"VexelEngine.SceneManagement.SceneManager::get_sceneCountInBuildSettings()",
         [] { SceneManagement::SceneManager_get_sceneCountInBuildSettings(nullptr, nullptr); }},
    };
    for (const auto& call : calls)
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            SCOPED_TRACE(call.first);
            ManagedException* exception = Raised(call.second);
            ASSERT_NE(nullptr, exception);
            EXPECT_EQ(&MissingMethodException_Class, exception->klass);
            EXPECT_EQ(call.first, ExceptionMessage(exception));
        }
}
