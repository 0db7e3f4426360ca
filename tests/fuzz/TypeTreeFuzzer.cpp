// Feeds arbitrary bytes to the type-tree reader in the form the first byte chooses, then walks
// every node of a tree that was accepted the way the readers of objects do.
#include <cstdint>
#include <string>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/fuzz/TypeTreeFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int version = fuzz::kTypeTreeVersions[(data[0] & ~fuzz::kTypeTreeSwapBit) % fuzz::kTypeTreeVersionCount];
    const bool swap = (data[0] & fuzz::kTypeTreeSwapBit) != 0;
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    TypeTree tree;
    if (!tree.Read(cursor, end, version, swap))
        return 0;
    if (cursor < data + 1 || cursor > end)
        __builtin_trap(); // the cursor must stay inside the input
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        std::string(node.Type()) + node.Name();
        node.Children();
        node.Next();
        node.Father();
        node.Last();
        node.GetByteOffset();
    }
    TypeTree::Equal(tree.Root(), tree.Root());
    const TypeTreeIterator first = tree.Root().Children();
    if (!first.IsNull())
    {
        std::string path = first.Name();
        if (!first.Children().IsNull())
            path = path + "." + first.Children().Name();
        TypeTree::FindNodeByPath(tree.Root(), path.c_str());
    }
    return 0;
}
