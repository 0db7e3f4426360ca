// The director player's stored form is exactly its Behaviour fields under a root of its own type,
// and every reader takes only those bytes of what it is given: more data is left unread, less is
// reported out of bounds.
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Director/DirectorTestSupport.h"

namespace
{
    class DirectorPlayerTransferTest : public DirectorTest
    {
    protected:
        // A player on no game object, so a read of its object reference names none.
        static TestDirectorPlayer& Loose() { return *static_cast<TestDirectorPlayer*>(Object::Produce(TestDirectorPlayer::kClassID, 0, kMemBaseObject, kRegisterLocking)); }
    };

    struct ReadResult
    {
        size_t end;
        bool outOfBounds;
    };

    ReadResult Read(TestDirectorPlayer& player, dynamic_array<uint8_t>& bytes, bool typeTree)
    {
        MemoryCacheReader cacher(bytes);
        if (typeTree)
        {
            TypeTree tree(kMemTypeTree);
            GenerateTypeTree(player, tree, 0);
            TypeTreeMatchReader reader(0, kMemBaseObject);
            reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
            TransferObject(player, reader);
            const bool outOfBounds = reader.IsOutOfBounds();
            return ReadResult{reader.EndReading(), outOfBounds};
        }
        StreamedDataReader reader(0, kMemBaseObject);
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(player, reader);
        const bool outOfBounds = reader.IsOutOfBounds();
        return ReadResult{reader.EndReading(), outOfBounds};
    }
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

TEST_F(DirectorPlayerTransferTest, ReadersTakeOnlyTheBehaviourBytes)
{
    TestDirectorPlayer& written = Loose();
    written.SetEnabled(false);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    {
        MemoryCacheWriter cacher(stored);
        StreamedDataWriter writer(0);
        writer.SetupWrite(cacher);
        TransferObject(written, writer);
        writer.CompleteWriting();
    }
    // The object reference (a 32-bit file id and a 64-bit path id), the enabled byte, the align.
    ASSERT_EQ(stored.size(), 16u);

    struct Case
    {
        const char* what;
        size_t size;    // bytes handed to the reader: the stored ones, then 0xEE
        bool complete;  // all fields there: reading ends after the stored form; else out of bounds
    };
    const Case cases[] = {
        {"exactly the stored bytes", 16, true},
        {"more bytes after them", 48, true},
        {"bytes cut inside the enabled field's padding", 13, true},
        {"bytes cut inside the object reference", 6, false},
        {"no bytes", 0, false},
    };
    for (bool typeTree : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (typeTree ? " (type-tree reader)" : " (stream reader)"));
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            bytes.resize_initialized(c.size, 0xEE);
            std::copy(stored.begin(), stored.begin() + std::min(c.size, stored.size()), bytes.begin());
            TestDirectorPlayer& player = Loose();
            const ReadResult result = Read(player, bytes, typeTree);
            EXPECT_EQ(result.outOfBounds, !c.complete);
            if (c.complete)
            {
                // The stream reader steps over the padding; the match reader stops after the
                // enabled byte, the last field it reads.
                EXPECT_EQ(result.end, typeTree ? stored.size() - 3 : stored.size());
                EXPECT_FALSE(player.GetEnabled());
            }
            else
            {
                EXPECT_LE(result.end, c.size);
            }
            EXPECT_EQ(player.GetClock(), nullptr);
            Object::DeleteObject(&player);
        }
    Object::DeleteObject(&written);
}
