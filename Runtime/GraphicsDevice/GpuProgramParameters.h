// What one compiled program stage reads: its constant values, textures, buffers, constant buffers
// and built-in per-object matrices, filled by the back end while it builds the program. Names are
// kept as shader property IDs (GetShaderPropertyID).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// Data types of value parameters.
enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
    kShaderParamUInt = 3,
    // Precisions kept for the devices that store constants in them (Metal's constant buffers).
    kShaderParamHalf = 4,
    kShaderParamShort = 5
};

// The ID of a shader property name in the process's one id space (FastPropertyName), registering
// the name when new. -1 for a null name.
int32_t GetShaderPropertyID(const char* name);
// The name of an ID from GetShaderPropertyID; null when the ID is unknown.
const char* GetShaderPropertyIDName(int32_t id);

class GfxDevice;

// A sorted set of property name ids without repeats: the names a shader's programs read, gathered
// while the programs are built.
class ShaderNameIdSet
{
public:
    // Returns false when the id was already there.
    bool insert(int32_t id);
    bool contains(int32_t id) const;
    size_t size() const { return m_Ids.size(); }
    const int32_t* begin() const { return m_Ids.data(); }
    const int32_t* end() const { return m_Ids.data() + m_Ids.size(); }

private:
    dynamic_array<int32_t> m_Ids{kMemShader};
};

// Where a prepared parameter stream takes its values from. The shader layer answers it from the
// material's and the global property sheets. Each lookup returns the source kind of the value
// (0 material, 1 global, 2 built-in, 3 no property, 4 not found) and, through sourceIndex, the
// built-in index of a built-in value; kinds 0 to 2 count as found.
class GpuProgramValueSource
{
public:
    enum SourceKind : int32_t
    {
        kSourceMaterial = 0,
        kSourceGlobal = 1,
        kSourceBuiltin = 2,
        kSourceNoProperty = 3,
        kSourceNotFound = 4
    };
    virtual ~GpuProgramValueSource() {}
    virtual int32_t LookupFloat(int32_t nameId, float& value, int32_t& sourceIndex) const = 0;
    virtual int32_t LookupVector(int32_t nameId, Vector4f& value, int32_t& sourceIndex) const = 0;
    virtual int32_t LookupMatrix(int32_t nameId, Matrix4x4f& value, int32_t& sourceIndex) const = 0;
    virtual int32_t LookupTexture(int32_t nameId, int32_t dimension, TextureHandle& texture,
                                  int32_t& sourceIndex) const = 0;
    virtual int32_t LookupBuffer(int32_t nameId, int32_t& buffer, int32_t& sourceIndex) const = 0;
    static bool IsFound(int32_t kind) { return kind >= kSourceMaterial && kind <= kSourceBuiltin; }
};

// The kinds of values a patch refreshes, with the bytes each writes: a float (4), a vector (16), a
// matrix or array (64), a texture binding (12), a buffer id (4).
enum GpuProgramPatchKind : int32_t
{
    kPatchFloat = 0,
    kPatchVector,
    kPatchMatrix,
    kPatchTexture,
    kPatchBuffer,
    kPatchKindCount
};

// A value in a prepared stream that a recorded display list refreshes later: the source index (-1
// for a value that was not found), the name id (for a built-in texture its index with 0xC0000000
// set), the byte offset of the value in the output array plus the caller's base offset, and its kind.
struct GpuProgramParameterPatch
{
    int32_t sourceIndex;
    int32_t nameId;
    int32_t offset;
    int32_t kind = kPatchVector;
};

// The sections of a prepared stream, as byte offsets from its start.
struct PreparedParameterLayout
{
    size_t texturesOffset = 0; // the texture count
    size_t buffersOffset = 0;  // the first buffer entry (equals endOffset without buffers)
    size_t endOffset = 0;      // just behind the closing -1
};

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
    // Every add also puts the name id into `names` when given, except the built-in ids.
    void AddVectorParam(const char* name, int32_t index, int32_t dataType, int32_t columnCount, int32_t constantBuffer,
                        int32_t arraySize = 1, ShaderNameIdSet* names = nullptr);
    // A built-in per-object matrix fills its binding instead of adding a value parameter.
    void AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rowCount, int32_t columnCount,
                        int32_t constantBuffer, int32_t arraySize = 1, ShaderNameIdSet* names = nullptr);
    void AddTextureParam(const char* name, int32_t index, int32_t samplerValue, int32_t dimension,
                         ShaderNameIdSet* names = nullptr);
    // Stored at the position of its bind index (the OpenGL ES layout), gaps filled with records of -1.
    void AddBufferParam(const char* name, int32_t bindIndex, int32_t value0, int32_t value1,
                        ShaderNameIdSet* names = nullptr);
    // Returns the index of the new constant buffer.
    int32_t AddConstantBuffer(const char* name, int32_t bindPoint, int32_t size);
    void ClearConstantBuffers();

    // Sorts each group's value parameters by name ID and builds the lookup keys.
    void MakeReady();

    // The prepared stream (32-bit little-endian words): for the global group and then each constant
    // buffer, entries of a parameter index and 16 bytes (scalar, vector) or 64 bytes (matrix, array),
    // closed by -1; a texture count and that many TextureBinding records of the textures found; the
    // buffer entries (parameter index, buffer id); a closing -1. PrepareValues writes every value
    // parameter and the buffers, for the threaded recorder; patches, when given, collect the values
    // a recorded list refreshes, and `hasMissingTexture` tells a texture that was not found.
    void PrepareValues(const GpuProgramValueSource& source, dynamic_array<uint8_t>& stream,
                       dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset,
                       bool& hasMissingTexture) const;
    // Only the values found, and no buffer section: what the back ends apply.
    void PrepareValuesForDevice(const GpuProgramValueSource& source, dynamic_array<uint8_t>& stream) const;
    // Walks a prepared stream of `size` bytes without trusting it: false, with the reason in
    // `error`, when it ends early, names a parameter the program lacks, or has a bad count.
    bool ReadPreparedValues(const uint8_t* stream, size_t size, bool withBuffers, PreparedParameterLayout& layout,
                            std::string& error) const;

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
    void Prepare(const GpuProgramValueSource& source, dynamic_array<uint8_t>& stream, bool forDevice,
                 dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset, bool& hasMissingTexture) const;

    dynamic_array<ValueParameter> m_Values{kMemShader};
    dynamic_array<uint64_t> m_Keys{kMemShader};
    dynamic_array<TextureParameter> m_Textures{kMemShader};
    dynamic_array<BufferParameter> m_Buffers{kMemShader};
    ConstantBufferList m_ConstantBuffers;
    BuiltinMatrixBinding m_BuiltinMatrices[kBuiltinInstanceMatrixCount];
    int32_t m_Status = kStatusEmpty;
};

// Binds the texture section of a prepared stream (its count and records) on a stage through
// GfxDevice::SetTextures when the count is not 0; returns the pointer behind the section.
const uint8_t* BindPreparedTextures(const uint8_t* textures, GfxDevice& device, ShaderStage stage);
