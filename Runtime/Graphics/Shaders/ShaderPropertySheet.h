// The typed store of shader property values keyed by property id (FastPropertyName): floats,
// vectors, matrices, textures and buffers, grouped by kind in that order. Parsed shaders keep their
// declared defaults in one, materials and the global shader state their values; passes read the
// material's sheet first and the global one second.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"

enum ShaderPropertyKind : int32_t
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropKindCount = 5
};

enum { kTexDimAny = 5 };

// The value of a texture property.
struct SheetTextureRecord
{
    int32_t textureId = 0;          // 0: no texture
    int32_t dimension = 0;          // of the bound texture
    int32_t declaredDimension = kTexDimAny;
    int32_t defaultName = -1;       // property id of the declared default texture name
    int32_t scaleOffsetOffset = -1; // value offset of the "_ST" companion
    int32_t texelSizeOffset = -1;
    int32_t hdrOffset = -1;
};
static_assert(sizeof(SheetTextureRecord) == 28, "seven words");

class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum FlagBits : uint8_t { kFlagColor = 1, kFlagTextureCompanion = 2 };

    explicit ShaderPropertySheet(MemoryLabel label = kMemShader);
    ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source);

    void CopyFrom(const ShaderPropertySheet& source);
    void Clear();
    void ReserveProperties(size_t count);

    void SetFloat(int32_t id, float value, bool color = false);
    void SetVector(int32_t id, const Vector4f& value, bool color = false);
    void SetMatrix(int32_t id, const Matrix4x4f& value);
    void SetBuffer(int32_t id, int32_t handle);
    // Binds a texture id of a dimension, adding a bare record when the property is missing.
    void SetTextureByID(int32_t id, int32_t textureId, int32_t dimension);
    // As SetTextureByID, and writes the "_ST" companion (scale u, v, offset u, v).
    void SetTextureWithScaleOffset(int32_t id, int32_t textureId, int32_t dimension, float scaleU, float scaleV,
                                   float offsetU, float offsetV);
    // A declared texture property with no texture: its dimension and default texture name id.
    void SetTextureDefault(int32_t id, int32_t defaultNameId, int32_t dimension);

    // Value offsets, or -1 when the id is not in that kind's group.
    int32_t FindFloat(int32_t id) const { return Find(kShaderPropFloat, id); }
    int32_t FindVector(int32_t id) const { return Find(kShaderPropVector, id); }
    int32_t FindMatrix(int32_t id) const { return Find(kShaderPropMatrix, id); }
    int32_t FindTextureProperty(int32_t id) const { return Find(kShaderPropTexture, id); }
    int32_t FindBuffer(int32_t id) const { return Find(kShaderPropBuffer, id); }
    bool HasProperty(int32_t id) const;

    float GetFloatAtOffset(int32_t offset) const { return *reinterpret_cast<const float*>(&m_Values[size_t(offset)]); }
    Vector4f GetVectorAtOffset(int32_t offset) const;
    Matrix4x4f GetMatrixAtOffset(int32_t offset) const;
    SheetTextureRecord GetTextureAtOffset(int32_t offset) const;
    int32_t GetBufferAtOffset(int32_t offset) const { return *reinterpret_cast<const int32_t*>(&m_Values[size_t(offset)]); }

    int32_t GetPropertyCount() const { return int32_t(m_Names.size()); }
    int32_t GetPropertyId(int32_t index) const { return m_Names[size_t(index)]; }
    // The group bounds: [GetGroupStart(k), GetGroupEnd(k)) holds the properties of kind k.
    int32_t GetGroupStart(int32_t kind) const { return kind == 0 ? 0 : m_Bounds[kind]; }
    int32_t GetGroupEnd(int32_t kind) const { return m_Bounds[kind + 1]; }

    // Hash over the property ids (0 when empty).
    void UpdateHash();
    uint32_t GetHash() const { return m_Hash; }

private:
    int32_t Find(int32_t kind, int32_t id) const;
    int32_t AddProperty(int32_t id, int32_t kind, size_t size, uint8_t flags);
    int32_t FindOrAdd(int32_t kind, int32_t id, size_t size, uint8_t flags);
    int32_t FindOrAddTexture(int32_t id);
    void Write(int32_t offset, const void* bytes, size_t size);

    template<class T> using Array = std::vector<T, StlLabelAllocator<T, kMemShader>>;
    int32_t m_Bounds[kShaderPropKindCount + 1] = {};
    Array<int32_t> m_Names;
    Array<int32_t> m_Offsets;
    Array<uint8_t> m_Flags;
    Array<uint8_t> m_Values;
    uint32_t m_Hash = 0;
};
