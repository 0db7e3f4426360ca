#include <gtest/gtest.h>
#include <limits>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

namespace
{
    TestLoadAsset* LoadedAssetOf(InstanceID id) { return dynamic_pptr_cast<TestLoadAsset>(IDToPointer(id)); }
}

TEST_F(PersistentManagerTest, PathsShareOneIndexIgnoringCaseAndKeepTheFirstSpelling)
{
    InstanceID noManager = 0;
    (void)noManager;
    WriteFiles({{"Assets.dat", {{1, 10, "Other.dat", 1}}}, {"Other.dat", {{1, 20}}}});
    InstallManager();
    const int32_t first = m_Manager->FileIndexOfPath(PathOf("Assets.dat"), true);
    EXPECT_EQ(first, m_Manager->FileIndexOfPath(PathOf("ASSETS.DAT"), true));
    EXPECT_EQ(PathOf("Assets.dat"), m_Manager->PathOfFileIndex(first));
    EXPECT_EQ(-1, m_Manager->FileIndexOfPath(PathOf("never.dat"), false));

    // Opening a file gives its externals an index without opening them.
    EXPECT_EQ(TestLoadAsset::kClassID, m_Manager->GetClassIDOfPath(PathOf("Assets.dat"), 1));
    EXPECT_NE(-1, m_Manager->FileIndexOfPath(PathOf("Other.dat"), false));
    EXPECT_TRUE(m_Manager->IsFileLoaded(PathOf("Assets.dat")));
    EXPECT_FALSE(m_Manager->IsFileLoaded(PathOf("Other.dat")));
}

TEST_F(PersistentManagerTest, InstanceIDsStepByTwoAndFileIDsTranslateThroughTheExternals)
{
    WriteFiles({{"Assets.dat", {{1, 10, "Other.dat", 1}}}, {"Other.dat", {{1, 20}}}});
    InstallManager();
    const InstanceID a = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1);
    EXPECT_EQ(2, a);
    EXPECT_EQ(a, m_Manager->GetInstanceIDOfPath(PathOf("assets.dat"), 1));
    EXPECT_EQ(4, m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 7));

    const int32_t index = m_Manager->FileIndexOfPath(PathOf("Assets.dat"), false);
    m_Manager->GetClassIDOfPath(PathOf("Assets.dat"), 1); // opens it, registering its externals
    EXPECT_EQ(0, m_Manager->FileIDToInstanceID(index, 1, 0));
    EXPECT_EQ(0, m_Manager->FileIDToInstanceID(index, 5, 1));
    EXPECT_EQ(a, m_Manager->FileIDToInstanceID(index, 0, 1));
    EXPECT_EQ(m_Manager->GetInstanceIDOfPath(PathOf("Other.dat"), 1), m_Manager->FileIDToInstanceID(index, 1, 1));

    m_Manager->ReserveLowInstanceIDs();
    EXPECT_EQ(10002, m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 99));
}

TEST_F(PersistentManagerTest, LoadingOnDemandResolvesReferencesAcrossFilesAndGivesOneInstance)
{
    WriteFiles({{"Assets.dat", {{1, 10, "Other.dat", 1}}}, {"Other.dat", {{1, 20, "Assets.dat", 1}}}});
    InstallManager();
    const InstanceID id = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1);
    TestLoadAsset* asset = LoadedAssetOf(id);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(10, asset->m_Value);
    EXPECT_TRUE(asset->IsPersistent());
    EXPECT_EQ(1, asset->threadedAwakes);

    // The referenced object was read with it (before the load returned) and refers back.
    TestLoadAsset* other = dynamic_pptr_cast<TestLoadAsset>(FindObjectIncludingThreadLoaded(asset->m_Ref.GetInstanceID(), 1));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(20, other->m_Value);
    EXPECT_EQ(id, other->m_Ref.GetInstanceID());
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    ASSERT_EQ(2u, WakeLog().size());
    for (const WakeRecord& record : WakeLog())
        EXPECT_EQ(3, record.mode);

    EXPECT_EQ(asset, LoadedAssetOf(id));
    // The find-or-load lookup of an object in memory gives that object, never a second read.
    LogCapture log;
    EXPECT_EQ(asset, FindOrLoadObject(id));
    EXPECT_EQ(0, log.Count("already registered"));
    EXPECT_EQ(1, asset->threadedAwakes);
    EXPECT_EQ(2u, WakeLog().size());
}

TEST_F(PersistentManagerTest, WholeFileLoadWakesManagersBeforeAssetsInAscendingIDs)
{
    WriteFiles({{"Globals.dat", {{1, 1}, {2, 2, "", 0, true}, {3, 3}, {4, 4, "", 0, true}}}});
    InstallManager();
    EXPECT_EQ(0, m_Manager->LoadFileCompletely(PathOf("Globals.dat").c_str()));
    ASSERT_EQ(4u, WakeLog().size());
    EXPECT_EQ(TestLoadManager::kClassID, WakeLog()[0].classID);
    EXPECT_EQ(TestLoadManager::kClassID, WakeLog()[1].classID);
    EXPECT_LT(WakeLog()[0].id, WakeLog()[1].id);
    EXPECT_EQ(TestLoadAsset::kClassID, WakeLog()[2].classID);
    EXPECT_LT(WakeLog()[2].id, WakeLog()[3].id);
    for (const WakeRecord& record : WakeLog())
        EXPECT_NE(nullptr, IDToPointer(record.id));
}

TEST_F(PersistentManagerTest, PreallocatedSceneLoadGivesBasePlusTwicePathIDAndLeavesThemUnmapped)
{
    WriteFiles({{"level0", {{1, 1}, {2, 2, "level0", 1}, {3, 3, "", 0, true}}}}, true);
    InstallManager();
    m_Manager->GetInstanceIDOfPath(PathOf("unrelated"), 1); // highest id 2
    const InstanceID base = m_Manager->GetHighestInstanceID() + 2;

    const std::string path = PathOf("level0");
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    m_Manager->GetPathIDsInFile(path, pathIDs);
    ASSERT_EQ(3u, pathIDs.size());
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ids.resize_initialized(pathIDs.size(), 0);
    LoadProgress progress;
    float progressValue = 0;
    progress.progressOut = &progressValue;
    progress.total = 3;
    ASSERT_FALSE(m_Manager->LoadFileCompletelyThreaded(path, pathIDs.data(), ids.data(), 3, true, progress));
    EXPECT_FLOAT_EQ(1.0f, progressValue);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(base + 2 * InstanceID(pathIDs[i]), ids[i]);
    SerializedObjectKey key;
    EXPECT_FALSE(m_Manager->InstanceIDToObjectKey(ids[0], key));

    // Nothing is visible until the queue registers it; the reference inside the scene resolved.
    InstanceID probe = ids[0];
    RemoveInstanceIDsInMemory(&probe, 1);
    EXPECT_EQ(ids[0], probe);
    AwakeAfterLoadQueue queue(kMemSerialization);
    m_Manager->MoveThreadedObjectsToQueue(ids.data(), 3, queue);
    EXPECT_EQ(3u, queue.Size());
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    queue.RegisterObjectInstanceIDs();
    queue.AwakeLoadedObjects();
    TestLoadAsset* second = LoadedAssetOf(ids[1]);
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(ids[0], second->m_Ref.GetInstanceID());
    ASSERT_EQ(3u, WakeLog().size());
    EXPECT_EQ(ids[2], WakeLog()[0].id); // the manager's bucket first
    EXPECT_EQ(ids[0], WakeLog()[1].id);
    EXPECT_EQ(ids[1], WakeLog()[2].id);
}

TEST_F(PersistentManagerTest, PreallocationThatLeavesThirtyTwoBitsIsRefused)
{
    WriteFiles({{"huge.dat", {{1, 1}, {int64_t(1) << 31, 2}}}});
    InstallManager();
    const std::string path = PathOf("huge.dat");
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    m_Manager->GetPathIDsInFile(path, pathIDs);
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ids.resize_initialized(pathIDs.size(), 7);
    LoadProgress progress;
    LogCapture log;
    EXPECT_TRUE(m_Manager->LoadFileCompletelyThreaded(path, pathIDs.data(), ids.data(), int(ids.size()), true, progress));
    EXPECT_EQ(1, log.Count("too large for a preallocated instance-id range"));
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ(0, ids[0]);
}

TEST_F(PersistentManagerTest, LoadErrorsAreReportedWithTheirMessages)
{
    WriteFiles({{"good.dat", {{1, 1}}}});
    WriteTextFile(PathOf("garbage.dat"), std::string(4096, '\0'));
    InstallManager();
    struct Case
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"good.dat", ""},
        {"missing.dat", "because the file does not exist."},
        {"garbage.dat", "Unknown error occurred while loading"},
    };
    for (const Case& c : cases)
    {
        const std::string message = m_Manager->GetLoadErrorMessage(PathOf(c.name));
        if (c.message[0] == '\0')
            EXPECT_TRUE(message.empty()) << c.name;
        else
            EXPECT_NE(std::string::npos, message.find(c.message)) << c.name << ": " << message;
    }
    EXPECT_NE(0, m_Manager->LoadFileCompletely(PathOf("missing.dat").c_str()));
    EXPECT_EQ(nullptr, LoadedAssetOf(m_Manager->GetInstanceIDOfPath(PathOf("missing.dat"), 1)));
}

TEST_F(PersistentManagerTest, DestroyedObjectIsNeverReadAgainFromItsFile)
{
    WriteFiles({{"Assets.dat", {{1, 10}, {2, 20}}}});
    InstallManager();
    TestLoadAsset* asset = LoadedAssetOf(m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1));
    ASSERT_NE(nullptr, asset);
    Object::DeleteObject(asset);
    const InstanceID fresh = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1);
    EXPECT_FALSE(m_Manager->IsInstanceIDLoadable(fresh));
    EXPECT_EQ(nullptr, LoadedAssetOf(fresh));
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    m_Manager->GetPathIDsInFile(PathOf("Assets.dat"), pathIDs);
    ASSERT_EQ(1u, pathIDs.size());
    EXPECT_EQ(2, pathIDs[0]);
}

TEST_F(PersistentManagerTest, UnusedFilesCloseWhileStreamsAndFilesWithDestroyedObjectsStay)
{
    WriteFiles({{"a.dat", {{1, 1}}}, {"b.dat", {{1, 2}}}, {"c.dat", {{1, 3}}}});
    InstallManager();
    EXPECT_TRUE(m_Manager->LoadStream("bundle", PathOf("a.dat"), 256, 0, -1));
    {
        LogCapture log;
        EXPECT_FALSE(m_Manager->LoadStream("bundle", PathOf("a.dat"), 256, 0, -1));
        EXPECT_EQ(1, log.Count("Tryng to load a stream which is already loaded."));
    }
    EXPECT_FALSE(m_Manager->LoadStream("nothing", PathOf("none.dat"), 256, 0, -1));
    EXPECT_TRUE(m_Manager->IsStreamPath("bundle"));

    Object::DeleteObject(LoadedAssetOf(m_Manager->GetInstanceIDOfPath(PathOf("b.dat"), 1)));
    ASSERT_NE(nullptr, LoadedAssetOf(m_Manager->GetInstanceIDOfPath(PathOf("c.dat"), 1)));
    LogCapture log;
    m_Manager->UnloadUnusedStreams();
    EXPECT_EQ(1, log.Count("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)"));
    EXPECT_FALSE(m_Manager->IsFileLoaded(PathOf("c.dat")));
    EXPECT_TRUE(m_Manager->IsFileLoaded(PathOf("b.dat")));
    m_Manager->UnloadStream("bundle", true);
    EXPECT_FALSE(m_Manager->IsStreamPath("bundle"));
}

TEST_F(PersistentManagerTest, PathRemapReplacesResolutionAndKeepsTheFirstTarget)
{
    InstallManager();
    m_Manager->SetPathRemap("Library/Vexel Default Resources", "/data/one");
    m_Manager->SetPathRemap("library/vexel default resources", "/data/two");
    EXPECT_EQ("/data/one", m_Manager->ResolvePath("LIBRARY/vexel default resources"));
    m_Manager->SetPathRemap("library/vexel default resources", "");
    EXPECT_NE("/data/one", m_Manager->ResolvePath("library/vexel default resources"));
}

TEST_F(PersistentManagerTest, ReloadFromDiskRereadsAndRefusesObjectsNotFromFiles)
{
    WriteFiles({{"Assets.dat", {{1, 10}}}});
    InstallManager();
    TestLoadAsset* asset = LoadedAssetOf(m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1));
    ASSERT_NE(nullptr, asset);
    asset->m_Value = 99;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(asset));
    EXPECT_EQ(10, asset->m_Value);
    TestObjectPtr<TestLoadAsset> runtime = MakeTestObject<TestLoadAsset>();
    LogCapture log;
    EXPECT_FALSE(m_Manager->ReloadFromDisk(runtime.get()));
    EXPECT_EQ(1, log.Count("Trying to reload asset from disk that is not stored on disk"));
}

TEST(AwakeAfterLoadQueueTest, ClassesLandInTheirBuckets)
{
    struct Case
    {
        int classID;
        int bucket;
    } cases[] = {
        {kClassID_Animator, 8}, {kClassID_MonoBehaviour, 9}, {kClassID_Unregistered156, 1}, {kClassID_Rigidbody2D, 5}, {kClassID_Rigidbody, 5},
        {kClassID_GameObject, 7}, {kClassID_Unregistered223, 3}, {kClassID_RectTransform, 4}, {kClassID_Transform, 7}, {kClassID_TagManager, 0},
        {TestEverything::kClassID, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bucket, AwakeAfterLoadQueue::BucketOfClassID(c.classID)) << c.classID;
}

TEST_F(PersistentManagerTest, DereferenceIntegratesThreadLoadedObjectsWithoutReadingAgain)
{
    WriteFiles({{"Assets.dat", {{1, 10}, {2, 20}, {3, 30}}}});
    InstallManager();
    const InstanceID first = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 1);
    const InstanceID second = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 2);
    const InstanceID third = m_Manager->GetInstanceIDOfPath(PathOf("Assets.dat"), 3);
    const InstanceID batch[] = {first, second, first};
    LoadProgress progress;
    m_Manager->LoadObjectsThreaded(batch, 3, progress);
    ASSERT_EQ(2u, m_Manager->GetThreadedLoadCount());
    TestLoadAsset* pending = dynamic_pptr_cast<TestLoadAsset>(m_Manager->FindInThreadedTable(first, true));
    ASSERT_NE(nullptr, pending);

    // Only that entry is integrated, woken once, and read once.
    EXPECT_EQ(pending, LoadedAssetOf(first));
    EXPECT_EQ(1, pending->threadedAwakes);
    EXPECT_EQ(1u, m_Manager->GetThreadedLoadCount());
    ASSERT_EQ(1u, WakeLog().size());
    EXPECT_EQ(first, WakeLog()[0].id);

    // A load that has to read integrates whatever else is pending as well.
    ASSERT_NE(nullptr, LoadedAssetOf(third));
    EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());
    EXPECT_EQ(3u, WakeLog().size());
    EXPECT_EQ(20, LoadedAssetOf(second)->m_Value);
}

// References between a game object and its components are resolved while the file is read, before
// anything is registered: they must reach the pending objects, never load or wake them one by one.
TEST_F(PersistentManagerTest, WholeFileLoadTiesTheSceneGraphTogetherBeforeWakingIt)
{
    const char* const transformOnly[] = {"Transform", nullptr};
    {
        GameObject& root = CreateGameObjectWithHideFlags("Root", true, 0, transformOnly);
        GameObject& child = CreateGameObjectWithHideFlags("Child", true, 0, transformOnly);
        child.GetTransform().SetParent(root.GetTransformPtr());
        SerializedFileWriter writer(TestIdentifiers(), PathOf("level0"), true);
        writer.SetSceneFile(true);
        writer.AddObject(root, 1);
        writer.AddObject(root.GetTransform(), 2);
        writer.AddObject(child, 3);
        writer.AddObject(child.GetTransform(), 4);
        ASSERT_TRUE(writer.WriteToFile(PathOf("level0").c_str()));
        DestroyObjectHighLevel(&root);
    }

    struct Case
    {
        const char* name;
        bool asScene; // preallocated ids and objects that are not persistent
    };
    const Case cases[] = {{"asset file", false}, {"scene", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        InstallManager();
        bool failed;
        std::string printed;
        {
            LogCapture log;
            if (c.asScene)
            {
                LoadProgress progress;
                failed = m_Manager->LoadFileCompletelyThreaded(PathOf("level0"), nullptr, nullptr, -1, true, progress);
                m_Manager->IntegrateAllThreadedObjects();
            }
            else
            {
                failed = m_Manager->LoadFileCompletely(PathOf("level0").c_str()) != 0;
            }
            printed = log.Finish();
        }
        ASSERT_FALSE(failed);
        EXPECT_EQ(std::string(), printed);
        EXPECT_EQ(0u, m_Manager->GetThreadedLoadCount());

        GameObject* root = nullptr;
        GameObject* child = nullptr;
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, found, false);
        for (Object* object : found)
            if (object->GetInstanceID() > 0)
                (std::string(object->GetName()) == "Root" ? root : child) = static_cast<GameObject*>(object);
        ASSERT_NE(nullptr, root);
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(!c.asScene, root->IsPersistent());
        Transform* rootTransform = root->GetTransformPtr();
        Transform* childTransform = child->GetTransformPtr();
        ASSERT_NE(nullptr, rootTransform);
        ASSERT_NE(nullptr, childTransform);
        EXPECT_EQ(root, rootTransform->GetGameObjectPtr());
        EXPECT_EQ(child, childTransform->GetGameObjectPtr());
        EXPECT_EQ(rootTransform, childTransform->GetParent());
        ASSERT_EQ(1u, rootTransform->GetChildrenCount());
        EXPECT_EQ(childTransform, &rootTransform->GetChild(0));
        for (Object* object : {static_cast<Object*>(root), static_cast<Object*>(rootTransform), static_cast<Object*>(child), static_cast<Object*>(childTransform)})
            EXPECT_EQ(object, IDToPointer(object->GetInstanceID()));
        // Scene objects are active; those of an asset file never are.
        EXPECT_EQ(c.asScene, child->IsActiveInHierarchy());

        DestroyObjectHighLevel(root);
        CleanupPersistentManager();
        m_Manager = nullptr;
    }
}
