// The typed store of shader property values keyed by property id (FastPropertyName): floats,
// vectors, matrices, textures and buffers, grouped by kind in that order. Parsed shaders keep their
// declared defaults in one, materials, renderers and the global shader state their values; passes
// read the material's sheet first and the global one second. A value is addressed by its offset in
// the value buffer, never by an address: any addition may move the buffer. Sheets are shared by
// reference count and written only through MakeWritable by the owner of the single reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"

class Texture;

enum ShaderPropertyKind : int32_t
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropKindCount = 5
};

// Texture dimensions, named in messages "NONE", "1D", "2D", "3D", "cubemap" and "any".
enum { kTexDimNone = 0, kTexDim2D = 2, kTexDimCube = 4, kTexDimAny = 5 };
const char* GetTextureDimensionName(int32_t dimension);

// The value of a texture property: seven words.
struct SheetTextureRecord
{
    int32_t textureId = 0;          // the device's texture id; 0: no texture
    int32_t dimension = 0;          // of the bound texture
    int32_t declaredDimension = kTexDimAny;
    int32_t defaultName = -1;       // property id of the declared default texture name
    int32_t scaleOffsetOffset = -1; // value offset of the "_ST" companion
    int32_t texelSizeOffset = -1;   // of "_TexelSize"
    int32_t hdrOffset = -1;         // of "_HDR"

    // Stores the texture id and dimension; a dimension the declaration does not allow is logged
    // and stays bound. propertyId names the property in the message.
    void SetTexture(int32_t texture, int32_t textureDimension, int32_t propertyId);
};
static_assert(sizeof(SheetTextureRecord) == 28, "seven words");

// What the shader parser declares of a texture property.
struct TexturePropertyDeclaration
{
    const char* defaultTextureName = nullptr;  // such as a built-in texture's name; none when null
    int32_t dimension = kTexDimAny;
};


class ShaderPropertySheet : public ThreadSharedObject
{
public:
    enum FlagBits : uint8_t { kFlagColor = 1, kFlagTextureCompanion = 2 };

    // The sheet object itself lives under "Shader"; its arrays under the label given.
    explicit ShaderPropertySheet(MemoryLabel label = kMemShader);
    ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source);
    ~ShaderPropertySheet() override = default;

    // The one way an owner takes its sheet for writing: a missing sheet becomes a new empty one, a
    // shared one (count above 1) a private copy under the label with the shared one released.
    static ShaderPropertySheet& MakeWritable(ShaderPropertySheet*& sheet, MemoryLabel label);

    // Takes the source's bounds, arrays and hash; the arrays keep this sheet's label.
    void CopyFrom(const ShaderPropertySheet& source);
    // Empties the sheet; without keepMemory the arrays' owned memory is freed too.
    void Clear(bool keepMemory = true);
    void ReserveProperties(size_t count);

    // Value offsets, or -1 when the id is not in that kind's group (the first match wins).
    int32_t FindFloat(int32_t id) const { return Find(kShaderPropFloat, id); }
    int32_t FindVector(int32_t id) const { return Find(kShaderPropVector, id); }
    int32_t FindMatrix(int32_t id) const { return Find(kShaderPropMatrix, id); }
    int32_t FindTextureProperty(int32_t id) const { return Find(kShaderPropTexture, id); }
    int32_t FindBuffer(int32_t id) const { return Find(kShaderPropBuffer, id); }
    // True when the id is anywhere in the sheet (a texture's companions included).
    bool HasProperty(int32_t id) const;

    // The value at a sequence index, read back from linear when it is a colour in linear space.
    float GetFloatAt(int32_t index) const;
    Vector4f GetVectorAt(int32_t index) const;

    // Stored values at an offset. A negative vector offset reads (1, 1, 0, 0), a missing "_ST".
    float GetFloatAtOffset(int32_t offset) const;
    Vector4f GetVectorAtOffset(int32_t offset) const;
    Matrix4x4f GetMatrixAtOffset(int32_t offset) const;
    SheetTextureRecord GetTextureAtOffset(int32_t offset) const;
    int32_t GetBufferAtOffset(int32_t offset) const;

    int32_t GetPropertyCount() const { return int32_t(m_Names.size()); }
    int32_t GetPropertyId(int32_t index) const { return m_Names[size_t(index)]; }
    int32_t GetPropertyOffset(int32_t index) const { return m_Offsets[size_t(index)]; }
    uint8_t GetPropertyFlags(int32_t index) const { return m_Flags[size_t(index)]; }
    // [GetGroupStart(k), GetGroupEnd(k)) holds the properties of kind k.
    int32_t GetGroupStart(int32_t kind) const { return m_Bounds[kind]; }
    int32_t GetGroupEnd(int32_t kind) const { return m_Bounds[kind + 1]; }

    // Each setter adds the property when its id is not yet in the kind's group. A colour flag
    // given once stays; colours are stored linear when the project renders in linear space.
    void SetFloat(int32_t id, float value, bool color = false);
    void SetVector(int32_t id, const Vector4f& value, bool color = false);
    // One component (0..3) of a vector, added with the default value when missing.
    void SetVectorComponent(int32_t id, int32_t component, const Vector4f& defaultValue, bool color, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& value);
    void SetBuffer(int32_t id, int32_t handle);

    // A texture property with its "_ST", "_TexelSize" and "_HDR" companions; answers its offset.
    int32_t AddTexture(int32_t id, const TexturePropertyDeclaration* declaration);
    // Binds a texture id of a dimension; a missing property gets a bare record without companions.
    void SetTextureByID(int32_t id, int32_t textureId, int32_t dimension);
    // Binds the texture (or none) with its uploaded size, texel size and decode values.
    void SetTexture(int32_t id, const Texture* texture);
    void SetTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale, const Vector2f& offset);
    // As SetTextureWithScaleOffset with the texture's unscaled handle and stored size.
    void SetUnscaledTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale, const Vector2f& offset);
    // A raw 2D texture id with its size; id 0 unbinds.
    void SetTextureFromID(int32_t id, int32_t textureId, float width, float height, float texelU, float texelV);
    // The "_ST" companion; scales within 0.000001 of 1 become 1, offsets within it of 0 become 0.
    void SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    // One of scale u (0), scale v (1), offset u (2), offset v (3).
    void SetTextureScaleOffsetComponent(int32_t id, int32_t component, float value);
    // A whole record read from this sheet before (saving and restoring a global binding).
    void SetTextureRecord(int32_t id, const SheetTextureRecord& record);

    // MurmurHash2A over the names, offsets, flags and values (0 when empty); not kept up to date
    // by the setters.
    void UpdateHash();
    uint32_t GetHash() const { return m_Hash; }

    // The flat form of the command stream: the six bounds, names, offsets, flags (zero-padded to
    // 4), values and the hash. WriteFlat writes GetFlatSize() bytes.
    size_t GetFlatSize() const;
    void WriteFlat(void* destination) const;
    // Makes this (empty) sheet view a flat form in place: nothing is copied, the blob must outlive
    // the sheet, and the sheet is not written. False, leaving the sheet empty, when the blob is
    // not a consistent flat form.
    bool ReadFlat(const void* blob, size_t length);

private:
    int32_t Find(int32_t kind, int32_t id) const;
    int32_t FindIndex(int32_t kind, int32_t id) const;
    int32_t AddProperty(int32_t id, int32_t kind, size_t size, uint8_t flags);
    // The index of the id in the kind's group, adding it with the flags when missing; an existing
    // one gains the flags.
    int32_t FindOrAddIndex(int32_t kind, int32_t id, size_t size, uint8_t flags);
    int32_t FindOrAddTexture(int32_t id);
    int32_t GetOrAddCompanion(int32_t id, const char* suffix);
    void UpdateTextureInfo(int32_t recordOffset, int32_t id, const Texture* texture, bool uploadedSize);
    void UpdateTextureScaleOffset(int32_t recordOffset, int32_t id, Vector2f scale, Vector2f offset);
    // The record's companion at `field` (one of its offset words), added when missing, then written.
    void WriteCompanion(int32_t recordOffset, int32_t id, int32_t SheetTextureRecord::*field, const char* suffix,
                        const Vector4f& value);
    void WriteRecord(int32_t offset, const SheetTextureRecord& record) { Write(offset, &record, sizeof(record)); }
    void Write(int32_t offset, const void* bytes, size_t size);
    void CheckWritable() const;

    int32_t m_Bounds[kShaderPropKindCount + 1] = {};
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Offsets;
    dynamic_array<uint8_t> m_Flags;
    dynamic_array<uint8_t> m_Values;
    uint32_t m_Hash = 0;
};
