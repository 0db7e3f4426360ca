// Script-backed objects: the class id of a managed type, the search for every object of a type in
// its three modes, and scriptable objects made by name, by type and by a managed constructor.
#include <gtest/gtest.h>
#include <algorithm>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptAssetLiveness.h"
#include "Runtime/Mono/ScriptBackedObjects.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include "tests/Mono/ScriptBackedTestClasses.h"
#include "tests/Mono/ScriptTestClasses.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    ManagedClassRecord* EngineClass(const char* namespaze, const char* name) { return ClassFromName(GetImageByName("VexelEngine.dll"), namespaze, name); }

    std::vector<Object*> Found(ScriptingArrayPtr array)
    {
        std::vector<Object*> objects;
        for (int32_t i = 0; i < GetScriptingArrayLength(array); ++i)
            objects.push_back(ScriptingObjectGetCachedPtr(ScriptingArrayGetRef(array, i)));
        return objects;
    }
    bool Contains(const std::vector<Object*>& objects, Object* object) { return std::find(objects.begin(), objects.end(), object) != objects.end(); }

    GameObject* NewGameObject(const char* name)
    {
        GameObject* gameObject = static_cast<GameObject*>(Object::Produce(kClassID_GameObject, 0, kMemBaseObject, kRegisterLocking));
        gameObject->SetName(name);
        Transform* transform = static_cast<Transform*>(Object::Produce(kClassID_Transform, 0, kMemBaseObject, kRegisterLocking));
        gameObject->AppendComponentPair(transform);
        gameObject->Activate();
        return gameObject;
    }

    // Registered scripts of the test classes, deleted after each test.
    class ScriptBackedObjectTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            for (InstanceID id : m_Owned)
                if (Object* object = IDToPointer(id))
                {
                    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
                        DestroyObjectHighLevel(gameObject);
                    else
                        Object::DeleteObject(object);
                }
        }
        template<class T>
        T* Own(T* object)
        {
            m_Owned.push_back(object->GetInstanceID());
            return object;
        }
        MonoScript* Script(ManagedClassRecord& klass) { return Own(CreateMonoScriptForClass(&klass)); }

        std::vector<InstanceID> m_Owned;
    };
}

TEST(ScriptBackedObjects, ClassIDOfAManagedTypeKeepsScriptAndEngineClassesApart)
{
    struct Case
    {
        const char* what;
        ManagedClassRecord* klass;
        int classID;
    };
    const Case cases[] = {
        {"an engine class", &EngineTransform_Class, kClassID_Transform},
        {"the script component base", &EngineMonoBehaviour_Class, kClassID_MonoBehaviour},
        {"a script", &LifecycleScript_Class, kClassID_MonoBehaviour},
        {"ScriptableObject stands for script components", EngineClass("VexelEngine", "ScriptableObject"), kClassID_MonoBehaviour},
        {"a scriptable object script", &GameSettings_Class, kClassID_MonoBehaviour},
        // A user script named like an engine class is never taken for it.
        {"a script named Camera", EngineClass("", "Camera"), kClassID_MonoBehaviour},
        {"a class outside the engine Object hierarchy", &TestBase_Class, -1},
        {"no class", nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetClassIDForScriptingType(c.klass), c.classID) << c.what;
}

TEST_F(ScriptBackedObjectTest, FindAllObjectsOfTypeKeepsWhatEachModeAllows)
{
    GameObject* active = Own(NewGameObject("Active"));
    GameObject* inactive = Own(NewGameObject("Inactive"));
    inactive->SetActive(false);
    GameObject* hidden = Own(NewGameObject("Hidden"));
    hidden->SetHideFlags(4);
    TextAsset* asset = Own(static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking)));
    asset->SetIsPersistent(true);
    TextAsset* hiddenAsset = Own(static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking)));
    hiddenAsset->SetHideFlags(4);

    ScriptingObject transformType = ScriptingClassGetSystemType(&EngineTransform_Class);
    ScriptingObject textType = ScriptingClassGetSystemType(&EngineTextAsset_Class);
    struct Case
    {
        FindObjectsMode mode;
        ScriptingObject type;
        Object* object;
        bool found;
    };
    const Case cases[] = {
        {kFindObjectsInScenes, transformType, &active->GetTransform(), true},
        {kFindObjectsInScenes, transformType, &inactive->GetTransform(), false},
        {kFindObjectsInScenes, transformType, &hidden->GetTransform(), false},
        {kFindObjectsIncludingAssets, transformType, &inactive->GetTransform(), true},
        {kFindObjectsIncludingAssets, transformType, &hidden->GetTransform(), false},
        {kFindObjectsAll, transformType, &hidden->GetTransform(), true},
        {kFindObjectsInScenes, textType, asset, false},
        {kFindObjectsIncludingAssets, textType, asset, true},
        {kFindObjectsIncludingAssets, textType, hiddenAsset, false},
        {kFindObjectsAll, textType, hiddenAsset, true},
    };
    for (const Case& c : cases)
    {
        ScriptingArrayPtr array = FindAllObjectsOfType(c.type, c.mode);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(ScriptingObjectGetClass(array)->elementClass, ScriptingSystemTypeToClass(c.type));
        const std::vector<Object*> found = Found(array);
        EXPECT_EQ(Contains(found, c.object), c.found) << "mode " << c.mode << ", " << Object::GetClassName(*c.object) << " " << c.object->GetName();
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }));
    }
    asset->SetIsPersistent(false);
}

TEST(ScriptBackedObjects, FindAllObjectsOfTypeRefusesNullAndNonEngineTypes)
{
    ScriptingLogCapture capture;
    EXPECT_EQ(FindAllObjectsOfType(nullptr, kFindObjectsInScenes), nullptr);
    EXPECT_EQ(capture.Count("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(FindAllObjectsOfType(ScriptingClassGetSystemType(&TestBase_Class), kFindObjectsAll), nullptr);
    EXPECT_EQ(capture.Count("FindAllObjectsOfType: The type has to be derived from VexelEngine.Object. Type is Base."), 1);
}

TEST_F(ScriptBackedObjectTest, ScriptableObjectsByNameByTypeAndByConstructor)
{
    Script(GameSettings_Class);
    Script(LifecycleScript_Class);
    ScriptingLogCapture capture;

    ScriptingObject byName = CreateScriptableObjectByName("GameSettings");
    ASSERT_NE(byName, nullptr);
    MonoBehaviour* native = dynamic_pptr_cast<MonoBehaviour>(ScriptingObjectGetCachedPtr(byName));
    ASSERT_NE(native, nullptr);
    Own(native);
    EXPECT_EQ(ScriptingObjectGetClass(byName), &GameSettings_Class);
    EXPECT_EQ(native->GetGameObjectPtr(), nullptr);
    EXPECT_TRUE(native->DidAwake());
    // A scriptable object needs no game object to be found among the scene's objects.
    EXPECT_TRUE(Contains(Found(FindAllObjectsOfType(ScriptingClassGetSystemType(&GameSettings_Class), kFindObjectsInScenes)), native));

    ScriptingObject byType = CreateScriptableObjectFromType(ScriptingClassGetSystemType(&GameSettings_Class), true);
    ASSERT_NE(byType, nullptr);
    Own(ScriptingObjectGetCachedPtr(byType));
    EXPECT_NE(byType, byName);
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr, true), nullptr);

    struct Refusal
    {
        const char* name;
        const char* message;
    };
    const Refusal refusals[] = {
        {"NoSuchScript", "Instance of NoSuchScript couldn't be created because there is no script with that name."},
        {"LifecycleScript", "Instance of LifecycleScript couldn't be created. The the script class needs to derive from ScriptableObject."},
    };
    for (const Refusal& refusal : refusals)
    {
        EXPECT_EQ(CreateScriptableObjectByName(refusal.name), nullptr) << refusal.name;
        EXPECT_EQ(capture.Count(refusal.message), 1) << refusal.name;
    }

    // Made with `new`: warned once, then a working instance with its native object.
    ScriptingObject constructed = NewManagedObject(&GameSettings_Class);
    CreateScriptableObjectForManagedObject(constructed);
    ASSERT_NE(ScriptingObjectGetCachedPtr(constructed), nullptr);
    Own(ScriptingObjectGetCachedPtr(constructed));
    EXPECT_NE(ScriptingObjectGetInstanceID(constructed), 0);
    const char* const warning = "ScriptTests.GameSettings must be instantiated using the ScriptableObject.CreateInstance method instead of new GameSettings.";
    EXPECT_EQ(capture.Count(warning), 1);
    CreateScriptableObjectForManagedObject(constructed);
    EXPECT_EQ(capture.Count(warning), 1);
    // The engine's own instances are never warned about.
    CreateScriptableObjectForManagedObject(byName);
    EXPECT_EQ(capture.Count(warning), 1);
}

namespace
{
    // Objects of the test environment stay: only the test's own objects are swept.
    dynamic_array<Object*>* s_Existing = nullptr;
    void MarkExisting()
    {
        for (Object* object : *s_Existing)
            GarbageCollectorMark(object->GetInstanceID(), *GetActiveGarbageCollector());
    }
}

// A scriptable object nothing reaches hears OnDisable before the sweep deletes it.
TEST_F(ScriptBackedObjectTest, AnUnreachedScriptableObjectHearsOnDisableBeforeTheSweepDeletesIt)
{
    Script(GameSettings_Class);
    WaitForBatchDeleteCompletion();
    dynamic_array<Object*> existing(kMemTempAlloc);
    Object::FindAllDerivedObjects(Object::kClassID, existing, false);
    s_Existing = &existing;
    GetEngineEventCallbacks().unloadUnusedAssets.Register(&MarkExisting);
    InstallScriptAssetLiveness();

    ScriptingObject settings = CreateScriptableObjectByName("GameSettings");
    ASSERT_NE(settings, nullptr);
    const InstanceID id = ScriptingObjectGetInstanceID(settings);
    ScriptEvents().clear();
    UnloadUnusedAssetsImmediate(true);
    WaitForBatchDeleteCompletion();

    UninstallScriptAssetLiveness();
    GetEngineEventCallbacks().unloadUnusedAssets.Unregister(&MarkExisting);
    ASSERT_EQ(ScriptEvents().size(), 1u);
    EXPECT_EQ(ScriptEvents()[0].text, "OnDisable");
    EXPECT_EQ(ScriptEvents()[0].instanceID, id);
    EXPECT_EQ(FindObjectInMemory(id), nullptr);
}
