#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // A game object with a transform, a probe and a mesh filter, on layer 5 with tag 7.
    struct StoredGameObject : testing::Test
    {
        GameObject* source = nullptr;
        GameObject* copy = nullptr;

        void SetUp() override
        {
            source = &NewTestGameObject("Player", false);
            AddTestComponent<TestProbe>(*source);
            AddTestComponent<StandInClass<kClassID_MeshFilter>>(*source);
            source->SetLayer(5);
            source->SetTag(7);
            copy = &ProduceBare<GameObject>();
        }
        void TearDown() override
        {
            // The copy lists the source's components but owns none of them.
            Object::DeleteObject(copy);
            DestroyTestGameObject(*source);
        }

        void ExpectSameAsSource(const GameObject& read) const
        {
            EXPECT_STREQ(read.GetName(), "Player");
            EXPECT_EQ(read.GetLayer(), 5u);
            EXPECT_EQ(read.GetTag(), 7);
            EXPECT_FALSE(read.IsActive());
            ASSERT_EQ(read.GetComponentCount(), source->GetComponentCount());
            for (size_t i = 0; i < read.GetComponentCount(); ++i)
            {
                EXPECT_EQ(&read.GetComponentAtIndex(i), &source->GetComponentAtIndex(i)) << i;
                EXPECT_EQ(read.GetComponentClassIDAtIndex(i), source->GetComponentClassIDAtIndex(i)) << i;
            }
        }
    };
}

TEST_F(StoredGameObject, RoundTripsThroughEveryReader)
{
    dynamic_array<uint8_t> bytes = WriteObject(*source);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    ExpectSameAsSource(*copy);

    GameObject& matched = ProduceBare<GameObject>();
    TypeTree tree;
    BuildTypeTree(*source, tree);
    EXPECT_TRUE(MatchReadObject(matched, bytes, tree));
    ExpectSameAsSource(matched);
    Object::DeleteObject(&matched);

    // The same stream in the other byte order: count, pairs, layer, name length, six characters
    // and two padding bytes, tag, switch.
    dynamic_array<uint8_t> swapped(kMemTempAlloc);
    swapped.assign(bytes.begin(), bytes.end());
    std::vector<size_t> sizes{4};
    for (int i = 0; i < 3; ++i)
        sizes.insert(sizes.end(), {4, 4, 8});
    sizes.insert(sizes.end(), {4, 4});
    sizes.insert(sizes.end(), 8, 1);
    sizes.insert(sizes.end(), {2, 1});
    ASSERT_TRUE(SwapFields(swapped, sizes));
    GameObject& fromSwapped = ProduceBare<GameObject>();
    EXPECT_TRUE(ReadObjectWith<SwappedStreamedDataReader>(fromSwapped, swapped, kSwapEndianess));
    ExpectSameAsSource(fromSwapped);
    Object::DeleteObject(&fromSwapped);
}

TEST_F(StoredGameObject, StreamHoldsTheComponentPairsThenLayerNameTagAndSwitch)
{
    dynamic_array<uint8_t> bytes = WriteObject(*source);
    // count, 3 x (class id, file id = instance id, path id 0), layer, "Player" + 2 pad, tag, switch.
    ASSERT_EQ(bytes.size(), 4u + 3u * 16u + 4u + 4u + 8u + 2u + 1u);
    int32_t count, classID, fileID;
    int64_t pathID;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 3);
    std::memcpy(&classID, bytes.data() + 4 + 16, 4);
    std::memcpy(&fileID, bytes.data() + 4 + 16 + 4, 4);
    std::memcpy(&pathID, bytes.data() + 4 + 16 + 8, 8);
    EXPECT_EQ(classID, TestProbe::kClassID);
    EXPECT_EQ(fileID, source->GetComponentAtIndex(1).GetInstanceID());
    EXPECT_EQ(pathID, 0);

    // Without the hierarchy references only layer, name, tag and switch remain.
    EXPECT_EQ(WriteObject(*source, kTransferSkipHierarchyReferences).size(), 4u + 4u + 8u + 2u + 1u);
    EXPECT_EQ(WriteObject(source->GetComponentAtIndex(1)).size(), 12u);
    EXPECT_EQ(WriteObject(source->GetComponentAtIndex(1), kTransferSkipHierarchyReferences).size(), 0u);
}

TEST_F(StoredGameObject, TypeTreeDeclaresTheFieldsInFileOrder)
{
    TypeTree tree;
    BuildTypeTree(*source, tree);
    EXPECT_STREQ(tree.Root().Type(), "GameObject");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
    EXPECT_EQ(DescribeRootFields(tree), (std::vector<std::string>{"m_Component:vector:65601", "m_Layer:unsigned int:0",
                                                                    "m_Name:string:0", "m_Tag:UInt16:0", "m_IsActive:bool:0"}));
    TypeTreeIterator pair = TypeTree::FindNodeByPath(tree.Root(), "m_Component.Array.data");
    ASSERT_TRUE(pair);
    EXPECT_STREQ(pair.Type(), "pair");
    EXPECT_STREQ(pair.Children().Name(), "first");
    EXPECT_STREQ(pair.Children().Type(), "int");
    EXPECT_STREQ(pair.Children().Next().Type(), "PPtr<Component>");

    TypeTree skipped;
    BuildTypeTree(*source, skipped, kTransferSkipHierarchyReferences);
    EXPECT_EQ(DescribeRootFields(skipped).front(), "m_Layer:unsigned int:0");

    TypeTree component;
    BuildTypeTree(source->GetComponentAtIndex(1), component);
    EXPECT_EQ(DescribeRootFields(component), (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601"}));
}

TEST_F(StoredGameObject, ComponentReadsItsGameObjectBack)
{
    Component& probe = source->GetComponentAtIndex(1);
    dynamic_array<uint8_t> bytes = WriteObject(probe);
    TestProbe& read = ProduceBare<TestProbe>();
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(read, bytes));
    EXPECT_EQ(read.GetGameObjectPtr(), source);

    // A skipped reference leaves the field alone.
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(read, bytes, kTransferSkipHierarchyReferences));
    EXPECT_EQ(read.GetGameObjectPtr(), source);
    Object::DeleteObject(&read);
}

TEST_F(StoredGameObject, ReferencesToMissingOrWrongObjectsReadAsEmptyEntriesThatTheCheckRemoves)
{
    // Two mesh filters listed when written and deleted since: their ids no longer name objects.
    Component& gone = AddTestComponent<StandInClass<kClassID_MeshFilter>>(*source);
    Component& alsoGone = AddTestComponent<StandInClass<kClassID_MeshFilter>>(*source);
    dynamic_array<uint8_t> bytes = WriteObject(*source);
    for (int i = 0; i < 2; ++i)
    {
        Component& component = source->GetComponentAtIndex(source->GetComponentCount() - 1);
        source->RemoveComponentAtIndex(source->GetComponentCount() - 1);
        Object::DeleteObject(&component);
    }
    (void)gone;
    (void)alsoGone;
    // The last entry names the game object itself, which is no component.
    const InstanceID selfID = source->GetInstanceID();
    std::memcpy(bytes.data() + 4 + 4 * 16 + 4, &selfID, 4);

    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*source, bytes));
    ASSERT_EQ(source->GetComponentCount(), 5u);
    EXPECT_EQ(source->GetComponentList()[3].component, nullptr);
    EXPECT_EQ(source->GetComponentClassIDAtIndex(3), kClassID_MeshFilter);
    EXPECT_EQ(source->GetComponentList()[4].component, nullptr);

    LogCapture log;
    source->CheckConsistency();
    EXPECT_EQ(log.Count("Component MeshFilter could not be loaded when loading game object. Cleaning up!"), 1);
    ASSERT_EQ(source->GetComponentCount(), 3u);
    for (size_t i = 0; i < source->GetComponentCount(); ++i)
        EXPECT_EQ(source->GetComponentAtIndex(i).GetGameObjectPtr(), source);
}

TEST_F(StoredGameObject, TruncatedStreamKeepsTheComponentList)
{
    // The copy starts with the source's list from a good read.
    dynamic_array<uint8_t> good = WriteObject(*source);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, good));

    struct Case { size_t keep; const char* what; };
    const Case cases[] = {{2, "inside the count"}, {4 + 16 + 6, "inside the second pair"}, {4, "count without pairs"}};
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.begin() + c.keep);
        LogCapture log;
        EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*copy, bytes)) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        ASSERT_EQ(copy->GetComponentCount(), 3u) << c.what;
        EXPECT_EQ(&copy->GetComponentAtIndex(0), &source->GetComponentAtIndex(0)) << c.what;
    }

    // A count far beyond the data is refused before anything is allocated for it.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(good.begin(), good.end());
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data(), &huge, 4);
    LogCapture log;
    EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    EXPECT_EQ(copy->GetComponentCount(), 3u);
}

TEST_F(StoredGameObject, StoredLayerOutsideTheRangeIsRefused)
{
    dynamic_array<uint8_t> bytes = WriteObject(*source, kTransferSkipHierarchyReferences);
    const uint32_t layer = 40;
    std::memcpy(bytes.data(), &layer, 4);
    copy->SetLayer(3);
    LogCapture log;
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes, kTransferSkipHierarchyReferences));
    EXPECT_EQ(log.Count("The layer needs to be in the range [0...31]"), 1);
    EXPECT_EQ(copy->GetLayer(), 3u);
    // The other fields are read.
    EXPECT_STREQ(copy->GetName(), "Player");
    EXPECT_EQ(copy->GetTag(), 7);
}

TEST_F(StoredGameObject, OldDataMakesPersistentGameObjectsActive)
{
    dynamic_array<uint8_t> bytes = WriteObject(*source);
    TypeTree tree;
    BuildTypeTree(*source, tree);

    struct Case { uint16_t version; bool persistent; bool active; };
    const Case cases[] = {{3, true, true}, {3, false, false}, {4, true, false}, {2, true, true}};
    for (const Case& c : cases)
    {
        tree.GetNode(tree.Root()).m_Version = c.version;
        GameObject& read = ProduceBare<GameObject>();
        read.SetIsPersistent(c.persistent);
        EXPECT_TRUE(MatchReadObject(read, bytes, tree));
        EXPECT_EQ(read.IsActive(), c.active) << c.version << " " << c.persistent;
        read.SetIsPersistent(false);
        Object::DeleteObject(&read);
    }

    // The stream readers know no stored version and take the stored switch.
    GameObject& streamed = ProduceBare<GameObject>();
    streamed.SetIsPersistent(true);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(streamed, bytes));
    EXPECT_FALSE(streamed.IsActive());
    streamed.SetIsPersistent(false);
    Object::DeleteObject(&streamed);
}

TEST_F(StoredGameObject, ReadingTheSwitchDropsTheCachedHierarchyAnswer)
{
    GameObject& active = NewTestGameObject("Active", true);
    ASSERT_TRUE(active.IsActiveInHierarchy());
    dynamic_array<uint8_t> bytes = WriteObject(*copy, kTransferSkipHierarchyReferences);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(active, bytes, kTransferSkipHierarchyReferences));
    EXPECT_FALSE(active.IsActive());
    EXPECT_FALSE(active.IsActiveInHierarchy());
    active.SetActive(true);
    DestroyTestGameObject(active);
}

TEST_F(StoredGameObject, RemapperSeesStrongComponentReferencesAndStoresTheReplacements)
{
    Component& replacement = ProduceBare<StandInClass<kClassID_MeshFilter>>();
    TableRemapFunctor functor;
    functor.table[source->GetComponentAtIndex(2).GetInstanceID()] = replacement.GetInstanceID();

    // Looking only: nothing changes.
    PPtrRemapper look(functor, false);
    EnsureTestComponentTransfersRegistered();
    ASSERT_TRUE(TransferObject(*source, look));
    ASSERT_EQ(functor.seen.size(), 3u);
    for (const auto& entry : functor.seen)
        EXPECT_EQ(entry.second & kTransferMetaStrongReference, kTransferMetaStrongReference);
    EXPECT_NE(&source->GetComponentAtIndex(2), &replacement);

    // Writing back: the entry names the replacement, the others stay.
    dynamic_array<uint8_t> bytes = WriteObject(*source);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    PPtrRemapper write(functor, true);
    ASSERT_TRUE(TransferObject(*copy, write));
    EXPECT_EQ(&copy->GetComponentAtIndex(2), &replacement);
    EXPECT_EQ(&copy->GetComponentAtIndex(0), &source->GetComponentAtIndex(0));
    Object::DeleteObject(&replacement);
}

TEST(SceneGraphTransfer, HierarchyCopiedThroughTheStreamAndRemappedIsConsistent)
{
    GameObject& root = NewTestGameObject("Root", false);
    TestProbe& probe = AddTestComponent<TestProbe>(root);
    GameObject& child = NewTestGameObject("Child", false);
    child.GetTransform().SetParent(&root.GetTransform());
    child.GetTransform().SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));

    // Every object gets a bare copy of its class; the copies read the originals' data and then
    // have their references moved from the originals to the copies.
    Object* const originals[] = {&root, &root.GetTransform(), &probe, &child, &child.GetTransform()};
    std::vector<Object*> copies;
    TableRemapFunctor functor;
    for (Object* original : originals)
    {
        Object* copy = Object::Produce(original->GetClassIDVirtual(), 0, kMemBaseObject, kRegisterLocking);
        dynamic_array<uint8_t> bytes = WriteObject(*original);
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
        functor.table[original->GetInstanceID()] = copy->GetInstanceID();
        copies.push_back(copy);
    }
    PPtrRemapper remapper(functor, true);
    for (Object* copy : copies)
        ASSERT_TRUE(TransferObject(*copy, remapper));

    LogCapture log;
    for (Object* copy : copies)
        copy->CheckConsistency();
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

    GameObject& rootCopy = *static_cast<GameObject*>(copies[0]);
    GameObject& childCopy = *static_cast<GameObject*>(copies[3]);
    EXPECT_STREQ(rootCopy.GetName(), "Root");
    ASSERT_EQ(rootCopy.GetComponentCount(), 2u);
    EXPECT_EQ(rootCopy.GetTransformPtr(), copies[1]);
    EXPECT_EQ(&rootCopy.GetComponentAtIndex(1), copies[2]);
    EXPECT_EQ(static_cast<Component*>(copies[2])->GetGameObjectPtr(), &rootCopy);
    ASSERT_EQ(rootCopy.GetTransform().GetChildrenCount(), 1u);
    EXPECT_EQ(&rootCopy.GetTransform().GetChild(0), copies[4]);
    EXPECT_EQ(childCopy.GetTransform().GetParent(), copies[1]);
    EXPECT_EQ(childCopy.GetTransform().GetPosition().y, 5.0f);
    // The originals are untouched.
    EXPECT_EQ(child.GetTransform().GetParent(), &root.GetTransform());
    EXPECT_EQ(&root.GetComponentAtIndex(1), &probe);

    DestroyTestGameObject(rootCopy);
    DestroyTestGameObject(root);
}
