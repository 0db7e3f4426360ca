// Meshes whose stored counts claim more than their bytes hold, read as a file the loader names:
// each is refused with one message naming the file and the mesh, leaves the mesh as it was, and
// makes the process's resident size grow by no more than the file's own size (the peak resident
// size is reset before the read and compared after it, so no claimed count was ever allocated).
#include <gtest/gtest.h>
#include <cstring>
#include "tests/Common/NamedFileRead.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"

using namespace MeshTest;

namespace
{
    void Put(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
    uint32_t Get(const dynamic_array<uint8_t>& bytes, size_t at)
    {
        uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }

    const char kPath[] = "/data/Hostile.asset";
    // The quad's stream with an eight-byte name: the fields of the uncompressed form sit eight bytes
    // later than for an empty name; the compressed form's triangles are counted from its end
    // (bit size, data, data count, item count before the uv info, bounds, usage flags and the two
    // empty collision arrays).
    const size_t kNameShift = 8, kSubMeshCountAt = 4 + kNameShift, kIndexCountAt = 84 + kNameShift,
                 kVertexCountAt = 108 + kNameShift, kDataSizeAt = kVertexCountAt + 8 + 4 * kShaderChannelCount;
    const size_t kTrianglesItemsFromEnd = 56, kTrianglesDataFromEnd = 52, kTrianglesBitsFromEnd = 44;
}

TEST(MeshHostileCounts, ClaimsBeyondTheBytesAreRefusedNamingFileAndMeshWithoutAllocatingThem)
{
    ScopedMesh source;
    MakeQuad(*source);
    source->SetName("Hostile!");
    const dynamic_array<uint8_t> plain = Write(*source);
    source->m_MeshCompression = 1;
    const dynamic_array<uint8_t> packed = Write(*source);
    ASSERT_EQ(Get(plain, kIndexCountAt), 12u);
    ASSERT_EQ(Get(plain, kVertexCountAt), 4u);
    ASSERT_EQ(Get(plain, kDataSizeAt), 4u * 32u);
    ASSERT_EQ(Get(packed, packed.size() - kTrianglesItemsFromEnd), 6u);
    ASSERT_EQ(Get(packed, packed.size() - kTrianglesDataFromEnd), 2u);
    ASSERT_EQ(packed[packed.size() - kTrianglesBitsFromEnd], 2u);

    struct Case
    {
        const char* what;
        bool compressed;
        void (*corrupt)(dynamic_array<uint8_t>&);
        const char* reason;
    };
    const Case cases[] = {
        {"indices of no bits, 0xD8000000 of them", true,
         [](dynamic_array<uint8_t>& b) {
             Put(b, b.size() - kTrianglesItemsFromEnd, 0xD8000000u);
             b[b.size() - kTrianglesBitsFromEnd] = 0;
         },
         "Corrupt compressed mesh 'Hostile!' in '/data/Hostile.asset': it claims more indices than its bytes and vertices hold"},
        {"2^31 - 1 indices of two bits in two bytes", true,
         [](dynamic_array<uint8_t>& b) { Put(b, b.size() - kTrianglesItemsFromEnd, 0x7FFFFFFFu); },
         "Corrupt compressed mesh 'Hostile!' in '/data/Hostile.asset': a channel claims more items than its bytes hold"},
        {"2^28 vertices over a block of four", false, [](dynamic_array<uint8_t>& b) { Put(b, kVertexCountAt, 0x10000000u); },
         "Corrupt mesh 'Hostile!' in '/data/Hostile.asset': its vertex data does not describe its bytes"},
        {"a vertex block of 2 GiB", false, [](dynamic_array<uint8_t>& b) { Put(b, kDataSizeAt, 0x7FFFFFF0u); },
         "Corrupt mesh 'Hostile!' in '/data/Hostile.asset': its stored data runs past its bytes"},
        {"an index buffer of 2 GiB", false, [](dynamic_array<uint8_t>& b) { Put(b, kIndexCountAt, 0x7FFFFFF0u); },
         "Corrupt mesh 'Hostile!' in '/data/Hostile.asset': its stored data runs past its bytes"},
        {"as many submeshes as there are bytes left", false, [](dynamic_array<uint8_t>& b) { Put(b, kSubMeshCountAt, uint32_t(b.size() - 20)); },
         "Corrupt mesh 'Hostile!' in '/data/Hostile.asset': its stored data runs past its bytes"},
    };
    // The first pass warms the code and the log's own buffers; the second one is measured.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            dynamic_array<uint8_t> bytes = test.compressed ? packed : plain;
            test.corrupt(bytes);
            ScopedMesh target;
            const Vector3f triangle[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
            target->SetVertices(triangle, 3);

            LogCapture log;
            const long grown = ReadAsNamedFile(*target, bytes, kPath);
            ASSERT_GE(grown, 0);
            // Pages are the unit of residence: a few of them hold the allocator's bookkeeping.
            if (pass == 1)
            {
                EXPECT_LE(grown, long(bytes.size()) + 64 * 1024) << grown / 1024 << " KiB";
            }
            EXPECT_EQ(CountErrors(log, test.reason), 1) << log.Text();
            EXPECT_EQ(target->GetVertexCount(), 3u);
            EXPECT_EQ(Positions(*target)[1].x, 2.0f);
        }
}
