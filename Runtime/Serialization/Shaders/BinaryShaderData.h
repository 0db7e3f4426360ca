// The binary form of one compiled shader sub-program: its code with the keywords, vertex-channel
// bindings, constant buffers and parameters that describe it. Every count, offset and length is
// checked against the bytes that remain before it is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"

enum : uint32_t { kBinaryShaderDataMagic = 0x0C02C8A6u };

struct BinaryShaderParameter
{
    std::string name;
    int32_t index;
    int32_t type;
    int32_t count;  // components of a vector, rows of a matrix
};

struct BinaryShaderProgram
{
    struct ChannelPair
    {
        int32_t source, target;
    };
    struct TextureParameter
    {
        std::string name;
        int32_t index, sampler, dimension;
    };
    struct BufferParameter
    {
        std::string name;
        int32_t index;
    };
    struct ConstantBuffer
    {
        std::string name;
        std::vector<BinaryShaderParameter> vectors, matrices;
        int32_t size;
    };
    struct ConstantBufferBinding
    {
        std::string name;
        int32_t bindIndex;
    };

    uint32_t programType = 0;
    dynamic_array<uint8_t> code{kMemDynamicArray};
    int32_t gpuProgramIndex = -1;
    std::vector<ChannelPair> channels;
    uint32_t channelMask = 0;
    uint64_t keywords[2] = {0, 0};  // bit i: keyword index i
    std::vector<BinaryShaderParameter> vectors, matrices;
    std::vector<TextureParameter> textures;
    std::vector<BufferParameter> buffers;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<ConstantBufferBinding> constantBufferBindings;
};

// The index (0 to 127) of a keyword name, registering it when new.
typedef int32_t (*ShaderKeywordIndexFunction)(const char* name);

// The program type of a block that is at least 8 bytes long and starts with the magic, else 0.
uint32_t GetBinaryShaderProgramType(const uint8_t* begin, const uint8_t* end);
// Records are allocated by the engine's allocator (label Shader) and given back to it.
void DeleteBinaryShaderProgram(BinaryShaderProgram* program);
struct BinaryShaderProgramDeleter
{
    void operator()(BinaryShaderProgram* program) const { DeleteBinaryShaderProgram(program); }
};
typedef std::unique_ptr<BinaryShaderProgram, BinaryShaderProgramDeleter> BinaryShaderProgramPtr;

// A new record, or null when the block is malformed.
BinaryShaderProgramPtr ParseBinaryShaderData(const uint8_t* begin, const uint8_t* end, ShaderKeywordIndexFunction keywordIndex);
