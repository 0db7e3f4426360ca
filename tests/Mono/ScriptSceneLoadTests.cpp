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
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
    typedef std::vector<std::string> Texts;

    void WriteRemovedField(StreamedDataWriter& transfer, ScriptingObject, ScriptingClassPtr, const MonoScriptCache*)
    {
        int32_t removed = 7;
        transfer.Transfer(removed, "m_Removed");
    }

    class ScriptSceneLoadTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            MonoBehaviourTest::SetUp();
            m_Previous = GetIPersistentManager();
            if (GetAsyncReadManager() == nullptr)
                CreateAsyncReadManager();
            if (Object::FindClassInfo(PreloadData::kClassID) == nullptr)
                RegisterPreloadDataClass();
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
        // the script component referring to it; "level0-flat" the same without type trees, its
        // script component stored with one field more than its script has.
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
            // Written by a script that had one more field than it has now.
            typedef ScriptInstanceTransfer<StreamedDataWriter> FieldTransfer;
            const FieldTransfer::Function fields = FieldTransfer::function;
            FieldTransfer::function = &WriteRemovedField;
            SerializedFileWriter flat(identifiers, m_Folder / "level0-flat", false);
            flat.AddObject(gameObject, 1);
            flat.AddObject(*gameObject.QueryComponent<Transform>(), 2);
            flat.AddScriptObject(*behaviour, script->GetInstanceID(), 3);
            EXPECT_TRUE(flat.WriteToFile((m_Folder / "level0-flat").c_str()));
            FieldTransfer::function = fields;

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
        void LoadScene(const char* name = "level0")
        {
            LoadProgress progress;
            ASSERT_FALSE(m_Manager->LoadFileCompletelyThreaded(m_Folder / name, nullptr, nullptr, -1, true, progress));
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

// A preload list is loaded scripts first, whatever order it names them in: the script component
// listed before its script still gets its class.
TEST_F(ScriptSceneLoadTest, PreloadListLoadsScriptsFirst)
{
    // Neither is read yet: their classes come from their files.
    const InstanceID script = m_Manager->GetInstanceIDOfPath(m_Folder / "scripts.assets", 1);
    const InstanceID behaviour = m_Manager->GetInstanceIDOfPath(m_Folder / "level0", 3);
    PreloadData* preload = static_cast<PreloadData*>(Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kRegisterLocking));
    preload->m_Assets.push_back(PPtr<Object>(behaviour));
    preload->m_Assets.push_back(PPtr<Object>(script));
    dynamic_array<InstanceID> assets(kMemTempAlloc);
    ASSERT_TRUE(m_Manager->GetPreloadDataAssets(preload, assets));
    ASSERT_EQ(2u, assets.size());
    EXPECT_EQ(script, assets[0]);
    EXPECT_EQ(behaviour, assets[1]);
    m_Manager->LoadObjects(assets.data(), int(assets.size()), 0);
    MonoBehaviour* loaded = dynamic_pptr_cast<MonoBehaviour>(IDToPointer(behaviour));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(&LifecycleScript_Class, loaded->GetScriptClass());
    Object::DeleteObject(preload);
}

// A script component stored with more bytes than its script reads is reported with the class of
// its script, which is in memory.
TEST_F(ScriptSceneLoadTest, LayoutMismatchNamesTheScriptClass)
{
    ASSERT_EQ(0, m_Manager->LoadFileCompletely((m_Folder / "scripts.assets").c_str()));
    ScriptingLogCapture capture;
    // Without type trees the streamed reader reads it.
    LoadScene("level0-flat");
    EXPECT_EQ(1, capture.Count("A script behaviour (probably ScriptTests.LifecycleScript?) has a different serialization layout when loading. "
                               "(Read "));
    EXPECT_EQ(1, capture.Count(" bytes but expected "));
    EXPECT_EQ(0, capture.Count("script unknown or not yet loaded"));
}

// Outside a read, the loading thread's lookup of a missing object reads it into the threaded-load
// table (not registered, not woken); the main thread's load then integrates the same object.
TEST_F(ScriptSceneLoadTest, WrapperLookupOnTheLoadingThreadReadsTheMissingObjectWithoutWakingIt)
{
    const InstanceID id = m_Manager->GetInstanceIDOfPath(m_Folder / "scripts.assets", 1);
    ASSERT_NE(0, id);
    ScriptingObject wrapper = ScriptingWrapperForInstanceID(id, kScriptingTransferOnLoadingThread);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(1u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ(&EngineTextAsset_Class, ScriptingObjectGetClass(wrapper));
    MonoScript* pending = dynamic_pptr_cast<MonoScript>(m_Manager->FindInThreadedTable(id, true));
    ASSERT_NE(nullptr, pending) << "read and completed in the table";
    EXPECT_EQ(pending, ScriptingObjectGetCachedPtr(wrapper));
    EXPECT_STREQ("LifecycleScript", pending->GetScriptClassName()) << "its data is read";
    EXPECT_EQ(nullptr, FindObjectInMemory(id)) << "not registered";

    // The main thread's load integrates it; the wrapper stays the same.
    MonoScript* loaded = dynamic_pptr_cast<MonoScript>(FindOrLoadObject(id));
    ASSERT_EQ(pending, loaded);
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ(wrapper, ScriptingWrapperForInstanceID(id, 0));
}
