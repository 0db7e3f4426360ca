// A scene written by the content writer, with a script component whose script asset lives in
// another file, loaded completely through the persistent manager: the script instance is made
// while the behaviour is produced and the lifecycle runs after the integration. A scene is read
// with preallocated ids (its objects are not persistent); the same file read as an asset file
// gives persistent objects, which are never active in the hierarchy.
#include <gtest/gtest.h>
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Mono/TestGameObjects.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
    typedef std::vector<std::string> Texts;

    class ScriptSceneLoadTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            MonoBehaviourTest::SetUp();
            m_Previous = GetIPersistentManager();
            if (GetAsyncReadManager() == nullptr)
                CreateAsyncReadManager();
            WriteFiles();
            m_Manager = CreatePathNamePersistentManager();
            ScriptEvents().clear();
        }
        void TearDown() override
        {
            // Objects read from a file have positive ids, preallocated or not.
            dynamic_array<Object*> loaded(kMemTempAlloc);
            Object::FindAllDerivedObjects(GameObject::kClassID, loaded, false);
            for (Object* object : loaded)
                if (object->GetInstanceID() > 0)
                    DestroyObjectHighLevel(object);
            loaded.clear();
            Object::FindAllDerivedObjects(MonoScript::kClassID, loaded, false);
            for (Object* object : loaded)
                if (object->IsPersistent())
                    Object::DeleteObject(object);
            m_Manager->IntegrateAllThreadedObjects();
            CleanupPersistentManager();
            SetIPersistentManager(m_Previous);
            DestroyAsyncReadManager();
            MonoBehaviourTest::TearDown();
        }

        // "scripts.assets" holds the script asset; "level0" a game object with a transform and
        // the script component referring to it.
        void WriteFiles()
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            const bool playing = IsWorldPlaying;
            IsWorldPlaying = false;
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
            script->Init(EngineString("class LifecycleScript {}"), EngineString("LifecycleScript"), EngineString("ScriptTests"),
                         EngineString("VexelEngine.dll"), false);
            script->Rebuild();
            GameObject& gameObject = CreateTestGameObject("Hero");
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
            behaviour->SetScript(PPtr<MonoScript>(script));
            gameObject.AppendComponentPair(behaviour);

            SerializedFileWriter scripts(identifiers, m_Folder / "scripts.assets", true);
            scripts.AddObject(*script, 1);
            SerializedFileWriter scene(identifiers, m_Folder / "level0", true);
            scene.AddObject(gameObject, 1);
            scene.AddObject(*gameObject.QueryComponent<Transform>(), 2);
            scene.AddScriptObject(*behaviour, script->GetInstanceID(), 3);
            EXPECT_TRUE(scripts.WriteToFile((m_Folder / "scripts.assets").c_str()));
            EXPECT_TRUE(scene.WriteToFile((m_Folder / "level0").c_str()));

            DestroyObjectHighLevel(&gameObject);
            Object::DeleteObject(script);
            IsWorldPlaying = playing;
            SetIPersistentManager(nullptr);
        }

        MonoBehaviour* LoadedBehaviour()
        {
            dynamic_array<Object*> found(kMemTempAlloc);
            Object::FindAllDerivedObjects(MonoBehaviour::kClassID, found, false);
            for (Object* object : found)
                if (object->GetInstanceID() > 0)
                    return static_cast<MonoBehaviour*>(object);
            return nullptr;
        }

        // As the scene load operation reads a scene: preallocated ids, then one integration.
        void LoadScene()
        {
            LoadProgress progress;
            ASSERT_FALSE(m_Manager->LoadFileCompletelyThreaded(m_Folder / "level0", nullptr, nullptr, -1, true, progress));
            m_Manager->IntegrateAllThreadedObjects();
        }

        TempFolder m_Folder;
        PersistentManager* m_Manager = nullptr;
        IPersistentManager* m_Previous = nullptr;
    };
}

TEST_F(ScriptSceneLoadTest, LoadedScriptComponentRunsItsLifecycleAndItsScriptResolves)
{
    ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "scripts.assets").c_str()));
    LoadScene();
    MonoBehaviour* behaviour = LoadedBehaviour();
    ASSERT_NE(nullptr, behaviour);
    EXPECT_FALSE(behaviour->IsPersistent());
    MonoScript* script = dynamic_pptr_cast<MonoScript>(FindOrLoadObject(behaviour->GetScriptReference().GetInstanceID()));
    ASSERT_NE(nullptr, script);
    EXPECT_STREQ("LifecycleScript", script->GetScriptClassName());
    EXPECT_EQ(&LifecycleScript_Class, behaviour->GetScriptClass());
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(behaviour->GetInstanceID(), ScriptingObjectGetInstanceID(behaviour->GetInstance()));
    ASSERT_NE(nullptr, behaviour->GetGameObjectPtr());
    EXPECT_STREQ("Hero", behaviour->GetName());
    // The hierarchy is tied up both ways: the references were resolved without waking anything.
    EXPECT_EQ(behaviour, behaviour->GetGameObjectPtr()->QueryComponent<MonoBehaviour>());
    ASSERT_NE(nullptr, behaviour->GetGameObjectPtr()->QueryComponent<Transform>());
    EXPECT_EQ(behaviour->GetGameObjectPtr(), behaviour->GetGameObjectPtr()->QueryComponent<Transform>()->GetGameObjectPtr());
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ((Texts{"Awake", "OnEnable"}), TakeEvents());

    RunFrame();
    EXPECT_EQ((Texts{"Start", "FixedUpdate", "Update", "LateUpdate"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"FixedUpdate", "Update", "LateUpdate"}), TakeEvents());

    DestroyObjectHighLevel(behaviour->GetGameObjectPtr());
    EXPECT_EQ((Texts{"OnDisable", "OnDestroy"}), TakeEvents());
}

TEST_F(ScriptSceneLoadTest, SceneReadAsAnAssetFileGivesPersistentObjectsThatNeverWake)
{
    ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "scripts.assets").c_str()));
    ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "level0").c_str()));
    MonoBehaviour* behaviour = LoadedBehaviour();
    ASSERT_NE(nullptr, behaviour);
    EXPECT_TRUE(behaviour->IsPersistent());
    EXPECT_EQ(&LifecycleScript_Class, behaviour->GetScriptClass());
    ASSERT_NE(nullptr, behaviour->GetGameObjectPtr());
    EXPECT_EQ(behaviour, behaviour->GetGameObjectPtr()->QueryComponent<MonoBehaviour>());
    EXPECT_FALSE(behaviour->GetGameObjectPtr()->IsActiveInHierarchy());
    RunFrame();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(behaviour->DidAwake());
}

TEST_F(ScriptSceneLoadTest, ScriptNotLoadedBeforeTheSceneGivesABehaviourWithoutClass)
{
    ScriptingLogCapture capture;
    LoadScene();
    MonoBehaviour* behaviour = LoadedBehaviour();
    ASSERT_NE(nullptr, behaviour);
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(nullptr, behaviour->GetScriptClass());
    EXPECT_GE(capture.Count("The referenced script on this Behaviour (Game Object 'Hero') is missing!"), 1);
    // The reference itself still resolves to the script asset read as a placeholder.
    EXPECT_NE(nullptr, dynamic_pptr_cast<MonoScript>(IDToPointer(behaviour->GetScriptReference().GetInstanceID())));
    RunFrame();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ScriptSceneLoadTest, WrapperLookupOnTheLoadingThreadProducesWithoutWakingTheObject)
{
    const InstanceID id = m_Manager->GetInstanceIDOfPath(m_Folder / "scripts.assets", 1);
    ASSERT_NE(0, id);
    ScriptingObject wrapper = ScriptingWrapperForInstanceID(id, kScriptingTransferOnLoadingThread);
    ASSERT_NE(nullptr, wrapper);
    // Produced into the threaded-load table: not registered, not woken, not even read yet.
    // (IDToPointer would load it: the lookup here never loads.)
    EXPECT_EQ(nullptr, FindObjectIncludingThreadLoaded(id, 1));
    EXPECT_EQ(1u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ(&EngineTextAsset_Class, ScriptingObjectGetClass(wrapper));
    MonoScript* pending = dynamic_pptr_cast<MonoScript>(m_Manager->FindInThreadedTable(id, false));
    ASSERT_NE(nullptr, pending);
    EXPECT_EQ(pending, ScriptingObjectGetCachedPtr(wrapper));
    EXPECT_EQ(nullptr, pending->GetScriptCache());

    // The main thread's load reads and integrates it; the wrapper stays the same.
    MonoScript* loaded = dynamic_pptr_cast<MonoScript>(FindOrLoadObject(id));
    ASSERT_EQ(pending, loaded);
    EXPECT_STREQ("LifecycleScript", loaded->GetScriptClassName());
    EXPECT_EQ(wrapper, ScriptingWrapperForInstanceID(id, 0));
}
