// The director player's stored form is exactly its Behaviour fields under a root of its own type.
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Director/DirectorTestSupport.h"

namespace
{
    class DirectorPlayerTransferTest : public DirectorTest
    {
    };
}

TEST_F(DirectorPlayerTransferTest, TheTypeTreeHoldsOnlyTheBehaviourFields)
{
    TestDirectorPlayer& player = NewPlayer();
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(player, tree, 0);
    TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    std::vector<std::string> names;
    for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
        names.push_back(child.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_Enabled"}));
}
