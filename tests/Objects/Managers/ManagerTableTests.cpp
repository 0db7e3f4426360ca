#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // Stand-in of the persistent manager: files are maps from local file id to the class to
    // produce; objects are produced on first read, with positive ids.
    class StandInPersistentManager : public IPersistentManager
    {
    public:
        std::map<std::string, std::map<int, int>> files; // path -> local id -> class id
        std::map<std::pair<std::string, int>, InstanceID> ids;
        std::map<InstanceID, std::pair<std::string, int>> locations;
        std::vector<Object*> produced;
        dynamic_array<InstanceID> preloadAssets{kMemTempJobAlloc};
        std::vector<InstanceID> loadedAssets;
        int loadFileResult = 0;
        int reserveCalls = 0;
        InstanceID nextID = 2;

        InstanceID GetInstanceIDOfPath(const std::string& path, int64_t pathID) override
        {
            auto key = std::make_pair(path, int(pathID));
            auto it = ids.find(key);
            if (it != ids.end())
                return it->second;
            InstanceID id = nextID;
            nextID += 2;
            ids[key] = id;
            locations[id] = key;
            return id;
        }
        Object* ReadObject(InstanceID id) override
        {
            auto location = locations.find(id);
            if (location == locations.end())
                return nullptr;
            auto file = files.find(location->second.first);
            if (file == files.end() || file->second.count(location->second.second) == 0)
                return nullptr;
            Object* object = Object::Produce(file->second[location->second.second], id, kMemBaseObject, kRegisterLocking);
            if (object != nullptr)
                produced.push_back(object);
            return object;
        }
        Object* LoadObject(InstanceID id) override { return ReadObject(id); }
        Object* FindThreadLoadedObject(InstanceID) override { return nullptr; }
        bool IsObjectAvailable(InstanceID id) override { return locations.count(id) != 0; }
        void MakeObjectUnpersistent(InstanceID, int) override {}
        void ReserveLowInstanceIDs() override { ++reserveCalls; }
        void LoadObjects(const InstanceID* list, int count, int) override { loadedAssets.assign(list, list + count); }
        int LoadFileCompletely(const char*) override { return loadFileResult; }
        void InstanceIDToFileID(InstanceID, LocalIdentifierInFile&) override {}
        void LocalIdentifierToInstanceID(const LocalIdentifierInFile&, InstanceID&) override {}
        bool GetPreloadDataAssets(Object*, dynamic_array<InstanceID>& out) override
        {
            out = preloadAssets;
            return true;
        }
    };

    class ManagerTableTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            SetIPersistentManager(&persistent);
            std::map<int, int>& managers = persistent.files["globalgamemanagers"];
            managers[kPlayerSettings + 1] = PlayerSettings::kClassID;
            managers[kInputManager + 1] = InputManager::kClassID;
            managers[kTagManager + 1] = TagManager::kClassID;
            managers[kGraphicsSettings + 1] = kClassID_GraphicsSettings;
            managers[kTimeManager + 1] = TimeManager::kClassID;
            managers[kBuildSettings + 1] = BuildSettings::kClassID;
            managers[kQualitySettings + 1] = kClassID_QualitySettings;
            managers[kRuntimeInitializeOnLoadManager + 1] = RuntimeInitializeOnLoadManager::kClassID;
            persistent.files["globalgamemanagers.assets"][1] = kClassID_PreloadData;
        }
        void TearDown() override
        {
            for (Object* object : persistent.produced)
                Object::DeleteObject(object);
            for (int slot = 0; slot < kManagerCount; ++slot)
                EXPECT_EQ(GetManagerFromContext(slot), nullptr) << "slot " << slot;
            SetIPersistentManager(nullptr);
        }
        StandInPersistentManager persistent;
    };
}

TEST_F(ManagerTableTest, SlotClassIDsComeFromTheRegistry)
{
    const ManagerTable& table = GetManagerTable();
    EXPECT_EQ(table.classIDs[kTagManager], 78);
    EXPECT_EQ(table.classIDs[kInputManager], 13);
    EXPECT_EQ(table.classIDs[kNavMeshAreas], -1);
    EXPECT_EQ(table.classIDs[kSceneSettings], -1);
    EXPECT_EQ(GetManagerFromContext(kNavMeshAreas), nullptr);
}

TEST_F(ManagerTableTest, FirstGlobalManagersAreLoadedIntoTheirSlots)
{
    EXPECT_EQ(LoadFirstGlobalManagers("globalgamemanagers"), "");
    for (int slot : {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings, kRuntimeInitializeOnLoadManager})
    {
        ASSERT_TRUE(IsManagerContextSlotFilled(slot)) << slot;
        EXPECT_EQ(GetManagerFromContext(slot)->GetClassID(), GetManagerTable().classIDs[slot]);
    }
    EXPECT_STREQ(GetManagerFromContext(kInputManager)->GetName(), "InputManager");
    EXPECT_EQ(GetTagManager(), nullptr); // slot 2 belongs to the graphics start
}

TEST_F(ManagerTableTest, WrongClassInFirstManagersStopsWithTheSlotsName)
{
    persistent.files["globalgamemanagers"][kInputManager + 1] = TagManager::kClassID;
    EngineString error = LoadFirstGlobalManagers("globalgamemanagers");
    EXPECT_EQ(error, "Failed to load InputManager (internal index #1).\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.");
    EXPECT_TRUE(IsManagerContextSlotFilled(kPlayerSettings));
    EXPECT_FALSE(IsManagerContextSlotFilled(kInputManager));
    EXPECT_FALSE(IsManagerContextSlotFilled(kBuildSettings));
}

TEST_F(ManagerTableTest, MaskedLoadReloadsOnlyItsSlotsButNeedsPreloadData)
{
    std::map<int, int> preloadFile = persistent.files["globalgamemanagers.assets"];
    persistent.files.erase("globalgamemanagers.assets");
    EXPECT_EQ(LoadGameManagers("globalgamemanagers", "globalgamemanagers.assets", 1u << kTimeManager),
              "PreloadData is missing. It should always be there.");
    EXPECT_TRUE(IsManagerContextSlotFilled(kTimeManager));
    EXPECT_EQ(persistent.reserveCalls, 0);

    persistent.files["globalgamemanagers.assets"] = preloadFile;
    persistent.preloadAssets.push_back(42);
    EXPECT_EQ(LoadGameManagers("globalgamemanagers", "globalgamemanagers.assets", 1u << kTimeManager), "");
    EXPECT_TRUE(IsManagerContextSlotFilled(kTimeManager));
    EXPECT_FALSE(IsManagerContextSlotFilled(kTagManager));
    EXPECT_FALSE(IsManagerContextSlotFilled(kInputManager));
    EXPECT_EQ(persistent.loadedAssets, std::vector<InstanceID>{42});
    EXPECT_EQ(persistent.reserveCalls, 1);
}

TEST_F(ManagerTableTest, AllGlobalSlotsAndTheTagManager)
{
    EXPECT_EQ(LoadGameManagers("globalgamemanagers", "globalgamemanagers.assets", 0xFFFFFFFFu), "");
    ASSERT_NE(GetTagManager(), nullptr);
    EXPECT_EQ(GetTagManager()->GetClassID(), 78);
    EXPECT_FALSE(IsManagerContextSlotFilled(kAudioManager)); // not in the file: left empty
    persistent.loadFileResult = 1;
    EXPECT_EQ(LoadGameManagers("globalgamemanagers", "globalgamemanagers.assets", 0), "PlayerInitEngineGraphics: Loading game manager assets failed");
}

TEST_F(ManagerTableTest, DeletingAManagerEmptiesEverySlotHoldingIt)
{
    GameManager* manager = static_cast<GameManager*>(Object::Produce(TimeManager::kClassID, 0, kMemManager, kRegisterLocking));
    SetManagerInContext(kTimeManager, manager);
    SetManagerInContext(kDelayedCallManager, manager);
    Object::DeleteObject(manager);
    EXPECT_FALSE(IsManagerContextSlotFilled(kTimeManager));
    EXPECT_FALSE(IsManagerContextSlotFilled(kDelayedCallManager));
}
