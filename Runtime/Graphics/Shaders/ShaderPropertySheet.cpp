#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include <cmath>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
const size_t kKindSizes[kShaderPropKindCount] = {4, 16, 64, sizeof(SheetTextureRecord), 4};
const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kDefaultTexelSize(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4f kDefaultDecodeValues(1.0f, 0.01f, 0.0f, 0.0f);
const size_t kFlatHeaderSize = sizeof(int32_t) * (kShaderPropKindCount + 1);

bool IsLinearColorSpace() { return GetActiveColorSpace() == 1; }

size_t PaddedTo4(size_t n) { return (n + 3) & ~size_t(3); }

std::string PropertyName(int32_t id)
{
    FastPropertyName name;
    name.index = id;
    return name.GetName();
}

// Inserts value at index, doubling the capacity when the array is full.
template<class T>
void InsertAt(dynamic_array<T>& array, size_t index, T value)
{
    const size_t size = array.size();
    array.resize_uninitialized(size + 1, true);
    if (array.size() != size + 1)
        return;  // out of memory, reported by the memory manager
    T* data = array.data();
    std::memmove(data + index + 1, data + index, (size - index) * sizeof(T));
    data[index] = value;
}

// An empty array under the label, replacing whatever the array held or viewed.
template<class T>
void Reset(dynamic_array<T>& array)
{
    dynamic_array<T> empty(array.get_label());
    array.swap(empty);
}
}

const char* GetTextureDimensionName(int32_t dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "unknown";
}

void SheetTextureRecord::SetTexture(int32_t texture, int32_t textureDimension, int32_t propertyId)
{
    textureId = texture;
    dimension = textureDimension;
    if (texture == 0 && textureDimension == 0)
        return;
    if (declaredDimension != kTexDimAny && declaredDimension != textureDimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 GetTextureDimensionName(textureDimension), GetTextureDimensionName(declaredDimension),
                                 PropertyName(propertyId).c_str())
                        .c_str());
}

// Construction, copying, clearing -------------------------------------------------------------------

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : ThreadSharedObject(kMemShader), m_Names(label), m_Offsets(label), m_Flags(label), m_Values(label)
{
}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source) : ShaderPropertySheet(label)
{
    CopyFrom(source);
}

ShaderPropertySheet& ShaderPropertySheet::MakeWritable(ShaderPropertySheet*& sheet, MemoryLabel label)
{
    if (sheet == nullptr)
        sheet = VEXEL_NEW(ShaderPropertySheet, kMemShader, label);
    else if (sheet->GetRefCount() > 1)
    {
        ShaderPropertySheet* copy = VEXEL_NEW(ShaderPropertySheet, kMemShader, label, *sheet);
        sheet->Release();
        sheet = copy;
    }
    sheet->CheckWritable();
    return *sheet;
}

void ShaderPropertySheet::CheckWritable() const
{
    // A shared sheet may be read by render jobs meanwhile; a flat view points into a command stream.
    VEXEL_ASSERT(GetRefCount() == 1);
    VEXEL_ASSERT(m_Names.owns_data() && m_Offsets.owns_data() && m_Flags.owns_data() && m_Values.owns_data());
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& source)
{
    if (this == &source)
        return;
    CheckWritable();
    std::memcpy(m_Bounds, source.m_Bounds, sizeof(m_Bounds));
    m_Names.assign(source.m_Names.begin(), source.m_Names.end());
    m_Offsets.assign(source.m_Offsets.begin(), source.m_Offsets.end());
    m_Flags.assign(source.m_Flags.begin(), source.m_Flags.end());
    m_Values.assign(source.m_Values.begin(), source.m_Values.end());
    m_Hash = source.m_Hash;
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    std::memset(m_Bounds, 0, sizeof(m_Bounds));
    m_Hash = 0;
    // A view lets go of the blob it pointed into.
    if (!keepMemory || !m_Values.owns_data())
    {
        Reset(m_Names);
        Reset(m_Offsets);
        Reset(m_Flags);
        Reset(m_Values);
        return;
    }
    m_Names.clear();
    m_Offsets.clear();
    m_Flags.clear();
    m_Values.clear();
}

void ShaderPropertySheet::ReserveProperties(size_t count)
{
    CheckWritable();
    m_Names.reserve(count);
    m_Offsets.reserve(count);
    m_Flags.reserve(count);
}

// Lookup ------------------------------------------------------------------------------------------

int32_t ShaderPropertySheet::FindIndex(int32_t kind, int32_t id) const
{
    for (int32_t i = GetGroupStart(kind), end = GetGroupEnd(kind); i < end; ++i)
        if (m_Names[size_t(i)] == id)
            return i;
    return -1;
}

int32_t ShaderPropertySheet::Find(int32_t kind, int32_t id) const
{
    const int32_t index = FindIndex(kind, id);
    return index >= 0 ? m_Offsets[size_t(index)] : -1;
}

bool ShaderPropertySheet::HasProperty(int32_t id) const
{
    for (int32_t name : m_Names)
        if (name == id)
            return true;
    return false;
}

float ShaderPropertySheet::GetFloatAtOffset(int32_t offset) const
{
    float value;
    std::memcpy(&value, &m_Values[size_t(offset)], sizeof(value));
    return value;
}

Vector4f ShaderPropertySheet::GetVectorAtOffset(int32_t offset) const
{
    if (offset < 0)
        return kDefaultScaleOffset;
    Vector4f value;
    std::memcpy(&value, &m_Values[size_t(offset)], sizeof(value));
    return value;
}

Matrix4x4f ShaderPropertySheet::GetMatrixAtOffset(int32_t offset) const
{
    Matrix4x4f value;
    std::memcpy(static_cast<void*>(&value), &m_Values[size_t(offset)], 64);
    return value;
}

SheetTextureRecord ShaderPropertySheet::GetTextureAtOffset(int32_t offset) const
{
    SheetTextureRecord record;
    std::memcpy(&record, &m_Values[size_t(offset)], sizeof(record));
    return record;
}

int32_t ShaderPropertySheet::GetBufferAtOffset(int32_t offset) const
{
    int32_t value;
    std::memcpy(&value, &m_Values[size_t(offset)], sizeof(value));
    return value;
}

float ShaderPropertySheet::GetFloatAt(int32_t index) const
{
    const float value = GetFloatAtOffset(m_Offsets[size_t(index)]);
    return (m_Flags[size_t(index)] & kFlagColor) != 0 && IsLinearColorSpace() ? LinearToGammaSpace(value) : value;
}

Vector4f ShaderPropertySheet::GetVectorAt(int32_t index) const
{
    Vector4f value = GetVectorAtOffset(m_Offsets[size_t(index)]);
    if ((m_Flags[size_t(index)] & kFlagColor) != 0 && IsLinearColorSpace())
        for (int i = 0; i < 3; ++i)
            value[i] = LinearToGammaSpace(value[i]);
    return value;
}

// Adding and setting ------------------------------------------------------------------------------

int32_t ShaderPropertySheet::AddProperty(int32_t id, int32_t kind, size_t size, uint8_t flags)
{
    CheckWritable();
    const int32_t at = m_Bounds[kind + 1];
    for (int32_t k = kind + 1; k <= kShaderPropKindCount; ++k)
        ++m_Bounds[k];
    const int32_t offset = int32_t(m_Values.size());
    InsertAt(m_Names, size_t(at), id);
    InsertAt(m_Offsets, size_t(at), offset);
    InsertAt(m_Flags, size_t(at), flags);
    // Exactly the new size: callers that know their count reserve the index arrays instead.
    m_Values.resize_initialized(m_Values.size() + size, 0);
    VEXEL_ASSERT(m_Names.size() == size_t(m_Bounds[kShaderPropKindCount]) && m_Offsets.size() == m_Names.size() &&
                 m_Flags.size() == m_Names.size());
    return offset;
}

int32_t ShaderPropertySheet::FindOrAddIndex(int32_t kind, int32_t id, size_t size, uint8_t flags)
{
    int32_t index = FindIndex(kind, id);
    if (index >= 0)
    {
        CheckWritable();
        m_Flags[size_t(index)] |= flags;
        return index;
    }
    AddProperty(id, kind, size, flags);
    return GetGroupEnd(kind) - 1;
}

void ShaderPropertySheet::Write(int32_t offset, const void* bytes, size_t size)
{
    CheckWritable();
    VEXEL_ASSERT(offset >= 0 && size_t(offset) + size <= m_Values.size());
    std::memcpy(&m_Values[size_t(offset)], bytes, size);
}

void ShaderPropertySheet::SetFloat(int32_t id, float value, bool color)
{
    const int32_t index = FindOrAddIndex(kShaderPropFloat, id, 4, color ? kFlagColor : 0);
    if ((m_Flags[size_t(index)] & kFlagColor) != 0 && IsLinearColorSpace())
        value = GammaToLinearSpace(value);
    Write(m_Offsets[size_t(index)], &value, sizeof(value));
}

void ShaderPropertySheet::SetVector(int32_t id, const Vector4f& value, bool color)
{
    const int32_t index = FindOrAddIndex(kShaderPropVector, id, 16, color ? kFlagColor : 0);
    Vector4f stored = value;
    if ((m_Flags[size_t(index)] & kFlagColor) != 0 && IsLinearColorSpace())
        for (int i = 0; i < 3; ++i)
            stored[i] = GammaToLinearSpace(stored[i]);
    Write(m_Offsets[size_t(index)], &stored, sizeof(stored));
}

void ShaderPropertySheet::SetVectorComponent(int32_t id, int32_t component, const Vector4f& defaultValue, bool color,
                                             float value)
{
    if (component < 0 || component > 3)
        return;
    int32_t index = FindIndex(kShaderPropVector, id);
    if (index < 0)
    {
        SetVector(id, defaultValue, color);
        index = FindIndex(kShaderPropVector, id);
    }
    else if (color)
    {
        CheckWritable();
        m_Flags[size_t(index)] |= kFlagColor;
    }
    if ((m_Flags[size_t(index)] & kFlagColor) != 0 && IsLinearColorSpace())
        value = GammaToLinearSpace(value);
    Write(m_Offsets[size_t(index)] + int32_t(sizeof(float)) * component, &value, sizeof(value));
}

void ShaderPropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    const int32_t index = FindOrAddIndex(kShaderPropMatrix, id, 64, 0);
    Write(m_Offsets[size_t(index)], &value, 64);
}

void ShaderPropertySheet::SetBuffer(int32_t id, int32_t handle)
{
    const int32_t index = FindOrAddIndex(kShaderPropBuffer, id, 4, 0);
    Write(m_Offsets[size_t(index)], &handle, sizeof(handle));
}

// Textures ----------------------------------------------------------------------------------------

int32_t ShaderPropertySheet::GetOrAddCompanion(int32_t id, const char* suffix)
{
    const std::string name = PropertyName(id) + suffix;
    const int32_t index = FindOrAddIndex(kShaderPropVector, PropertyNameToID(name.c_str()), 16, kFlagTextureCompanion);
    return m_Offsets[size_t(index)];
}

int32_t ShaderPropertySheet::AddTexture(int32_t id, const TexturePropertyDeclaration* declaration)
{
    SheetTextureRecord record;
    if (declaration != nullptr)
    {
        record.declaredDimension = declaration->dimension;
        record.defaultName = declaration->defaultTextureName != nullptr ? PropertyNameToID(declaration->defaultTextureName) : -1;
    }
    const int32_t existing = FindTextureProperty(id);
    if (existing >= 0)
    {
        // Declared again: the declaration is taken, the binding and companions stay.
        SheetTextureRecord current = GetTextureAtOffset(existing);
        current.declaredDimension = record.declaredDimension;
        current.defaultName = record.defaultName;
        WriteRecord(existing, current);
        return existing;
    }
    record.scaleOffsetOffset = GetOrAddCompanion(id, "_ST");
    Write(record.scaleOffsetOffset, &kDefaultScaleOffset, sizeof(Vector4f));
    record.texelSizeOffset = GetOrAddCompanion(id, "_TexelSize");
    Write(record.texelSizeOffset, &kDefaultTexelSize, sizeof(Vector4f));
    record.hdrOffset = GetOrAddCompanion(id, "_HDR");
    Write(record.hdrOffset, &kDefaultDecodeValues, sizeof(Vector4f));
    const int32_t offset = AddProperty(id, kShaderPropTexture, sizeof(SheetTextureRecord), 0);
    WriteRecord(offset, record);
    return offset;
}

int32_t ShaderPropertySheet::FindOrAddTexture(int32_t id)
{
    const int32_t offset = FindTextureProperty(id);
    return offset >= 0 ? offset : AddTexture(id, nullptr);
}

void ShaderPropertySheet::SetTextureByID(int32_t id, int32_t textureId, int32_t dimension)
{
    int32_t offset = FindTextureProperty(id);
    if (offset < 0)
    {
        offset = AddProperty(id, kShaderPropTexture, sizeof(SheetTextureRecord), 0);
        WriteRecord(offset, SheetTextureRecord());
    }
    SheetTextureRecord record = GetTextureAtOffset(offset);
    record.SetTexture(textureId, dimension, id);
    WriteRecord(offset, record);
}

void ShaderPropertySheet::WriteCompanion(int32_t recordOffset, int32_t id, int32_t SheetTextureRecord::*field,
                                         const char* suffix, const Vector4f& value)
{
    int32_t offset = GetTextureAtOffset(recordOffset).*field;
    if (offset < 0)
    {
        offset = GetOrAddCompanion(id, suffix);
        // The addition may have moved the value buffer: the record is read again by its offset.
        SheetTextureRecord record = GetTextureAtOffset(recordOffset);
        record.*field = offset;
        WriteRecord(recordOffset, record);
    }
    Write(offset, &value, sizeof(value));
}

void ShaderPropertySheet::UpdateTextureInfo(int32_t recordOffset, int32_t id, const Texture* texture, bool uploadedSize)
{
    SheetTextureRecord record = GetTextureAtOffset(recordOffset);
    Vector4f texelSize = kDefaultTexelSize;
    Vector4f decode = kDefaultDecodeValues;
    if (texture != nullptr)
    {
        record.SetTexture(uploadedSize ? texture->GetTextureHandle() : texture->GetUnscaledHandle(), texture->GetDimension(), id);
        const int32_t width = uploadedSize ? texture->GetGLWidth() : texture->GetStoredWidth();
        const int32_t height = uploadedSize ? texture->GetGLHeight() : texture->GetStoredHeight();
        texelSize = Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(width), float(height));
        decode = GetDefaultTextureDecodeValues(texture->GetLightmapFormat(), IsLinearColorSpace() && texture->GetStoredColorSpace() != 0);
    }
    else
        record.SetTexture(0, 0, id);
    WriteRecord(recordOffset, record);
    WriteCompanion(recordOffset, id, &SheetTextureRecord::texelSizeOffset, "_TexelSize", texelSize);
    WriteCompanion(recordOffset, id, &SheetTextureRecord::hdrOffset, "_HDR", decode);
}

void ShaderPropertySheet::UpdateTextureScaleOffset(int32_t recordOffset, int32_t id, Vector2f scale, Vector2f offset)
{
    const float kSnap = 0.000001f;
    if (std::fabs(scale.x - 1.0f) <= kSnap && std::fabs(scale.y - 1.0f) <= kSnap)
        scale = Vector2f(1.0f, 1.0f);
    if (std::fabs(offset.x) <= kSnap && std::fabs(offset.y) <= kSnap)
        offset = Vector2f(0.0f, 0.0f);
    WriteCompanion(recordOffset, id, &SheetTextureRecord::scaleOffsetOffset, "_ST", Vector4f(scale.x, scale.y, offset.x, offset.y));
}

void ShaderPropertySheet::SetTexture(int32_t id, const Texture* texture)
{
    UpdateTextureInfo(FindOrAddTexture(id), id, texture, true);
}

void ShaderPropertySheet::SetTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale,
                                                    const Vector2f& offset)
{
    const int32_t record = FindOrAddTexture(id);
    UpdateTextureInfo(record, id, texture, true);
    UpdateTextureScaleOffset(record, id, scale, offset);
}

void ShaderPropertySheet::SetUnscaledTextureWithScaleOffset(int32_t id, const Texture* texture, const Vector2f& scale,
                                                            const Vector2f& offset)
{
    const int32_t record = FindOrAddTexture(id);
    UpdateTextureInfo(record, id, texture, false);
    UpdateTextureScaleOffset(record, id, scale, offset);
}

void ShaderPropertySheet::SetTextureFromID(int32_t id, int32_t textureId, float width, float height, float texelU, float texelV)
{
    const int32_t recordOffset = FindOrAddTexture(id);
    SheetTextureRecord record = GetTextureAtOffset(recordOffset);
    Vector4f texelSize = kDefaultTexelSize;
    if (textureId != 0)
    {
        record.SetTexture(textureId, kTexDim2D, id);
        texelSize = Vector4f(texelU, texelV, width, height);
    }
    else
        record.SetTexture(0, 0, id);
    WriteRecord(recordOffset, record);
    WriteCompanion(recordOffset, id, &SheetTextureRecord::texelSizeOffset, "_TexelSize", texelSize);
    WriteCompanion(recordOffset, id, &SheetTextureRecord::hdrOffset, "_HDR", kDefaultDecodeValues);
}

void ShaderPropertySheet::SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    UpdateTextureScaleOffset(FindOrAddTexture(id), id, scale, offset);
}

void ShaderPropertySheet::SetTextureScaleOffsetComponent(int32_t id, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    const int32_t record = FindOrAddTexture(id);
    Vector4f scaleOffset = GetVectorAtOffset(GetTextureAtOffset(record).scaleOffsetOffset);
    scaleOffset[component] = value;
    UpdateTextureScaleOffset(record, id, Vector2f(scaleOffset.x, scaleOffset.y), Vector2f(scaleOffset.z, scaleOffset.w));
}

void ShaderPropertySheet::SetTextureRecord(int32_t id, const SheetTextureRecord& record)
{
    // The companion offsets must be this sheet's: the record was read from it.
    for (int32_t companion : {record.scaleOffsetOffset, record.texelSizeOffset, record.hdrOffset})
        VEXEL_ASSERT(companion < 0 || size_t(companion) + sizeof(Vector4f) <= m_Values.size());
    int32_t offset = FindTextureProperty(id);
    if (offset < 0)
        offset = AddProperty(id, kShaderPropTexture, sizeof(SheetTextureRecord), 0);
    WriteRecord(offset, record);
}

// Hash and flat form ----------------------------------------------------------------------------

void ShaderPropertySheet::UpdateHash()
{
    if (m_Names.empty())
    {
        m_Hash = 0;
        return;
    }
    uint32_t h = MurmurHash2A(m_Names.data(), uint32_t(m_Names.size() * sizeof(int32_t)), kMurmurSeedShader);
    h = MurmurHash2A(m_Offsets.data(), uint32_t(m_Offsets.size() * sizeof(int32_t)), h);
    h = MurmurHash2A(m_Flags.data(), uint32_t(m_Flags.size()), h);
    m_Hash = MurmurHash2A(m_Values.data(), uint32_t(m_Values.size()), h);
}

size_t ShaderPropertySheet::GetFlatSize() const
{
    const size_t n = m_Names.size();
    return kFlatHeaderSize + 8 * n + PaddedTo4(n) + m_Values.size() + sizeof(uint32_t);
}

void ShaderPropertySheet::WriteFlat(void* destination) const
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t n = m_Names.size();
    std::memcpy(out, m_Bounds, kFlatHeaderSize);
    out += kFlatHeaderSize;
    if (n != 0)
    {
        std::memcpy(out, m_Names.data(), 4 * n);
        std::memcpy(out + 4 * n, m_Offsets.data(), 4 * n);
        std::memcpy(out + 8 * n, m_Flags.data(), n);
    }
    out += 8 * n;
    // The padding is zeroed so that equal sheets give equal bytes.
    std::memset(out + n, 0, PaddedTo4(n) - n);
    out += PaddedTo4(n);
    if (!m_Values.empty())
        std::memcpy(out, m_Values.data(), m_Values.size());
    out += m_Values.size();
    std::memcpy(out, &m_Hash, sizeof(m_Hash));
}

bool ShaderPropertySheet::ReadFlat(const void* blob, size_t length)
{
    Clear(false);
    const uint8_t* in = static_cast<const uint8_t*>(blob);
    if (in == nullptr || length < kFlatHeaderSize + sizeof(uint32_t) || reinterpret_cast<uintptr_t>(in) % 4 != 0)
        return false;
    int32_t bounds[kShaderPropKindCount + 1];
    std::memcpy(bounds, in, sizeof(bounds));
    if (bounds[0] != 0)
        return false;
    for (int32_t k = 0; k < kShaderPropKindCount; ++k)
        if (bounds[k + 1] < bounds[k])
            return false;
    const uint64_t n = uint64_t(bounds[kShaderPropKindCount]);
    const uint64_t header = kFlatHeaderSize + 8 * n + PaddedTo4(size_t(n));
    if (header + sizeof(uint32_t) > length)
        return false;
    const uint8_t* names = in + kFlatHeaderSize;
    const uint8_t* flags = names + 8 * n;
    const uint8_t* values = in + header;
    const size_t valueSize = size_t(length - header - sizeof(uint32_t));
    // Every value must lie inside the value bytes, at a word boundary.
    for (int32_t kind = 0; kind < kShaderPropKindCount; ++kind)
        for (int32_t i = bounds[kind]; i < bounds[kind + 1]; ++i)
        {
            int32_t offset;
            std::memcpy(&offset, names + 4 * n + 4 * uint64_t(i), sizeof(offset));
            if (offset < 0 || offset % 4 != 0 || uint64_t(offset) + kKindSizes[kind] > valueSize)
                return false;
        }
    std::memcpy(m_Bounds, bounds, sizeof(bounds));
    int32_t* nameWords = reinterpret_cast<int32_t*>(const_cast<uint8_t*>(names));
    m_Names.assign_external(nameWords, nameWords + n);
    m_Offsets.assign_external(nameWords + n, nameWords + 2 * n);
    m_Flags.assign_external(const_cast<uint8_t*>(flags), const_cast<uint8_t*>(flags) + n);
    m_Values.assign_external(const_cast<uint8_t*>(values), const_cast<uint8_t*>(values) + valueSize);
    std::memcpy(&m_Hash, in + length - sizeof(uint32_t), sizeof(m_Hash));
    return true;
}
