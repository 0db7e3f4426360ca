#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"
#include "tests/Objects/Managers/ResourceTestPersistentManager.h"

namespace
{
    std::string s_Console;
    int CaptureConsole(int, const char* format, va_list args)
    {
        char buffer[512];
        vsnprintf(buffer, sizeof(buffer), format, args);
        s_Console += buffer;
        return 0;
    }

    TestAsset* MakeAsset()
    {
        return static_cast<TestAsset*>(Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
    }

    int UnloadedCount(const std::string& console)
    {
        int unloaded = -1;
        std::sscanf(console.c_str(), "\nUnloading %d unused Assets", &unloaded);
        return unloaded;
    }
}

// Nothing is declared a root by the test: the global managers, the scene's objects and what they
// reach must survive on their own, while every unreached asset goes.
TEST(UnloadUnusedAssets, FreesExactlyTheUnreferencedAssetsAndKeepsTheGlobalManagers)
{
    WaitForBatchDeleteCompletion();
    // A global manager in its slot, referred to by nothing.
    GameManager* resources = static_cast<GameManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
    ASSERT_NE(resources, nullptr);
    SetManagerInContext(kResourceManager, resources);

    const char* const components[] = {"Transform", "TestReferencing", nullptr};
    GameObject& holder = CreateGameObject("Holder", components);
    const char* const plain[] = {"Transform", nullptr};
    GameObject& bare = CreateGameObject("Bare", plain);
    TestAsset* used = MakeAsset();
    TestAsset* chained = MakeAsset();   // reached only through `used`
    TestAsset* unused = MakeAsset();
    TestAsset* cycleA = MakeAsset();    // unreachable cycle
    TestAsset* cycleB = MakeAsset();
    TestAsset* keptLoaded = MakeAsset(); // hide flag 32
    keptLoaded->SetHideFlags(32);
    static_cast<TestReferencing*>(holder.FindComponentByClassID(TestReferencing::kClassID))->m_Outside = used;
    used->m_References.push_back(PPtr<Object>(chained));
    cycleA->m_References.push_back(PPtr<Object>(cycleB));
    cycleB->m_References.push_back(PPtr<Object>(cycleA));

    const InstanceID gone[] = {unused->GetInstanceID(), cycleA->GetInstanceID(), cycleB->GetInstanceID()};
    const InstanceID kept[] = {used->GetInstanceID(), chained->GetInstanceID(), keptLoaded->GetInstanceID(), holder.GetInstanceID(),
                               bare.GetInstanceID(), bare.GetTransform().GetInstanceID(), resources->GetInstanceID()};

    const size_t before = GetLiveObjectCount();
    s_Console.clear();
    SetConsolePrintHook(&CaptureConsole);
    UnloadUnusedAssetsImmediate(true);
    SetConsolePrintHook(nullptr);
    WaitForBatchDeleteCompletion();

    for (InstanceID id : gone)
        EXPECT_EQ(IDToPointer(id), nullptr) << id;
    for (InstanceID id : kept)
        EXPECT_NE(IDToPointer(id), nullptr) << id;
    EXPECT_EQ(GetManagerFromContext(kResourceManager), resources);
    // The report counts what went and what is left.
    const std::string left = "Loaded Objects now: " + std::to_string(GetLiveObjectCount()) + ".\n";
    EXPECT_NE(s_Console.find(left), std::string::npos) << s_Console;
    EXPECT_EQ(UnloadedCount(s_Console), int(before - GetLiveObjectCount())) << s_Console;
    EXPECT_NE(s_Console.find("ms  DeleteObjects: "), std::string::npos);

    SetManagerInContext(kResourceManager, nullptr);
    DestroyObjectHighLevel(&holder);
    DestroyObjectHighLevel(&bare);
    for (Object* asset : {static_cast<Object*>(used), static_cast<Object*>(chained), static_cast<Object*>(keptLoaded),
                          static_cast<Object*>(resources)})
        DestroyObjectHighLevel(asset);
    WaitForBatchDeleteCompletion();
}

// The sweep's deletion takes ids gathered earlier; one whose object has gone meanwhile (script
// code run by the end-of-life calls may destroy objects) is skipped, never loaded again.
TEST(UnloadUnusedAssets, BatchDeleteByIdLoadsNothing)
{
    ResourceTestPersistentManager files;
    const InstanceID onDisk = files.Declare("assets/level.assets", 1, TestAsset::kClassID);
    TestAsset* inMemory = MakeAsset();
    const InstanceID ids[] = {onDisk, inMemory->GetInstanceID(), 0};
    BatchDeleteObjectsByInstanceID(ids, 3);
    WaitForBatchDeleteCompletion();
    EXPECT_TRUE(files.reads.empty());
    EXPECT_EQ(FindObjectInMemory(onDisk), nullptr);
    EXPECT_EQ(FindObjectInMemory(ids[1]), nullptr);
}
