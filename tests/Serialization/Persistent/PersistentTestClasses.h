// Classes and a fixture for the persistent manager tests: assets with references that record
// how they were woken, and files written by the content writer into a fresh folder.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Persistent/PathNamePersistentManager.h"
#include "tests/Serialization/Common/TempFolder.h"
#include "tests/Serialization/SerializedFile/SerializationTestClasses.h"

struct WakeRecord
{
    InstanceID id;
    int classID;
    int mode;
};
std::vector<WakeRecord>& WakeLog();

class TestLoadAsset : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(TestLoadAsset, Object, false)
public:
    TestLoadAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t m_Value = 0;
    PPtr<Object> m_Ref;
    int threadedAwakes = 0;
    void AwakeAfterLoadThreaded() override { ++threadedAwakes; }
    void AwakeAfterLoad(int mode) override { WakeLog().push_back({GetInstanceID(), GetClassID(), mode}); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Ref, "m_Ref");
    }
};

class TestLoadManager : public GameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(TestLoadManager, GameManager, false)
public:
    TestLoadManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int32_t m_Setting = 0;
    void AwakeAfterLoad(int mode) override { WakeLog().push_back({GetInstanceID(), GetClassID(), mode}); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Setting, "m_Setting");
    }
};

void RegisterPersistentTestClasses();

// One object to write: its value, its path id and what it references (file name, path id).
struct FixtureObject
{
    FixtureObject(int64_t path, int32_t v, const std::string& file = std::string(), int64_t refPath = 0, bool isManager = false)
        : pathID(path), value(v), refFile(file), refPathID(refPath), manager(isManager) {}
    int64_t pathID;
    int32_t value;
    std::string refFile; // empty: no reference
    int64_t refPathID;
    bool manager;
};

// Writes files with the shared identifiers installed, then installs a fresh persistent manager.
class PersistentManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const std::string& name) const { return m_Folder / name; }
    // Every file is written together so references between them resolve.
    void WriteFiles(const std::vector<std::pair<std::string, std::vector<FixtureObject>>>& files, bool sceneFiles = false);
    void InstallManager();

    TempFolder m_Folder;
    PathNamePersistentManager* m_Manager = nullptr;
    IPersistentManager* m_Previous = nullptr;
};
