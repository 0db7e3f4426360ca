#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManagerTransfer.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/Managers/ResourceTestPersistentManager.h"
#include "tests/Objects/Managers/StoredLayout.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // The stored layout of a resource manager, written directly so that tests can store records
    // out of order.
    struct StoredResources
    {
        ResourceManagerTransfer::StoredContainer container;
        std::vector<ResourceManagerDependency> dependencies;

        static const char* GetTypeString() { return "ResourceManager"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(container, "m_Container");
            transfer.Transfer(dependencies, "m_DependentAssets");
        }
        void Add(const char* path, InstanceID id) { container.entries.push_back({EngineString(path), StoredReference<StoredObject>{id}}); }
        void Depend(InstanceID object, std::vector<InstanceID> list)
        {
            dependencies.push_back(ResourceManagerDependency());
            dependencies.back().object = object;
            dependencies.back().dependencies.assign(list.data(), list.data() + list.size());
        }
    };

    class ResourceManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureTestComponentTransfersRegistered();
            manager = &ProduceBare<ResourceManager>();
        }
        void TearDown() override
        {
            Object::DeleteObject(manager);
            EXPECT_EQ(GetResourceManager(), nullptr);
        }

        std::vector<std::pair<std::string, InstanceID>> Entries(const ResourceManager::range& range) const
        {
            std::vector<std::pair<std::string, InstanceID>> out;
            for (auto it = range.first; it != range.second; ++it)
                out.push_back({it->first.c_str(), it->second});
            return out;
        }
        std::vector<InstanceID> RecordOrder(const ResourceManager& resources) const
        {
            std::vector<InstanceID> out;
            for (const ResourceManagerDependency& record : resources.GetDependentAssets())
                out.push_back(record.object);
            return out;
        }

        ResourceManager* manager = nullptr;
    };

    typedef std::vector<std::pair<std::string, InstanceID>> EntryList;
}

TEST_F(ResourceManagerTest, PathLookupLowersTheRequestNeverTheStoredKeys)
{
    manager->AddResource("textures/hero", 11);
    manager->AddResource("textures/hero", 12); // same path: kept after the first
    manager->AddResource("textures/hero.png", 13);
    manager->AddResource("Textures/Mixed", 14); // stored as written: no lower-case request reaches it
    manager->AddResource("textures/hero/cape", 15);

    struct Case { const char* path; EntryList expected; };
    const Case cases[] = {
        {"textures/hero", {{"textures/hero", 11}, {"textures/hero", 12}}},
        {"Textures/HERO", {{"textures/hero", 11}, {"textures/hero", 12}}},
        {"textures/hero.png", {{"textures/hero.png", 13}}},
        {"textures/hero.PNG", {{"textures/hero.png", 13}}},
        {"textures/hero.jpg", {}},
        {"textures/her", {}},
        {"Textures/Mixed", {}},
        {"textures/mixed", {}},
        {"", {}},
        {"missing/path", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(manager->GetPathRange(c.path)), c.expected) << c.path;

    // Byte-wise key order: upper case before lower case, "." (0x2E) before "/" (0x2F).
    std::vector<std::string> keys;
    for (const auto& entry : manager->GetContainer())
        keys.push_back(entry.first.c_str());
    EXPECT_EQ(keys, (std::vector<std::string>{"Textures/Mixed", "textures/hero", "textures/hero", "textures/hero.png", "textures/hero/cape"}));
}

TEST_F(ResourceManagerTest, StoredFormAndRoundTripThroughEveryReader)
{
    manager->AddResource("b/second", 40);
    manager->AddResource("a/first", 20);
    manager->AddResource("a/first", 30);
    const InstanceID deps[] = {7, 9};
    manager->SetDependencies(30, deps, 2);
    manager->SetDependencies(20, deps, 1);

    TypeTree tree;
    BuildTypeTree(*manager, tree);
    EXPECT_EQ(DescribeRootFields(tree), (std::vector<std::string>{"m_Container:map:0", "m_DependentAssets:vector:0"}));
    const char* const kPaths[][2] = {
        {"m_Container.Array.data", "pair"},
        {"m_Container.Array.data.first", "string"},
        {"m_Container.Array.data.second", "PPtr<Object>"},
        {"m_DependentAssets.Array.data", "ResourceManager_Dependency"},
        {"m_DependentAssets.Array.data.m_Object", "PPtr<Object>"},
        {"m_DependentAssets.Array.data.m_Dependencies", "vector"},
        {"m_DependentAssets.Array.data.m_Dependencies.Array.data", "PPtr<Object>"},
    };
    for (const auto& path : kPaths)
    {
        TypeTreeIterator node = TypeTree::FindNodeByPath(tree.Root(), path[0]);
        ASSERT_TRUE(node) << path[0];
        EXPECT_STREQ(node.Type(), path[1]) << path[0];
    }

    dynamic_array<uint8_t> bytes = WriteObject(*manager);
    // Container: count, then three (length, text padded to 8, file id, path id); dependencies:
    // count, then per record its reference, its count and its references.
    ASSERT_EQ(bytes.size(), size_t(4 + 3 * (4 + 8 + 4 + 8) + 4 + (12 + 4 + 12) + (12 + 4 + 24)));

    for (int reader = 0; reader < 2; ++reader)
    {
        ResourceManager& copy = ProduceBare<ResourceManager>();
        copy.AddResource("stale/entry", 99); // reading replaces the whole container
        ASSERT_TRUE(reader == 0 ? ReadObjectWith<StreamedDataReader>(copy, bytes) : MatchReadObject(copy, bytes, tree));
        EXPECT_EQ(Entries({copy.GetContainer().begin(), copy.GetContainer().end()}),
                  (EntryList{{"a/first", 20}, {"a/first", 30}, {"b/second", 40}}))
            << reader;
        EXPECT_EQ(RecordOrder(copy), (std::vector<InstanceID>{20, 30})) << reader;
        ASSERT_EQ(copy.GetDependentAssets().size(), 2u);
        EXPECT_EQ(copy.GetDependentAssets()[1].dependencies.size(), 2u);
        dynamic_array<uint8_t> again = WriteObject(copy);
        EXPECT_TRUE(again.size() == bytes.size() && std::memcmp(again.data(), bytes.data(), bytes.size()) == 0) << reader;
        Object::DeleteObject(&copy);
    }
}

TEST_F(ResourceManagerTest, ReadingSortsTheDependencyRecordsByObjectID)
{
    struct Case { std::vector<InstanceID> stored, sorted; };
    const Case cases[] = {
        {{}, {}},
        {{5}, {5}},
        {{40, -6, 12, 3}, {-6, 3, 12, 40}},
        {{2, 1}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        StoredResources stored;
        for (InstanceID id : c.stored)
            stored.Depend(id, {id + 1000});
        dynamic_array<uint8_t> bytes = WriteStoredLayout(stored);
        ResourceManager& copy = ProduceBare<ResourceManager>();
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(copy, bytes));
        EXPECT_EQ(RecordOrder(copy), c.sorted);
        // Each record keeps its own list after the sort.
        for (const ResourceManagerDependency& record : copy.GetDependentAssets())
        {
            ASSERT_EQ(record.dependencies.size(), 1u);
            EXPECT_EQ(record.dependencies[0], record.object + 1000);
        }
        Object::DeleteObject(&copy);
    }
}

TEST_F(ResourceManagerTest, TruncatedDataLeavesTheManagerAsItWas)
{
    manager->AddResource("keep/me", 5);
    const InstanceID deps[] = {6};
    manager->SetDependencies(5, deps, 1);
    StoredResources stored;
    stored.Add("a/first", 20);
    stored.Add("b/second", 30);
    dynamic_array<uint8_t> bytes = WriteStoredLayout(stored);
    bytes.resize_uninitialized(bytes.size() - 10);
    EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*manager, bytes));
    EXPECT_EQ(Entries({manager->GetContainer().begin(), manager->GetContainer().end()}), (EntryList{{"keep/me", 5}}));
    EXPECT_EQ(RecordOrder(*manager), (std::vector<InstanceID>{5}));
}

TEST_F(ResourceManagerTest, DependenciesLoadScriptsFirstAndEachObjectOncePerPass)
{
    ResourceTestPersistentManager files;
    const InstanceID asset = files.Declare("assets", 1, kClassID_Texture2D);
    const InstanceID texture = files.Declare("assets", 2, kClassID_Texture2D);
    const InstanceID script = files.Declare("assets", 3, kClassID_MonoScript);
    const InstanceID other = files.Declare("assets", 4, kClassID_Texture2D);
    const InstanceID otherScript = files.Declare("assets", 5, kClassID_MonoScript);
    const InstanceID ghost = files.Declare("assets", 6, -1); // listed, but not in the file
    const InstanceID ghostScript = files.Declare("assets", 7, kClassID_MonoScript);
    const InstanceID unlisted = files.Declare("assets", 8, kClassID_Texture2D);

    const InstanceID assetDeps[] = {texture, script, other, ghost};
    const InstanceID otherDeps[] = {otherScript, asset}; // a cycle back to the asset
    const InstanceID ghostDeps[] = {ghostScript};
    manager->SetDependencies(asset, assetDeps, 4);
    manager->SetDependencies(other, otherDeps, 2);
    manager->SetDependencies(ghost, ghostDeps, 1);

    manager->PreloadDependencies(asset);
    // Pass 1 loads the three scripts (the ghost's through its record), pass 2 everything else;
    // the asset itself is reached through the cycle.
    EXPECT_EQ(files.reads, (std::vector<InstanceID>{script, otherScript, ghostScript, texture, other, asset}));
    EXPECT_EQ(FindObjectInMemory(unlisted), nullptr);

    // Everything is in memory now: a second preload reads nothing.
    files.reads.clear();
    manager->PreloadDependencies(asset);
    EXPECT_TRUE(files.reads.empty());
    // An object without a record preloads nothing.
    manager->PreloadDependencies(unlisted);
    EXPECT_TRUE(files.reads.empty());
}

TEST_F(ResourceManagerTest, AStoredChainLongerThanAThreadStackIsWalked)
{
    // Record i lists i + 2: one chain through every record, from a file, so as long as its data.
    const int kRecords = 300000;
    StoredResources stored;
    stored.dependencies.resize(kRecords);
    for (int i = 0; i < kRecords; ++i)
    {
        stored.dependencies[size_t(i)].object = 2 * i + 1000001;
        stored.dependencies[size_t(i)].dependencies.push_back(2 * i + 1000003);
    }
    dynamic_array<uint8_t> bytes = WriteStoredLayout(stored);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*manager, bytes));
    ResourceTestPersistentManager files;
    const InstanceID last = files.Declare("chain", 1, kClassID_Texture2D);
    // The id the last record lists is the only one the file holds.
    ASSERT_EQ(last, 400000);
    manager->SetDependencies(2 * (kRecords - 1) + 1000001, &last, 1);
    manager->PreloadDependencies(1000001);
    EXPECT_EQ(files.reads, (std::vector<InstanceID>{last}));
}

TEST_F(ResourceManagerTest, FindByPathTriesEntriesInOrderAndLooksIntoGameObjects)
{
    static const char* const kWithFilter[] = {"Transform", "MeshFilter", nullptr};
    GameObject& plain = NewTestGameObject("Plain");
    GameObject& withFilter = CreateGameObjectWithHideFlags("Filtered", true, 0, kWithFilter);
    ResourceTestPersistentManager files;
    const InstanceID script = files.Declare("assets", 3, kClassID_MonoScript);
    const InstanceID unresolved = files.Declare("assets", 9, -1);

    manager->AddResource("prefabs/hero", unresolved);
    manager->AddResource("prefabs/hero", plain.GetInstanceID());
    manager->AddResource("prefabs/hero", withFilter.GetInstanceID());
    const InstanceID deps[] = {script};
    manager->SetDependencies(withFilter.GetInstanceID(), deps, 1);

    EXPECT_EQ(FindResourceByPath("Prefabs\\Hero", kClassID_MeshFilter), nullptr) << "no manager in slot 12";
    SetManagerInContext(kResourceManager, manager);

    struct Case { const char* path; int classID; Object* expected; };
    const Case cases[] = {
        {"Prefabs\\Hero", kClassID_MeshFilter, withFilter.QueryComponent<StandInClass<kClassID_MeshFilter>>()},
        {"prefabs/hero", GameObject::kClassID, &plain},
        {"PREFABS/HERO", Transform::kClassID, &plain.GetTransform()},
        {"prefabs/hero", Object::kClassID, &plain},
        {"prefabs/hero", kClassID_Camera, nullptr},
        {"prefabs/villain", GameObject::kClassID, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindResourceByPath(c.path, c.classID), c.expected) << c.path << " " << c.classID;
    // The filtered object's script was loaded before it was handed out.
    EXPECT_EQ(files.reads, (std::vector<InstanceID>{script}));

    DestroyObjectHighLevel(&plain);
    DestroyObjectHighLevel(&withFilter);
}
