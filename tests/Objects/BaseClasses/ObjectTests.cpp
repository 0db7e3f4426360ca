#include <algorithm>
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Objects/BaseClasses/EventManager.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // An id below the limit that neither the class table nor the test classes use.
    const int kNoClassHasID = 7;
    static_assert(FindClassTableIndex(kNoClassHasID) < 0);

    Object* MakeComponent(ObjectCreationMode mode = kRegisterLocking, InstanceID id = 0)
    {
        return Object::Produce(Component::kClassID, id, kMemBaseObject, mode);
    }
}

TEST(InstanceIDs, RunTimeIDsCountDownByTwoFromMinusTwelve)
{
    EXPECT_EQ(g_FirstRuntimeIDs[0], -12);
    EXPECT_EQ(g_FirstRuntimeIDs[1], -14);
    Object* a = MakeComponent();
    Object* b = MakeComponent();
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    Object::DeleteObject(a);
    Object::DeleteObject(b);
}

TEST(InstanceIDs, ReserveMovesPastTheStartUpRangeOnlyOnce)
{
    ReserveRuntimeInstanceIDs();
    InstanceID first = AllocateRuntimeInstanceID();
    EXPECT_LE(first, -10002);
    ReserveRuntimeInstanceIDs(); // already below -10000: stays
    EXPECT_EQ(AllocateRuntimeInstanceID(), first - 2);
}

TEST(InstanceIDs, ConcurrentAllocationGivesDistinctEvenIDs)
{
    const int kThreads = 4, kPerThread = 5000;
    std::vector<std::vector<InstanceID>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&results, t] {
            for (int i = 0; i < kPerThread; ++i)
                results[size_t(t)].push_back(AllocateRuntimeInstanceID());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<InstanceID> all;
    for (const std::vector<InstanceID>& ids : results)
        for (InstanceID id : ids)
        {
            EXPECT_LT(id, 0);
            EXPECT_EQ(id % 2, 0);
            all.insert(id);
        }
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
}

TEST(ObjectProduce, UnknownAndAbstractClassesGiveNullAndRegisterNothing)
{
    size_t before = GetLiveObjectCount();
    EXPECT_EQ(Object::Produce(7, 0, kMemBaseObject, kRegisterLocking), nullptr);
    EXPECT_EQ(Object::Produce(GameManager::kClassID, 0, kMemBaseObject, kRegisterLocking), nullptr);
    EXPECT_EQ(Object::Produce(kClassID_NamedObject, 0, kMemBaseObject, kRegisterLocking), nullptr); // NamedObject
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST(ObjectProduce, RegisteredObjectIsFoundAndCachesItsClass)
{
    Object* object = Object::Produce(TagManager::kClassID, 0, kMemManager, kRegisterLocking);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(IDToPointer(object->GetInstanceID()), object);
    EXPECT_EQ(object->GetClassID(), kClassID_TagManager);
    EXPECT_EQ(object->GetMemoryLabel(), kMemManager);
    EXPECT_STREQ(object->GetName(), "TagManager");
    EXPECT_NE(dynamic_pptr_cast<GlobalGameManager>(object), nullptr);
    EXPECT_EQ(dynamic_pptr_cast<Component>(object), nullptr);
    Object::DeleteObject(object);
}

TEST(ObjectProduce, NoRegistrationWithExplicitIDWaitsForRegisterLoadedObject)
{
    const InstanceID id = 4242;
    Object* object = MakeComponent(kNoRegistration, id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID(), id);
    EXPECT_EQ(IDToPointer(id), nullptr);
    {
        ObjectMapAutoLock lock;
        Object::RegisterLoadedObject(object);
    }
    EXPECT_EQ(IDToPointer(id), object);
    Object::DeleteObject(object);
    EXPECT_EQ(IDToPointer(id), nullptr);
}

TEST(ObjectProduce, NoRegistrationWithoutIDLeavesTheObjectUnregistered)
{
    size_t before = GetLiveObjectCount();
    Object* object = MakeComponent(kNoRegistration, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID(), 0);
    EXPECT_EQ(GetLiveObjectCount(), before);
    Object::RegisterWithNewInstanceID(object);
    EXPECT_LT(object->GetInstanceID(), 0);
    EXPECT_EQ(IDToPointer(object->GetInstanceID()), object);
    Object::DeleteObject(object);
}

TEST(ObjectProduce, LockHeldModeRegistersUnderTheCallersLock)
{
    Object* object;
    {
        ObjectMapAutoLock lock;
        object = MakeComponent(kRegisterLockHeld, 0);
        ASSERT_NE(object, nullptr);
    }
    EXPECT_EQ(IDToPointer(object->GetInstanceID()), object);
    Object::DeleteObject(object);
}

#if VEXEL_ASSERTIONS
// Lock-held mode inserts into the map without locking: without the caller's lock that would race
// every other thread using the map, so it stops instead, with or without a given id.
TEST(ObjectProduce, LockHeldModeWithoutTheLockStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_FALSE(IsObjectMapLockedByCurrentThread());
    EXPECT_DEATH(MakeComponent(kRegisterLockHeld, 0), "Assertion failed: IsObjectMapLockedByCurrentThread\\(\\)");
    EXPECT_DEATH(MakeComponent(kRegisterLockHeld, 4242), "Assertion failed: IsObjectMapLockedByCurrentThread\\(\\)");
    {
        ObjectMapAutoLock lock;
        EXPECT_TRUE(IsObjectMapLockedByCurrentThread());
    }
}
#endif

TEST(ObjectHeader, FlagsKeepTheirBits)
{
    Object* object = MakeComponent();
    object->SetHideFlags(0xFF);
    EXPECT_EQ(object->GetHideFlags(), 0x3F);
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetClassID(), 2);
    object->SetIsPersistent(false);
    object->SetHideFlags(0);
    EXPECT_EQ(object->GetHideFlags(), 0);
    EXPECT_EQ(object->GetClassID(), 2);
    Object::DeleteObject(object);
}

namespace
{
    struct DestroyRecord
    {
        int calls = 0;
        int lastCode = -1;
        bool wasStillInMap = false;
    };

    void RecordDestroy(void* userData, Object* sender, int code)
    {
        DestroyRecord* record = static_cast<DestroyRecord*>(userData);
        ++record->calls;
        record->lastCode = code;
        record->wasStillInMap = IDToPointer(sender->GetInstanceID()) == sender;
    }

    struct FakeWrapper
    {
        InstanceID instanceID;
        Object* nativeObject;
    };
    int s_HandlesAlive = 0;
}

TEST(ObjectDelete, CallsEachListenerWithCodeTwoAndClearsTheWrapper)
{
    ScriptingWrapperHooks saved = GetScriptingWrapperHooks();
    ScriptingWrapperHooks hooks = {};
    hooks.createStrongHandle = [](ScriptingObjectPtr) -> ScriptingGCHandle { ++s_HandlesAlive; return 1; };
    hooks.freeHandle = [](ScriptingGCHandle) { --s_HandlesAlive; };
    hooks.setWrapperInstanceID = [](ScriptingObjectPtr wrapper, InstanceID id) { static_cast<FakeWrapper*>(wrapper)->instanceID = id; };
    hooks.clearWrapperNativePointer = [](ScriptingObjectPtr wrapper) { static_cast<FakeWrapper*>(wrapper)->nativeObject = nullptr; };
    SetScriptingWrapperHooks(hooks);

    Object* object = MakeComponent();
    InstanceID id = object->GetInstanceID();
    FakeWrapper wrapper = {id, object};
    object->SetCachedScriptingObject(&wrapper);
    EXPECT_EQ(s_HandlesAlive, 1);

    DestroyRecord first, second;
    object->AddEvent(&RecordDestroy, &first);
    object->AddEvent(&RecordDestroy, &second);
    Object::DeleteObject(object);

    for (const DestroyRecord* record : {&first, &second})
    {
        EXPECT_EQ(record->calls, 1);
        EXPECT_EQ(record->lastCode, kObjectEventWillDestroy);
        EXPECT_TRUE(record->wasStillInMap);
    }
    EXPECT_EQ(IDToPointer(id), nullptr);
    EXPECT_EQ(wrapper.instanceID, 0);
    EXPECT_EQ(wrapper.nativeObject, nullptr);
    EXPECT_EQ(s_HandlesAlive, 0);
    SetScriptingWrapperHooks(saved);
}

TEST(ObjectDelete, UnloadByInstanceIDDeletesAndNullIsIgnored)
{
    Object::DeleteObject(nullptr);
    Object* object = MakeComponent();
    InstanceID id = object->GetInstanceID();
    UnloadObjectByInstanceID(id);
    EXPECT_EQ(IDToPointer(id), nullptr);
    UnloadObjectByInstanceID(id); // no longer there: nothing happens
}

TEST(ObjectLookup, RemoveInstanceIDsInMemoryZeroesOnlyLiveIDs)
{
    Object* object = MakeComponent();
    InstanceID ids[3] = {object->GetInstanceID(), 123456, 0};
    RemoveInstanceIDsInMemory(ids, 3);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 123456);
    EXPECT_TRUE(IsObjectAvailable(object->GetInstanceID()));
    EXPECT_FALSE(IsObjectAvailable(123456));
    EXPECT_EQ(FindObjectIncludingThreadLoaded(object->GetInstanceID(), 1), object);
    EXPECT_EQ(IDToPointer(0), nullptr);
    EXPECT_EQ(FindOrLoadObject(-3), nullptr);
    Object::DeleteObject(object);
}

TEST(ObjectLookup, ReadersOnOtherThreadsWhileTheMainThreadRegisters)
{
    // Lookups from other threads race with inserts that rehash the map; the map lock makes it safe.
    std::vector<Object*> objects;
    objects.push_back(MakeComponent());
    InstanceID known = objects[0]->GetInstanceID();
    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t)
        readers.emplace_back([&] {
            while (!done.load(std::memory_order_acquire))
            {
                Object* found = IDToPointer(known);
                if (found == nullptr || found->GetInstanceID() != known)
                    mismatches.fetch_add(1, std::memory_order_relaxed);
                dynamic_array<InstanceID> ids(kMemTempJobAlloc);
                Object::FindAllDerivedObjectIDs(Component::kClassID, ids, false);
            }
        });
    for (int i = 0; i < 3000; ++i)
        objects.push_back(MakeComponent());
    done.store(true, std::memory_order_release);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(mismatches.load(), 0);
    for (Object* object : objects)
        Object::DeleteObject(object);
}

TEST(ClassRegistry, DerivationIsOneBitForAClassAndItsBases)
{
    struct Case { int derived; int base; bool expected; };
    const Case cases[] = {
        {kClassID_RectTransform, kClassID_RectTransform, true}, {kClassID_RectTransform, kClassID_Transform, true}, {kClassID_RectTransform, kClassID_Component, true}, {kClassID_Transform, kClassID_Component, true}, {kClassID_Component, kClassID_Transform, false},
        {kClassID_TagManager, kClassID_GlobalGameManager, true}, {kClassID_TagManager, kClassID_GameManager, true}, {kClassID_TagManager, kClassID_Object, true}, {kClassID_GameManager, kClassID_TagManager, false}, {kClassID_NamedObject, kClassID_EditorExtension, true},
        {kClassID_EditorExtension, kClassID_Object, true}, {kClassID_Object, kClassID_Object, true}, {kNoClassHasID, kClassID_Object, false}, {kNoClassHasID, kNoClassHasID, false}, {-1, kClassID_Object, false}, {400, kClassID_Object, false}, {kClassID_Component, 400, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFromClassID(c.derived, c.base), c.expected) << c.derived << " from " << c.base;
}

TEST(ClassRegistry, NamesAndBasesLookUp)
{
    EXPECT_EQ(StringToClassID("Transform"), kClassID_Transform);
    EXPECT_EQ(StringToClassID("TagManager"), kClassID_TagManager);
    EXPECT_EQ(StringToClassID("NoSuchClass"), -1);
    EXPECT_EQ(StringToClassID(nullptr), -1);
    EXPECT_STREQ(ClassIDToString(kNoClassHasID), "");
    EXPECT_STREQ(ClassIDToString(kClassID_NamedObject), "NamedObject");
    EXPECT_EQ(GetSuperClassID(kClassID_TagManager), kClassID_GlobalGameManager);
    EXPECT_EQ(GetSuperClassID(kClassID_Object), kClassID_Object);
    EXPECT_EQ(GetSuperClassID(kNoClassHasID), kClassID_Object);
    const ClassInfo* info = Object::FindClassInfo(kClassID_EditorExtension);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->size, int(sizeof(Object)));
    EXPECT_FALSE(info->isAbstract);
    EXPECT_EQ(info->base, Object::FindClassInfo(kClassID_Object));

    // A second registration keeps the first record.
    Object::RegisterClass(kClassID_Transform, kClassID_Object, "Impostor", 1, nullptr, true);
    EXPECT_STREQ(ClassIDToString(kClassID_Transform), "Transform");
    EXPECT_EQ(StringToClassID("Impostor"), -1);
}

TEST(ClassRegistry, DuplicateClassCallbacksAreReportedAndTheLaterWins)
{
    LogCapture log;
    static int calls = 0;
    RegisterClassCallbacks(kNoClassHasID, nullptr, nullptr, nullptr, [] { ++calls; });
    EXPECT_EQ(log.Count("ClassID: " + std::to_string(kNoClassHasID) + " is already registered. ClassID's have to be unique"), 0);
    RegisterClassCallbacks(kNoClassHasID, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(log.Count("ClassID: " + std::to_string(kNoClassHasID) + " is already registered. ClassID's have to be unique"), 1);
}

TEST(ClassRegistry, FindAllDerivedClassesInAscendingOrder)
{
    dynamic_array<int> all(kMemTempJobAlloc), concrete(kMemTempJobAlloc), managers(kMemTempJobAlloc);
    Object::FindAllDerivedClasses(kClassID_Object, all, false);
    Object::FindAllDerivedClasses(kClassID_Object, concrete, true);
    Object::FindAllDerivedClasses(kClassID_GameManager, managers, true);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], kClassID_Object);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1], all[i]);
    for (int id : concrete)
        EXPECT_FALSE(Object::FindClassInfo(id)->isAbstract);
    for (int id : managers)
        EXPECT_TRUE(IsDerivedFromClassID(id, kClassID_GameManager));
    // Object, GameManager, GlobalGameManager, LevelGameManager, NamedObject and Behaviour are abstract.
    size_t abstractCount = 0;
    for (int id : all)
        abstractCount += Object::FindClassInfo(id)->isAbstract ? 1 : 0;
    EXPECT_EQ(all.size() - concrete.size(), abstractCount);
    for (int id : {kClassID_Object, kClassID_GameManager, kClassID_GlobalGameManager, kClassID_LevelGameManager, kClassID_NamedObject, kClassID_Behaviour})
    {
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
        EXPECT_EQ(std::find(concrete.begin(), concrete.end(), id), concrete.end()) << id;
    }
}

TEST(ObjectQueries, DerivedObjectIDsSortedAscending)
{
    std::vector<Object*> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(MakeComponent());
    Object* loaded = MakeComponent(kRegisterLocking, 2000);
    Object* rect = Object::Produce(RectTransform::kClassID, 0, kMemBaseObject, kRegisterLocking);

    dynamic_array<InstanceID> ids(kMemTempJobAlloc);
    Object::FindAllDerivedObjectIDs(Component::kClassID, ids, true);
    ASSERT_EQ(ids.size(), 7u); // the RectTransform is a Component too
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    EXPECT_EQ(ids[ids.size() - 1], 2000);

    dynamic_array<Object*> transforms(kMemTempJobAlloc);
    Object::FindAllDerivedObjects(Transform::kClassID, transforms, true);
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(transforms[0], rect);

    for (Object* object : objects)
        Object::DeleteObject(object);
    Object::DeleteObject(loaded);
    Object::DeleteObject(rect);
}
