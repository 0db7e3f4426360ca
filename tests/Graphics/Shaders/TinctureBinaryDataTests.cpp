// The binary sub-program record: its layout, what each binding kind becomes, and that every cut
// or mis-sized record is refused without reading past its end.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Serialization/Shaders/BinaryShaderData.h"

namespace
{
struct Record
{
    std::vector<uint8_t> bytes;
    void U32(uint32_t v)
    {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Str(const std::string& s)
    {
        U32(uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void Param(const std::string& name, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t f)
    {
        Str(name);
        for (uint32_t v : {a, b, c, d, 0u, f})
            U32(v);
    }
};

int32_t Keyword(const char* name) { return ShaderKeywordMap::Create(name); }

// A record with a keyword, code, a channel pair, the global entry and one constant buffer, and one
// binding of each kind.
Record FullRecord()
{
    Record r;
    for (uint32_t v : {uint32_t(kBinaryShaderDataMagic), 4u, 0u, 0u, 0u})
        r.U32(v);
    r.U32(1);
    r.Str("SPOT_");  // 5 bytes: 12 with its length and fill
    r.Str("code!");
    r.U32(0x3);
    r.U32(1);
    r.U32(0);
    r.U32(0);
    r.U32(2);
    r.Str("");  // the global parameters
    r.U32(0);
    r.U32(2);
    r.Param("_Global", 0, 0, 4, 0, 0);
    r.Param("_GlobalMatrix", 16, 4, 4, 1, 0);
    r.Str("CB");
    r.U32(48);
    r.U32(1);
    r.Param("_InBuffer", 8, 0, 3, 0, 1);
    r.U32(4);
    r.Str("_Tex");
    r.U32(0);
    r.U32(2);
    r.U32(0xFFFFFF02u);
    r.Str("CB");
    r.U32(1);
    r.U32(5);
    r.U32(0);
    r.Str("_Buffer");
    r.U32(2);
    r.U32(7);
    r.U32(0);
    r.Str("ignored");
    r.U32(3);
    r.U32(0);
    r.U32(0);
    return r;
}
}

TEST(BinaryShaderData, ReadsEveryPart)
{
    const Record r = FullRecord();
    const BinaryShaderProgramPtr p = ParseBinaryShaderData(r.bytes.data(), r.bytes.data() + r.bytes.size(), &Keyword);
    ASSERT_NE(p, nullptr);
    // The record is the engine allocator's, under the shader label.
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemShader)->Contains(p.get()));
    EXPECT_EQ(p->programType, 4u);
    EXPECT_EQ(std::string(p->code.begin(), p->code.end()), "code!");
    EXPECT_EQ(p->gpuProgramIndex, -1);
    const int32_t keyword = Keyword("SPOT_");
    EXPECT_NE(p->keywords[keyword >> 6] & (uint64_t(1) << (keyword & 63)), 0u);
    EXPECT_EQ(p->channelMask, 3u);
    ASSERT_EQ(p->vectors.size(), 1u);
    EXPECT_EQ(p->vectors[0].count, 4);
    ASSERT_EQ(p->matrices.size(), 1u);
    EXPECT_EQ(p->matrices[0].index, 16);
    EXPECT_EQ(p->matrices[0].count, 4);
    ASSERT_EQ(p->constantBuffers.size(), 1u);
    EXPECT_EQ(p->constantBuffers[0].size, 48);
    ASSERT_EQ(p->constantBuffers[0].vectors.size(), 1u);
    EXPECT_EQ(p->constantBuffers[0].vectors[0].type, 1);
    ASSERT_EQ(p->textures.size(), 1u);
    EXPECT_EQ(p->textures[0].sampler, -1);
    EXPECT_EQ(p->textures[0].dimension, 2);
    ASSERT_EQ(p->constantBufferBindings.size(), 1u);
    EXPECT_EQ(p->constantBufferBindings[0].bindIndex, 5);
    ASSERT_EQ(p->buffers.size(), 1u);
    EXPECT_EQ(p->buffers[0].index, 7);
}

TEST(BinaryShaderData, ShortOrMisSizedRecordsAreRefused)
{
    const Record r = FullRecord();
    // Every prefix is refused, and so is the type of one shorter than 8 bytes.
    for (size_t length = 0; length < r.bytes.size(); ++length)
    {
        std::vector<uint8_t> cut(r.bytes.begin(), r.bytes.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(ParseBinaryShaderData(cut.data(), cut.data() + cut.size(), &Keyword), nullptr) << length;
        EXPECT_EQ(GetBinaryShaderProgramType(cut.data(), cut.data() + cut.size()), length >= 8 ? 4u : 0u) << length;
    }
    // A code length or string length beyond the block.
    struct Row
    {
        size_t offset;
        uint32_t value;
    };
    const Row rows[] = {{0, 0x12345678u}, {20, 0xFFFFFFFFu}, {24, 0x7FFFFFFDu}, {36, 0xFFFFFFF0u}};
    for (const Row& row : rows)
    {
        std::vector<uint8_t> bad = r.bytes;
        std::memcpy(bad.data() + row.offset, &row.value, 4);
        EXPECT_EQ(ParseBinaryShaderData(bad.data(), bad.data() + bad.size(), &Keyword), nullptr) << row.offset;
    }
}
