#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/Misc/CommonString.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
    // Stored bytes of a recursive-form tree, little-endian.
    struct OldTreeBuilder
    {
        std::vector<uint8_t> bytes;
        void Str(const char* s) { bytes.insert(bytes.end(), s, s + std::strlen(s) + 1); }
        void I32(int32_t v) { const uint8_t* p = reinterpret_cast<const uint8_t*>(&v); bytes.insert(bytes.end(), p, p + 4); }
        // A node in the version-4..9 layout with childCount children to follow.
        void Node(const char* type, const char* name, int32_t size, int32_t index, int32_t isArray, int32_t version, int32_t meta, int32_t children)
        {
            Str(type); Str(name); I32(size); I32(index); I32(isArray); I32(version); I32(meta); I32(children);
        }
        bool Read(TypeTree& tree, int fileVersion)
        {
            const uint8_t* cursor = bytes.data();
            return tree.Read(cursor, bytes.data() + bytes.size(), fileVersion, false);
        }
    };

    // Root "Base" with children of the given depths.
    TypeTree MakeTree(const std::vector<uint8_t>& depths)
    {
        TypeTree tree;
        tree.SetName(tree.Root(), "Base");
        std::vector<TypeTreeIterator> stack{tree.Root()};
        for (uint8_t depth : depths)
        {
            stack.resize(depth);
            TypeTreeIterator child = tree.AddChildNode(stack.back());
            tree.SetName(child, ("n" + std::to_string(tree.GetNodeCount())).c_str());
            stack.push_back(child);
        }
        return tree;
    }
}

TEST(TypeTree, CommonNamesAreStoredAsTableOffsetsAndOthersOnce)
{
    EXPECT_EQ(CommonString::Find("m_Name") - CommonString::GetBuffer(), 427);
    TypeTree tree;
    const TypeTreeIterator child = tree.AddChildNode(tree.Root());
    tree.SetName(child, "m_Name");
    EXPECT_EQ(tree.GetNodes()[1].m_NameStrOffset, 427u | 0x80000000u);
    EXPECT_STREQ(child.Name(), "m_Name");

    tree.SetName(tree.Root(), "m_Private");
    tree.SetType(child, "m_Private");
    EXPECT_EQ(tree.GetNodes()[0].m_NameStrOffset, 0u);
    EXPECT_EQ(tree.GetNodes()[1].m_TypeStrOffset, 0u);
    EXPECT_EQ(tree.GetStringBuffer().size(), std::strlen("m_Private") + 1);

    const TypeTreeNode& root = tree.GetNodes()[0];
    EXPECT_EQ(root.m_Version, 1);
    EXPECT_EQ(root.m_ByteSize, -1);
    EXPECT_EQ(root.m_Index, -1);
    EXPECT_EQ(tree.GetByteOffset(5), -1);
}

TEST(TypeTree, NavigationFollowsDepths)
{
    // Base > n2 > n3, n4; Base > n5
    TypeTree tree = MakeTree({1, 2, 2, 1});
    TypeTreeIterator first = tree.Root().Children();
    ASSERT_STREQ(first.Name(), "n2");
    EXPECT_STREQ(first.Children().Name(), "n3");
    EXPECT_STREQ(first.Children().Last().Name(), "n4");
    // The last child of n2 has no sibling even though n5 lies later at a lower depth.
    EXPECT_TRUE(first.Children().Last().Next().IsNull());
    EXPECT_STREQ(first.Next().Name(), "n5");
    EXPECT_EQ(first.Children().Next().Father(), first);
    EXPECT_TRUE(tree.Root().Father().IsNull());

    // A node whose next node is two levels deeper has no children.
    TypeTree jump;
    TypeTreeIterator a = jump.AddChildNode(jump.Root());
    TypeTreeIterator b = jump.AddChildNode(a);
    jump.GetNode(b).m_Level = 3;
    EXPECT_TRUE(a.Children().IsNull());
}

TEST(TypeTree, FindNodeByPathMatchesWholeComponents)
{
    TypeTree tree;
    TypeTreeIterator outer = tree.AddChildNode(tree.Root());
    tree.SetName(outer, "m_Outer");
    TypeTreeIterator decoy = tree.AddChildNode(outer);
    tree.SetName(decoy, "m_InnerLonger");
    TypeTreeIterator inner = tree.AddChildNode(outer);
    tree.SetName(inner, "m_Inner");
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "m_Outer.m_Inner"), inner);
    EXPECT_TRUE(TypeTree::FindNodeByPath(tree.Root(), "m_Out").IsNull());
    EXPECT_TRUE(TypeTree::FindNodeByPath(tree.Root(), "m_Outer.m_In").IsNull());
}

TEST(TypeTree, EqualityIgnoresIndexAndOtherFlagsButNotAlignment)
{
    TypeTree a = MakeTree({1, 1});
    TypeTree b = MakeTree({1, 1});
    EXPECT_TRUE(TypeTree::Equal(a.Root(), b.Root()));
    b.GetNode(b.Root().Children()).m_Index = 9;
    b.GetNode(b.Root().Children()).m_MetaFlag |= 0x1;
    EXPECT_TRUE(TypeTree::Equal(a.Root(), b.Root()));
    b.GetNode(b.Root().Children()).m_MetaFlag |= 0x4000;
    EXPECT_FALSE(TypeTree::Equal(a.Root(), b.Root()));
    TypeTree c = MakeTree({1});
    EXPECT_FALSE(TypeTree::Equal(a.Root(), c.Root()));
}

TEST(TypeTree, RecursiveFormLimitsChildrenAndNesting)
{
    for (int children : {5000, 5001})
    {
        OldTreeBuilder stored;
        stored.Node("Base", "Base", -1, 0, 0, 1, 0, children);
        for (int i = 0; i < children; ++i)
            stored.Node("SInt32", "v", 4, i + 1, 0, 1, 0, 0);
        TypeTree tree;
        LogCapture log;
        EXPECT_EQ(stored.Read(tree, 9), children == 5000);
        EXPECT_EQ(log.Count("Fatal error while reading file. Header is invalid!"), children == 5000 ? 0 : 1);
        if (children == 5000)
        {
            // The stored "SInt32" is read as the common "int".
            EXPECT_EQ(tree.GetNodes()[1].m_TypeStrOffset, 222u | 0x80000000u);
        }
    }
    for (int levels : {50, 51})
    {
        OldTreeBuilder stored;
        for (int i = 0; i < levels; ++i)
            stored.Node("Generic", "n", -1, i, 0, 1, 0, i + 1 < levels ? 1 : 0);
        TypeTree tree;
        LogCapture log;
        EXPECT_EQ(stored.Read(tree, 9), levels == 50) << levels;
    }
}

TEST(TypeTree, VersionThreeNodesKeepDefaultIndexAndFlags)
{
    OldTreeBuilder stored;
    stored.Str("Base"); stored.Str("Base"); stored.I32(-1); stored.I32(0); stored.I32(7); stored.I32(1);
    stored.Str("UInt32"); stored.Str("m_X"); stored.I32(4); stored.I32(0); stored.I32(1); stored.I32(0);
    TypeTree tree;
    ASSERT_TRUE(stored.Read(tree, 3));
    ASSERT_EQ(tree.GetNodeCount(), 2u);
    EXPECT_EQ(tree.GetNodes()[0].m_Version, 7);
    EXPECT_EQ(tree.GetNodes()[1].m_Index, -1);
    EXPECT_EQ(tree.GetNodes()[1].m_MetaFlag, 0u);
    EXPECT_STREQ(tree.Root().Children().Type(), "unsigned int");
    // Truncated anywhere: refused, never read past the end.
    for (size_t cut = 0; cut < stored.bytes.size(); ++cut)
    {
        TypeTree partial;
        const uint8_t* cursor = stored.bytes.data();
        EXPECT_FALSE(partial.Read(cursor, stored.bytes.data() + cut, 3, false)) << cut;
    }
}

TEST(TypeTree, BlobFormIsValidatedBeforeUse)
{
    TypeTree source = MakeTree({1, 2});
    source.SetName(source.Root().Children(), "custom_name");
    auto blob = [&](auto&& edit) {
        std::vector<TypeTreeNode> nodes(source.GetNodes().begin(), source.GetNodes().end());
        std::vector<char> strings(source.GetStringBuffer().begin(), source.GetStringBuffer().end());
        uint32_t count = uint32_t(nodes.size()), size = uint32_t(strings.size());
        edit(nodes, strings, count, size);
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), &count, 4);
        std::memcpy(bytes.data() + 4, &size, 4);
        const uint8_t* n = reinterpret_cast<const uint8_t*>(nodes.data());
        bytes.insert(bytes.end(), n, n + nodes.size() * sizeof(TypeTreeNode));
        bytes.insert(bytes.end(), strings.begin(), strings.end());
        return bytes;
    };
    auto read = [](const std::vector<uint8_t>& bytes) {
        TypeTree tree;
        const uint8_t* cursor = bytes.data();
        return tree.Read(cursor, bytes.data() + bytes.size(), 15, false);
    };
    using Nodes = std::vector<TypeTreeNode>;
    using Strings = std::vector<char>;
    EXPECT_TRUE(read(blob([](Nodes&, Strings&, uint32_t&, uint32_t&) {})));
    LogCapture log;
    EXPECT_FALSE(read(blob([](Nodes&, Strings&, uint32_t& count, uint32_t&) { count = 0xFFFFFFFFu; })));
    EXPECT_FALSE(read(blob([](Nodes&, Strings&, uint32_t&, uint32_t& size) { size += 1; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[1].m_NameStrOffset = 5000; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[1].m_NameStrOffset = 0x80000000u | 2000; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[2].m_Level = 4; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[0].m_Level = 1; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[2].m_IsArray = 1; })));
    EXPECT_FALSE(read(blob([](Nodes&, Strings& s, uint32_t&, uint32_t&) { s.back() = 'x'; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[2].m_ByteSize = -2; })));
    EXPECT_FALSE(read(blob([](Nodes& n, Strings&, uint32_t&, uint32_t&) { n[1].m_ByteSize = INT32_MIN; })));
    EXPECT_GE(log.Count("Invalid type tree"), 8);
    EXPECT_EQ(log.Count("Invalid type tree: node 2 has byte size -2."), 1);
}

TEST(TypeTree, RecursiveFormRefusesByteSizesBelowVariable)
{
    for (int32_t size : {-1, -2, INT32_MIN})
    {
        OldTreeBuilder stored;
        stored.Node("Base", "Base", -1, 0, 0, 1, 0, 1);
        stored.Node("Generic", "v", size, 1, 0, 1, 0, 0);
        TypeTree tree;
        LogCapture log;
        EXPECT_EQ(stored.Read(tree, 9), size == -1) << size;
        EXPECT_EQ(log.Count("has byte size"), size == -1 ? 0 : 1) << size;
    }
}

TEST(TypeTree, InterningKeepsOneCopyOfEachNameAcrossStoredAndAddedNames)
{
    // Many repeated own names in the recursive form: each is stored once and read back as given.
    OldTreeBuilder stored;
    const int kChildren = 3000, kDistinct = 700;
    stored.Node("Base", "Base", -1, 0, 0, 1, 0, kChildren);
    for (int i = 0; i < kChildren; ++i)
        stored.Node("Generic", ("f" + std::to_string(i % kDistinct)).c_str(), 4, i + 1, 0, 1, 0, 0);
    TypeTree tree;
    ASSERT_TRUE(stored.Read(tree, 9));
    size_t expectedSize = std::strlen("Generic") + 1; // "Base" is a common name
    for (int i = 0; i < kDistinct; ++i)
        expectedSize += std::to_string(i).size() + 2;
    EXPECT_EQ(tree.GetStringBuffer().size(), expectedSize);
    for (int i = 0; i < kChildren; ++i)
    {
        ASSERT_STREQ(tree.GetString(tree.GetNodes()[size_t(i) + 1].m_NameStrOffset), ("f" + std::to_string(i % kDistinct)).c_str()) << i;
        ASSERT_EQ(tree.GetNodes()[size_t(i) + 1].m_NameStrOffset, tree.GetNodes()[size_t(i % kDistinct) + 1].m_NameStrOffset) << i;
    }

    // A tree read as a blob finds its stored names by their first offset; a new one is appended;
    // after Clear nothing of the old buffer is found.
    TypeTree source = MakeTree({1, 1});
    source.SetName(source.Root().Children(), "shared");
    source.SetName(source.Root().Children().Next(), "shared");
    std::vector<uint8_t> bytes(8);
    const uint32_t count = uint32_t(source.GetNodeCount()), size = uint32_t(source.GetStringBuffer().size());
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, &size, 4);
    const uint8_t* n = reinterpret_cast<const uint8_t*>(source.GetNodes().data());
    bytes.insert(bytes.end(), n, n + count * sizeof(TypeTreeNode));
    bytes.insert(bytes.end(), source.GetStringBuffer().begin(), source.GetStringBuffer().end());
    TypeTree blob;
    const uint8_t* cursor = bytes.data();
    ASSERT_TRUE(blob.Read(cursor, bytes.data() + bytes.size(), 15, false));
    EXPECT_EQ(blob.Intern("shared"), source.GetNodes()[1].m_NameStrOffset);
    EXPECT_EQ(blob.Intern("n3"), 3u); // after "n2", which is no node's name any more
    EXPECT_EQ(blob.Intern("added"), uint32_t(size));
    EXPECT_EQ(blob.Intern("added"), uint32_t(size));
    blob.Clear();
    EXPECT_EQ(blob.Intern("shared"), 0u);
    EXPECT_EQ(blob.GetStringBuffer().size(), std::strlen("shared") + 1);
}

// A large recursive-form tree interns each of its names once: the bytes scanned and hashed stay
// a small multiple of the names' bytes (a scan of the buffer per name grew with their square).
TEST(TypeTree, InterningWorkGrowsWithTheNamesBytes)
{
    const int kPerGroup = 1000;
    for (const int groups : {1, 20})
    {
        SCOPED_TRACE(groups);
        OldTreeBuilder stored;
        stored.Node("Base", "Base", -1, 0, 0, 1, 0, groups);
        uint64_t nameBytes = 0;
        int index = 1;
        for (int g = 0; g < groups; ++g)
        {
            const std::string group = "group" + std::to_string(g);
            nameBytes += group.size() + 1 + std::strlen("Group") + 1;
            stored.Node("Group", group.c_str(), -1, index++, 0, 1, 0, kPerGroup);
            for (int i = 0; i < kPerGroup; ++i)
            {
                const std::string name = "field" + std::to_string(g * kPerGroup + i);
                nameBytes += name.size() + 1 + std::strlen("Generic") + 1;
                stored.Node("Generic", name.c_str(), 4, index++, 0, 1, 0, 0);
            }
        }
        TypeTree tree;
        ASSERT_TRUE(stored.Read(tree, 9));
        ASSERT_EQ(tree.GetNodeCount(), size_t(index));
        EXPECT_LE(tree.GetInternWork(), 2 * nameBytes);
    }
}
