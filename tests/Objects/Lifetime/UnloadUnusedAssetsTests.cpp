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
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include "tests/Objects/Lifetime/LifetimeTestClasses.h"

namespace
{
    // Objects other tests keep alive are declared roots, so the sweep sees only this test's.
    dynamic_array<Object*>* s_Protected = nullptr;
    void MarkProtected()
    {
        for (Object* object : *s_Protected)
            GarbageCollectorMark(object->GetInstanceID(), *GetActiveGarbageCollector());
    }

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
}

TEST(UnloadUnusedAssets, FreesExactlyTheUnreferencedAssets)
{
    WaitForBatchDeleteCompletion();
    dynamic_array<Object*> existing(kMemTempAlloc);
    Object::FindAllDerivedObjects(Object::kClassID, existing, false);
    s_Protected = &existing;
    GetEngineEventCallbacks().unloadUnusedAssets.Register(&MarkProtected);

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
                               bare.GetInstanceID(), bare.GetTransform().GetInstanceID()};

    s_Console.clear();
    SetConsolePrintHook(&CaptureConsole);
    UnloadUnusedAssetsImmediate(true);
    SetConsolePrintHook(nullptr);
    GetEngineEventCallbacks().unloadUnusedAssets.Unregister(&MarkProtected);

    for (InstanceID id : gone)
        EXPECT_EQ(IDToPointer(id), nullptr) << id;
    for (InstanceID id : kept)
        EXPECT_NE(IDToPointer(id), nullptr) << id;
    // Everything that lived before the test is still there: its objects were declared roots.
    EXPECT_EQ(GetLiveObjectCount(), existing.size() + 8);
    const std::string expected = "\nUnloading 3 unused Assets to reduce memory usage. Loaded Objects now: " + std::to_string(GetLiveObjectCount()) + ".\n";
    EXPECT_EQ(s_Console.find(expected), 0u) << s_Console;
    EXPECT_NE(s_Console.find("ms  DeleteObjects: "), std::string::npos);

    WaitForBatchDeleteCompletion();
    DestroyObjectHighLevel(&holder);
    DestroyObjectHighLevel(&bare);
    for (Object* asset : {static_cast<Object*>(used), static_cast<Object*>(chained), static_cast<Object*>(keptLoaded)})
        DestroyObjectHighLevel(asset);
    WaitForBatchDeleteCompletion();
}
