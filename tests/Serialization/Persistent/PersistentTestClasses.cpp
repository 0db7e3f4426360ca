#include "tests/Serialization/Persistent/PersistentTestClasses.h"
#include <map>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"

std::vector<WakeRecord>& WakeLog()
{
    static std::vector<WakeRecord> log;
    return log;
}

void RegisterPersistentTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    TestLoadAsset::RegisterClass();
    TestLoadManager::RegisterClass();
    // Rebuilds the derivation table with the new classes.
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<TestLoadAsset>();
    RegisterObjectTransfersOf<TestLoadManager>();
}

void PersistentManagerTest::SetUpTestSuite()
{
    RegisterPersistentTestClasses();
}

void PersistentManagerTest::TearDownTestSuite() {}

void PersistentManagerTest::SetUp()
{
    WakeLog().clear();
    m_Previous = GetIPersistentManager();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
}

void PersistentManagerTest::TearDown()
{
    if (m_Manager != nullptr)
    {
        // Objects loaded by this manager are unloaded before it goes.
        dynamic_array<Object*> loaded(kMemTempAlloc);
        Object::FindAllDerivedObjects(TestLoadAsset::kClassID, loaded, false);
        Object::FindAllDerivedObjects(TestLoadManager::kClassID, loaded, false);
        for (Object* object : loaded)
            Object::DeleteObject(object);
        m_Manager->IntegrateAllThreadedObjects();
        loaded.clear();
        Object::FindAllDerivedObjects(TestLoadAsset::kClassID, loaded, false);
        for (Object* object : loaded)
            Object::DeleteObject(object);
        // Also stops the read thread, which the next test starts again.
        CleanupPersistentManager();
        m_Manager = nullptr;
    }
    SetIPersistentManager(m_Previous);
    DestroyAsyncReadManager();
}

void PersistentManagerTest::InstallManager()
{
    m_Manager = static_cast<PathNamePersistentManager*>(CreatePathNamePersistentManager());
}

void PersistentManagerTest::WriteFiles(const std::vector<std::pair<std::string, std::vector<FixtureObject>>>& files, bool sceneFiles)
{
    std::vector<Object*> objects;
    std::vector<std::unique_ptr<SerializedFileWriter>> writers;
    std::map<std::pair<std::string, int64_t>, Object*> byLocation;
    for (const auto& file : files)
    {
        writers.emplace_back(new SerializedFileWriter(TestIdentifiers(), PathOf(file.first), true));
        writers.back()->SetSceneFile(sceneFiles);
        for (const FixtureObject& fixture : file.second)
        {
            Object* object;
            if (fixture.manager)
            {
                TestLoadManager* manager = NewTestObject<TestLoadManager>();
                manager->m_Setting = fixture.value;
                object = manager;
            }
            else
            {
                TestLoadAsset* asset = NewTestObject<TestLoadAsset>();
                asset->m_Value = fixture.value;
                object = asset;
            }
            objects.push_back(object);
            byLocation[{file.first, fixture.pathID}] = object;
            writers.back()->AddObject(*object, fixture.pathID);
        }
    }
    for (const auto& file : files)
        for (const FixtureObject& fixture : file.second)
            if (!fixture.refFile.empty() && !fixture.manager)
                static_cast<TestLoadAsset*>(byLocation[{file.first, fixture.pathID}])->m_Ref = PPtr<Object>(byLocation[{fixture.refFile, fixture.refPathID}]);
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_TRUE(writers[i]->WriteToFile(PathOf(files[i].first).c_str()));
    for (Object* object : objects)
        Object::DeleteObject(object);
}
