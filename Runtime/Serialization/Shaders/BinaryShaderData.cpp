#include "Runtime/Serialization/Shaders/BinaryShaderData.h"
#include <cstring>
#include <memory>
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
class BlockReader
{
public:
    BlockReader(const uint8_t* begin, const uint8_t* end) : m_At(begin), m_End(end) {}

    bool Read(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        std::memcpy(&value, m_At, 4);
        m_At += 4;
        return true;
    }
    bool Read(int32_t& value)
    {
        uint32_t raw;
        if (!Read(raw))
            return false;
        value = int32_t(raw);
        return true;
    }
    // A length, the bytes and fill up to a multiple of 4.
    bool ReadString(std::string& text)
    {
        uint32_t length;
        if (!Read(length))
            return false;
        const uint64_t padded = (uint64_t(length) + 3u) & ~uint64_t(3);
        if (padded > Remaining())
            return false;
        text.assign(reinterpret_cast<const char*>(m_At), length);
        m_At += padded;
        return true;
    }
    bool Skip(uint64_t bytes)
    {
        if (bytes > Remaining())
            return false;
        m_At += bytes;
        return true;
    }
    uint64_t Remaining() const { return uint64_t(m_End - m_At); }
    const uint8_t* Position() const { return m_At; }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

bool ReadParameter(BlockReader& in, std::vector<BinaryShaderParameter>& vectors, std::vector<BinaryShaderParameter>& matrices)
{
    std::string name;
    int32_t a, b, c, d, e, f;
    if (!in.ReadString(name) || !in.Read(a) || !in.Read(b) || !in.Read(c) || !in.Read(d) || !in.Read(e) || !in.Read(f))
        return false;
    if (d == 0)
        vectors.push_back(BinaryShaderParameter{std::move(name), a, f, c});
    else
        matrices.push_back(BinaryShaderParameter{std::move(name), a, f, b});
    return true;
}

bool Parse(BlockReader& in, BinaryShaderProgram& out, ShaderKeywordIndexFunction keywordIndex)
{
    uint32_t magic, skipped;
    if (!in.Read(magic) || magic != kBinaryShaderDataMagic || !in.Read(out.programType))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!in.Read(skipped))
            return false;

    uint32_t keywordCount;
    if (!in.Read(keywordCount))
        return false;
    for (uint32_t i = 0; i < keywordCount; ++i)
    {
        std::string keyword;
        if (!in.ReadString(keyword))
            return false;
        const int32_t index = keywordIndex != nullptr ? keywordIndex(keyword.c_str()) : -1;
        if (index >= 0 && index < 128)
            out.keywords[index >> 6] |= uint64_t(1) << (index & 63);
    }

    uint32_t codeLength;
    if (!in.Read(codeLength) || codeLength > in.Remaining())
        return false;
    out.code.assign(in.Position(), in.Position() + codeLength);
    if (!in.Skip(((uint64_t(codeLength) + 3u) & ~uint64_t(3))))
        return false;

    uint32_t mask, pairCount;
    if (!in.Read(mask) || !in.Read(pairCount))
        return false;
    for (uint32_t i = 0; i < pairCount; ++i)
    {
        BinaryShaderProgram::ChannelPair pair;
        if (!in.Read(pair.source) || !in.Read(pair.target))
            return false;
        out.channels.push_back(pair);
    }
    out.channelMask |= mask;

    uint32_t bufferCount;
    if (!in.Read(bufferCount))
        return false;
    for (uint32_t i = 0; i < bufferCount; ++i)
    {
        std::string name;
        int32_t size;
        uint32_t parameterCount;
        if (!in.ReadString(name) || !in.Read(size))
            return false;
        // The first entry holds the global parameters.
        if (i > 0)
            out.constantBuffers.push_back(BinaryShaderProgram::ConstantBuffer{std::move(name), {}, {}, size});
        if (!in.Read(parameterCount))
            return false;
        for (uint32_t p = 0; p < parameterCount; ++p)
        {
            const bool global = out.constantBuffers.empty();
            if (!ReadParameter(in, global ? out.vectors : out.constantBuffers.back().vectors,
                               global ? out.matrices : out.constantBuffers.back().matrices))
                return false;
        }
    }

    uint32_t bindingCount;
    if (!in.Read(bindingCount))
        return false;
    for (uint32_t i = 0; i < bindingCount; ++i)
    {
        std::string name;
        uint32_t kind, extra;
        int32_t index;
        if (!in.ReadString(name) || !in.Read(kind) || !in.Read(index) || !in.Read(extra))
            return false;
        switch (kind)
        {
            case 0:
            {
                const uint32_t sampler = extra >> 8;
                out.textures.push_back(BinaryShaderProgram::TextureParameter{
                    std::move(name), index, sampler == 0xFFFFFFu ? -1 : int32_t(sampler), int32_t(extra & 0xFFu)});
                break;
            }
            case 1: out.constantBufferBindings.push_back(BinaryShaderProgram::ConstantBufferBinding{std::move(name), index}); break;
            case 2: out.buffers.push_back(BinaryShaderProgram::BufferParameter{std::move(name), index}); break;
            default: break;
        }
    }
    return true;
}
}

uint32_t GetBinaryShaderProgramType(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end < begin || end - begin < 8)
        return 0;
    uint32_t magic, type;
    std::memcpy(&magic, begin, 4);
    std::memcpy(&type, begin + 4, 4);
    return magic == kBinaryShaderDataMagic ? type : 0;
}

void DeleteBinaryShaderProgram(BinaryShaderProgram* program)
{
    if (program != nullptr)
        VEXEL_DELETE(program, kMemShader);
}

BinaryShaderProgramPtr ParseBinaryShaderData(const uint8_t* begin, const uint8_t* end, ShaderKeywordIndexFunction keywordIndex)
{
    if (begin == nullptr || end < begin)
        return nullptr;
    BinaryShaderProgramPtr record(VEXEL_NEW(BinaryShaderProgram, kMemShader));
    BlockReader in(begin, end);
    if (record == nullptr || !Parse(in, *record, keywordIndex))
        return nullptr;
    return record;
}
