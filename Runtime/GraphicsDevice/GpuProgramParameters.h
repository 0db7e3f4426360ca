// What one compiled program stage reads: its constant values, textures, buffers, constant buffers
// and built-in per-object matrices, filled by the back end while it builds the program. Names are
// kept as shader property IDs (GetShaderPropertyID).
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// Data types of value parameters.
enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
    kShaderParamUInt = 3
};

// The ID of a shader property name in the process's one id space (FastPropertyName), registering
// the name when new. -1 for a null name.
int32_t GetShaderPropertyID(const char* name);
// The name of an ID from GetShaderPropertyID; null when the ID is unknown.
const char* GetShaderPropertyIDName(int32_t id);

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t nameId;
        int32_t index;      // location, or byte offset inside a constant buffer
        int32_t arraySize;  // 1 for single values
        int32_t dataType;
        uint8_t rowCount;
        uint8_t columnCount;
        bool isMatrix;
    };
    struct TextureParameter
    {
        int32_t nameId;
        int32_t index;
        int32_t samplerValue;
        int32_t dimension;
    };
    struct BufferParameter
    {
        int32_t nameId;
        int32_t bindIndex;
        int32_t value0;
        int32_t value1;
    };
    struct ConstantBufferParameter
    {
        int32_t nameId;
        int32_t bindPoint;
        int32_t size;
        dynamic_array<ValueParameter> values{kMemShader};
    };
    using ConstantBufferList = std::vector<ConstantBufferParameter, StlLabelAllocator<ConstantBufferParameter, kMemShader>>;
    enum Status : int32_t { kStatusEmpty = 0, kStatusDirty = 1, kStatusReady = 2 };

    GpuProgramParameters();

    // A vector (or scalar) of `columnCount` components; constantBuffer -1 for the global group.
    void AddVectorParam(const char* name, int32_t index, int32_t dataType, int32_t columnCount, int32_t constantBuffer,
                        int32_t arraySize = 1);
    // A built-in per-object matrix fills its binding instead of adding a value parameter.
    void AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rowCount, int32_t columnCount,
                        int32_t constantBuffer, int32_t arraySize = 1);
    void AddTextureParam(const char* name, int32_t index, int32_t samplerValue, int32_t dimension);
    // Stored at the position of its bind index (the OpenGL ES layout), gaps filled with records of -1.
    void AddBufferParam(const char* name, int32_t bindIndex, int32_t value0, int32_t value1);
    // Returns the index of the new constant buffer.
    int32_t AddConstantBuffer(const char* name, int32_t bindPoint, int32_t size);
    void ClearConstantBuffers();

    // Sorts each group's value parameters by name ID and builds the lookup keys.
    void MakeReady();

    const dynamic_array<ValueParameter>& GetValueParams() const { return m_Values; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_Textures; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_Buffers; }
    const ConstantBufferList& GetConstantBuffers() const { return m_ConstantBuffers; }
    const dynamic_array<uint64_t>& GetSortedKeys() const { return m_Keys; }
    const BuiltinMatrixBinding* GetBuiltinMatrixBindings() const { return m_BuiltinMatrices; }
    int32_t GetStatus() const { return m_Status; }
    // The value parameter of that name in the global group, or null.
    const ValueParameter* FindValueParam(const char* name) const;
    const TextureParameter* FindTextureParam(const char* name) const;

private:
    dynamic_array<ValueParameter>* GroupOf(int32_t constantBuffer);

    dynamic_array<ValueParameter> m_Values{kMemShader};
    dynamic_array<uint64_t> m_Keys{kMemShader};
    dynamic_array<TextureParameter> m_Textures{kMemShader};
    dynamic_array<BufferParameter> m_Buffers{kMemShader};
    ConstantBufferList m_ConstantBuffers;
    BuiltinMatrixBinding m_BuiltinMatrices[kBuiltinInstanceMatrixCount];
    int32_t m_Status = kStatusEmpty;
};
