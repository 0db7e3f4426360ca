#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // A root with two children; the root has a position, a rotation and a uniform scale.
    struct StoredHierarchy : testing::Test
    {
        GameObject* root = nullptr;
        Transform* rootTransform = nullptr;
        Transform* first = nullptr;
        Transform* second = nullptr;
        Transform* copy = nullptr;

        void SetUp() override
        {
            root = &NewTestGameObject("Root");
            rootTransform = &root->GetTransform();
            first = &NewTestGameObject("First").GetTransform();
            second = &NewTestGameObject("Second").GetTransform();
            first->SetParent(rootTransform);
            second->SetParent(rootTransform);
            rootTransform->SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), Vector3f(2.0f, 2.0f, 2.0f));
            copy = &ProduceBare<Transform>();
        }
        void TearDown() override
        {
            Object::DeleteObject(copy);
            DestroyTestGameObject(*root);
        }
    };

    void ExpectVector(const Vector3f& v, float x, float y, float z)
    {
        EXPECT_EQ(v.x, x);
        EXPECT_EQ(v.y, y);
        EXPECT_EQ(v.z, z);
    }

    // The sizes of a stored transform with childCount children: the game object reference, ten
    // floats, the child count, the children and the parent.
    std::vector<size_t> TransformFieldSizes(size_t childCount, size_t extraFloats = 0)
    {
        std::vector<size_t> sizes{4, 8};
        sizes.insert(sizes.end(), 10, 4);
        sizes.push_back(4);
        for (size_t i = 0; i < childCount + 1; ++i)
        {
            sizes.push_back(4);
            sizes.push_back(8);
        }
        sizes.insert(sizes.end(), extraFloats, 4);
        return sizes;
    }
}

TEST_F(StoredHierarchy, LocalValuesChildrenAndParentRoundTripWithEveryReader)
{
    dynamic_array<uint8_t> bytes = WriteObject(*rootTransform);
    TypeTree tree;
    BuildTypeTree(*rootTransform, tree);
    dynamic_array<uint8_t> swapped(kMemTempAlloc);
    swapped.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(SwapFields(swapped, TransformFieldSizes(2)));

    enum { kStreamed, kSwapped, kMatched };
    for (int reader : {kStreamed, kSwapped, kMatched})
    {
        Transform& read = ProduceBare<Transform>();
        bool ok = false;
        if (reader == kStreamed)
            ok = ReadObjectWith<StreamedDataReader>(read, bytes);
        else if (reader == kSwapped)
            ok = ReadObjectWith<SwappedStreamedDataReader>(read, swapped, kSwapEndianess);
        else
            ok = MatchReadObject(read, bytes, tree);
        EXPECT_TRUE(ok) << reader;
        ExpectVector(read.GetLocalPosition(), 1.0f, 2.0f, 3.0f);
        EXPECT_EQ(read.GetLocalRotation().y, 0.6f) << reader;
        EXPECT_EQ(read.GetLocalRotation().w, 0.8f) << reader;
        ExpectVector(read.GetLocalScale(), 2.0f, 2.0f, 2.0f);
        // Every read ends by classifying the scale.
        EXPECT_EQ(read.GetLocalScaleType(), kUniformScaleTransform) << reader;
        EXPECT_EQ(read.GetGameObjectPtr(), root) << reader;
        ASSERT_EQ(read.GetChildrenCount(), 2u) << reader;
        EXPECT_EQ(&read.GetChild(0), first) << reader;
        EXPECT_EQ(&read.GetChild(1), second) << reader;
        EXPECT_EQ(read.GetParent(), nullptr) << reader;
        Object::DeleteObject(&read);
    }

    dynamic_array<uint8_t> child = WriteObject(*second);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, child));
    EXPECT_EQ(copy->GetParent(), rootTransform);
    EXPECT_EQ(copy->GetChildrenCount(), 0u);
    EXPECT_EQ(copy->GetGameObjectPtr(), second->GetGameObjectPtr());
}

TEST_F(StoredHierarchy, StreamMovesTheTenFloatsThenChildrenThenParent)
{
    dynamic_array<uint8_t> bytes = WriteObject(*rootTransform);
    ASSERT_EQ(bytes.size(), 12u + 40u + 4u + 2u * 12u + 12u);
    float floats[10];
    std::memcpy(floats, bytes.data() + 12, sizeof(floats));
    const float expected[10] = {0.0f, 0.6f, 0.0f, 0.8f, 1.0f, 2.0f, 3.0f, 2.0f, 2.0f, 2.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(floats[i], expected[i]) << i;
    int32_t count, childID;
    std::memcpy(&count, bytes.data() + 52, 4);
    std::memcpy(&childID, bytes.data() + 56 + 12, 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(childID, second->GetInstanceID());

    // Without the hierarchy references only the ten floats remain.
    EXPECT_EQ(WriteObject(*rootTransform, kTransferSkipHierarchyReferences).size(), 40u);
}

TEST_F(StoredHierarchy, TypeTreesDeclareTransformAndRectTransformFields)
{
    const std::vector<std::string> transformFields{
        "m_GameObject:PPtr<GameObject>:65601", "m_LocalRotation:Quaternionf:2048", "m_LocalPosition:Vector3f:2048",
        "m_LocalScale:Vector3f:2048", "m_Children:vector:65601", "m_Father:PPtr<Transform>:65537"};
    TypeTree tree;
    BuildTypeTree(*rootTransform, tree);
    EXPECT_STREQ(tree.Root().Type(), "Transform");
    EXPECT_EQ(DescribeRootFields(tree), transformFields);
    TypeTreeIterator child = TypeTree::FindNodeByPath(tree.Root(), "m_Children.Array.data");
    ASSERT_TRUE(child);
    EXPECT_STREQ(child.Type(), "PPtr<Transform>");
    EXPECT_STREQ(child.Children().Name(), "m_FileID");
    EXPECT_STREQ(child.Children().Next().Type(), "SInt64");
    TypeTreeIterator w = TypeTree::FindNodeByPath(tree.Root(), "m_LocalRotation.w");
    ASSERT_TRUE(w);
    EXPECT_STREQ(w.Type(), "float");

    static const char* const kRect[] = {"RectTransform", nullptr};
    GameObject& ui = CreateGameObjectWithHideFlags("UI", true, 0, kRect);
    TypeTree rect;
    BuildTypeTree(ui.GetTransform(), rect);
    EXPECT_STREQ(rect.Root().Type(), "RectTransform");
    std::vector<std::string> rectFields = transformFields;
    for (const char* name : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"})
        rectFields.push_back(std::string(name) + ":Vector2f:0");
    EXPECT_EQ(DescribeRootFields(rect), rectFields);

    TypeTree skipped;
    BuildTypeTree(ui.GetTransform(), skipped, kTransferSkipHierarchyReferences);
    EXPECT_EQ(DescribeRootFields(skipped).size(), rectFields.size() - 3);
    EXPECT_EQ(DescribeRootFields(skipped).front(), "m_LocalRotation:Quaternionf:2048");
    DestroyTestGameObject(ui);
}

TEST_F(StoredHierarchy, TruncatedStreamKeepsChildrenAndParent)
{
    // A transform without children whose parent is the root, read over a copy that lists both
    // children: what the stream could not deliver is kept.
    dynamic_array<uint8_t> good = WriteObject(*first);
    dynamic_array<uint8_t> withChildren = WriteObject(*rootTransform);
    struct Case { size_t keep; size_t children; const char* what; };
    const Case cases[] = {{20, 2, "inside the floats"}, {54, 2, "inside the child count"}, {56 + 6, 0, "inside the parent"}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, withChildren));
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.begin() + c.keep);
        LogCapture log;
        EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*copy, bytes)) << c.what;
        EXPECT_GE(log.Count("is corrupted"), 1) << c.what;
        EXPECT_EQ(copy->GetChildrenCount(), c.children) << c.what;
        EXPECT_EQ(copy->GetParent(), nullptr) << c.what;
    }
}

TEST_F(StoredHierarchy, MissingChildrenReadAsEmptyEntriesThatTheCheckRemoves)
{
    dynamic_array<uint8_t> bytes = WriteObject(*rootTransform);
    // The second child's reference names an id that no object has; the copy belongs to no game
    // object, so that the check leaves the root alone.
    const int32_t missing = -999998, none = 0;
    std::memcpy(bytes.data() + 56 + 12, &missing, 4);
    std::memcpy(bytes.data(), &none, 4);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    ASSERT_EQ(copy->GetChildrenCount(), 2u);
    EXPECT_EQ(copy->GetChildren()[1], nullptr);
    LogCapture log;
    copy->CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1);
    // The first child names the root as its parent, not the copy.
    EXPECT_EQ(copy->GetChildrenCount(), 0u);
}

TEST_F(StoredHierarchy, RemapperFollowsChildrenStronglyAndTheParentWeakly)
{
    Transform& replacement = ProduceBare<Transform>();
    TableRemapFunctor functor;
    functor.table[second->GetInstanceID()] = replacement.GetInstanceID();
    functor.table[rootTransform->GetInstanceID()] = replacement.GetInstanceID();

    EnsureTestComponentTransfersRegistered();
    PPtrRemapper look(functor, false);
    ASSERT_TRUE(TransferObject(*first, look));
    // The game object, no children, the parent.
    ASSERT_EQ(functor.seen.size(), 2u);
    EXPECT_EQ(functor.seen[0].first, first->GetGameObjectPtr()->GetInstanceID());
    EXPECT_NE(functor.seen[0].second & kTransferMetaStrongReference, 0);
    EXPECT_EQ(functor.seen[1].first, rootTransform->GetInstanceID());
    EXPECT_EQ(functor.seen[1].second & kTransferMetaStrongReference, 0);

    dynamic_array<uint8_t> bytes = WriteObject(*rootTransform);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    functor.seen.clear();
    PPtrRemapper write(functor, true);
    ASSERT_TRUE(TransferObject(*copy, write));
    ASSERT_EQ(functor.seen.size(), 4u);
    EXPECT_NE(functor.seen[1].second & kTransferMetaStrongReference, 0);
    ASSERT_EQ(copy->GetChildrenCount(), 2u);
    EXPECT_EQ(&copy->GetChild(0), first);
    EXPECT_EQ(&copy->GetChild(1), &replacement);
    EXPECT_EQ(copy->GetGameObjectPtr(), root);
    Object::DeleteObject(&replacement);
}

TEST(RectTransformTransfer, RoundTripsAndReadsTheOldPositionName)
{
    static const char* const kRect[] = {"RectTransform", nullptr};
    GameObject& ui = CreateGameObjectWithHideFlags("UI", true, 0, kRect);
    RectTransform& source = static_cast<RectTransform&>(ui.GetTransform());
    source.SetAnchorMin(Vector2f(0.1f, 0.2f));
    source.SetAnchorMax(Vector2f(0.9f, 0.8f));
    source.SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    source.SetSizeDelta(Vector2f(50.0f, 60.0f));
    source.SetPivot(Vector2f(0.25f, 0.75f));

    dynamic_array<uint8_t> bytes = WriteObject(source);
    ASSERT_EQ(bytes.size(), 12u + 40u + 4u + 12u + 40u);
    TypeTree current;
    BuildTypeTree(source, current);
    // The same bytes described by a tree of older data that named the offset "m_Position".
    TypeTree old;
    BuildTypeTree(source, old);
    TypeTreeIterator offset = TypeTree::FindNodeByPath(old.Root(), "m_AnchoredPosition");
    ASSERT_TRUE(offset);
    old.SetName(offset, "m_Position");
    dynamic_array<uint8_t> swapped(kMemTempAlloc);
    swapped.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(SwapFields(swapped, TransformFieldSizes(0, 10)));

    struct Case { const char* what; int reader; const TypeTree* tree; };
    const Case cases[] = {{"stream", 0, nullptr}, {"swapped stream", 1, nullptr}, {"current tree", 2, &current}, {"old name", 2, &old}};
    for (const Case& c : cases)
    {
        RectTransform& read = ProduceBare<RectTransform>();
        bool ok = false;
        if (c.reader == 0)
            ok = ReadObjectWith<StreamedDataReader>(read, bytes);
        else if (c.reader == 1)
            ok = ReadObjectWith<SwappedStreamedDataReader>(read, swapped, kSwapEndianess);
        else
            ok = MatchReadObject(read, bytes, *c.tree);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(read.GetAnchorMin().x, 0.1f) << c.what;
        EXPECT_EQ(read.GetAnchorMax().y, 0.8f) << c.what;
        EXPECT_EQ(read.GetAnchoredPosition().x, 3.0f) << c.what;
        EXPECT_EQ(read.GetAnchoredPosition().y, 4.0f) << c.what;
        EXPECT_EQ(read.GetSizeDelta().y, 60.0f) << c.what;
        EXPECT_EQ(read.GetPivot().x, 0.25f) << c.what;
        EXPECT_EQ(read.GetGameObjectPtr(), &ui) << c.what;
        Object::DeleteObject(&read);
    }
    DestroyTestGameObject(ui);
}

TEST_F(StoredHierarchy, LoadedParentCyclesAreCutByTheCheck)
{
    // Streams of transforms without a game object or children whose parent is patched.
    dynamic_array<uint8_t> good = WriteObject(*first);
    const int32_t none = 0;
    std::memcpy(good.data(), &none, 4);
    auto readWithParent = [&](Transform& target, Transform& parent) {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.end());
        const int32_t parentID = parent.GetInstanceID();
        std::memcpy(bytes.data() + 56, &parentID, 4);
        return ReadObjectWith<StreamedDataReader>(target, bytes);
    };

    // Its own parent.
    ASSERT_TRUE(readWithParent(*copy, *copy));
    {
        LogCapture log;
        copy->CheckConsistency();
        EXPECT_EQ(log.Count("CheckConsistency: Transform is its own ancestor; detached from its parent"), 1);
    }
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetChildrenCount(), 0u);

    // Three transforms whose parents form a ring (copy -> b -> c -> copy): the first one checked
    // is cut loose and becomes the root of a chain, and the children lists follow the parents.
    Transform& b = ProduceBare<Transform>();
    Transform& c = ProduceBare<Transform>();
    ASSERT_TRUE(readWithParent(*copy, b));
    ASSERT_TRUE(readWithParent(b, c));
    ASSERT_TRUE(readWithParent(c, *copy));
    {
        LogCapture log;
        for (Transform* t : {&b, &c, copy})
            t->CheckConsistency();
        EXPECT_EQ(log.Count("is its own ancestor"), 1);
    }
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(copy->GetParent(), &b);
    EXPECT_EQ(c.GetParent(), copy);
    EXPECT_EQ(c.GetDepth(), 2);
    EXPECT_EQ(&c.GetRoot(), &b);
    ASSERT_EQ(b.GetChildrenCount(), 1u);
    EXPECT_EQ(&b.GetChild(0), copy);
    ASSERT_EQ(copy->GetChildrenCount(), 1u);
    EXPECT_EQ(&copy->GetChild(0), &c);
    EXPECT_EQ(c.GetChildrenCount(), 0u);
    Object::DeleteObject(&b);
    Object::DeleteObject(&c);
}

// Transforms woken after a read from their file keep only the links a sound file holds: a child
// listed twice keeps one entry, a transform whose parent does not list it and a transform on a
// parent cycle are cut loose. Each cut is an error naming the object.
TEST_F(StoredHierarchy, LinksNoSoundFileHoldsAreRefusedWhenTheLoadWakesThem)
{
    constexpr int kAwakeFromFile = 3;
    auto childAt = [](size_t index) { return 56 + 12 * index; };
    // The root's stream lists the first child twice: the second child names the root as its parent
    // but is no longer listed.
    {
        dynamic_array<uint8_t> bytes = WriteObject(*rootTransform);
        const int32_t firstID = first->GetInstanceID();
        std::memcpy(bytes.data() + childAt(1), &firstID, 4);
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*rootTransform, bytes));
        ASSERT_EQ(rootTransform->GetChildrenCount(), 2u);
        LogCapture log;
        for (Transform* t : {rootTransform, first, second})
            t->AwakeAfterLoad(kAwakeFromFile);
        EXPECT_EQ(log.Count("the transform of \"First\""), 1);
        EXPECT_EQ(log.Count("is listed more than once by its parent; the link is refused"), 1);
        EXPECT_EQ(log.Count("the transform of \"Second\""), 1);
        EXPECT_EQ(log.Count("names a parent that does not list it; the link is refused"), 1);
        ASSERT_EQ(rootTransform->GetChildrenCount(), 1u);
        EXPECT_EQ(&rootTransform->GetChild(0), first);
        EXPECT_EQ(second->GetParent(), nullptr);
    }
    // A two-transform cycle whose lists agree with the parents (first <-> second): the first one
    // woken is cut loose, the other stays its child.
    {
        first->SetParent(nullptr);
        second->SetParent(first);
        Transform& extra = NewTestGameObject("Extra").GetTransform();
        extra.SetParent(second);
        dynamic_array<uint8_t> firstBytes = WriteObject(*first);
        dynamic_array<uint8_t> secondBytes = WriteObject(*second);
        const int32_t firstID = first->GetInstanceID(), secondID = second->GetInstanceID();
        // first's parent becomes second; second's one child becomes first.
        std::memcpy(firstBytes.data() + childAt(1), &secondID, 4);
        std::memcpy(secondBytes.data() + childAt(0), &firstID, 4);
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*first, firstBytes));
        ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*second, secondBytes));
        ASSERT_EQ(first->GetParent(), second);
        ASSERT_EQ(second->GetParent(), first);
        LogCapture log;
        for (Transform* t : {first, second, &extra})
            t->AwakeAfterLoad(kAwakeFromFile);
        EXPECT_EQ(log.Count("is its own ancestor; the link is refused"), 1);
        // Objects made in memory have no file to name.
        EXPECT_EQ(log.Count("'(no file)': the transform of "), 2);
        EXPECT_EQ(first->GetParent(), nullptr);
        EXPECT_EQ(second->GetParent(), first);
        EXPECT_EQ(second->GetChildrenCount(), 0u);
        // The child the edit dropped names a parent that no longer lists it.
        EXPECT_EQ(extra.GetParent(), nullptr);
        EXPECT_EQ(&second->GetRoot(), first);
        DestroyTestGameObject(*extra.GetGameObjectPtr());
    }
    DestroyTestGameObject(*first->GetGameObjectPtr());
}
