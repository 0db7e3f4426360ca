#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include <cstring>
#include <string>
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
const size_t kKindSizes[kShaderPropKindCount] = {4, 16, 64, sizeof(SheetTextureRecord), 4};
}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label) : ThreadSharedObject(label) {}

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source)
    : ThreadSharedObject(label)
{
    CopyFrom(source);
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& source)
{
    if (this == &source)
        return;
    std::memcpy(m_Bounds, source.m_Bounds, sizeof(m_Bounds));
    m_Names = source.m_Names;
    m_Offsets = source.m_Offsets;
    m_Flags = source.m_Flags;
    m_Values = source.m_Values;
    m_Hash = source.m_Hash;
}

void ShaderPropertySheet::Clear()
{
    std::memset(m_Bounds, 0, sizeof(m_Bounds));
    m_Names.clear();
    m_Offsets.clear();
    m_Flags.clear();
    m_Values.clear();
    m_Hash = 0;
}

void ShaderPropertySheet::ReserveProperties(size_t count)
{
    m_Names.reserve(count);
    m_Offsets.reserve(count);
    m_Flags.reserve(count);
}

int32_t ShaderPropertySheet::Find(int32_t kind, int32_t id) const
{
    for (int32_t i = GetGroupStart(kind), end = GetGroupEnd(kind); i < end; ++i)
        if (m_Names[size_t(i)] == id)
            return m_Offsets[size_t(i)];
    return -1;
}

bool ShaderPropertySheet::HasProperty(int32_t id) const
{
    for (int32_t name : m_Names)
        if (name == id)
            return true;
    return false;
}

int32_t ShaderPropertySheet::AddProperty(int32_t id, int32_t kind, size_t size, uint8_t flags)
{
    const int32_t at = m_Bounds[kind + 1];
    for (int32_t k = kind + 1; k <= kShaderPropKindCount; ++k)
        ++m_Bounds[k];
    const int32_t offset = int32_t(m_Values.size());
    m_Names.insert(m_Names.begin() + at, id);
    m_Offsets.insert(m_Offsets.begin() + at, offset);
    m_Flags.insert(m_Flags.begin() + at, flags);
    m_Values.resize(m_Values.size() + size, 0);
    return offset;
}

int32_t ShaderPropertySheet::FindOrAdd(int32_t kind, int32_t id, size_t size, uint8_t flags)
{
    for (int32_t i = GetGroupStart(kind), end = GetGroupEnd(kind); i < end; ++i)
        if (m_Names[size_t(i)] == id)
        {
            m_Flags[size_t(i)] |= flags;
            return m_Offsets[size_t(i)];
        }
    return AddProperty(id, kind, size, flags);
}

void ShaderPropertySheet::Write(int32_t offset, const void* bytes, size_t size)
{
    std::memcpy(&m_Values[size_t(offset)], bytes, size);
}

void ShaderPropertySheet::SetFloat(int32_t id, float value, bool color)
{
    Write(FindOrAdd(kShaderPropFloat, id, 4, color ? kFlagColor : 0), &value, sizeof(value));
}

void ShaderPropertySheet::SetVector(int32_t id, const Vector4f& value, bool color)
{
    Write(FindOrAdd(kShaderPropVector, id, 16, color ? kFlagColor : 0), &value, sizeof(value));
}

void ShaderPropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    Write(FindOrAdd(kShaderPropMatrix, id, 64, 0), &value, 64);
}

void ShaderPropertySheet::SetBuffer(int32_t id, int32_t handle)
{
    Write(FindOrAdd(kShaderPropBuffer, id, 4, 0), &handle, sizeof(handle));
}

int32_t ShaderPropertySheet::FindOrAddTexture(int32_t id)
{
    int32_t offset = FindTextureProperty(id);
    if (offset < 0)
    {
        offset = AddProperty(id, kShaderPropTexture, kKindSizes[kShaderPropTexture], 0);
        const SheetTextureRecord bare;
        Write(offset, &bare, sizeof(bare));
    }
    return offset;
}

void ShaderPropertySheet::SetTextureByID(int32_t id, int32_t textureId, int32_t dimension)
{
    const int32_t offset = FindOrAddTexture(id);
    SheetTextureRecord record = GetTextureAtOffset(offset);
    record.textureId = textureId;
    record.dimension = dimension;
    Write(offset, &record, sizeof(record));
}

void ShaderPropertySheet::SetTextureWithScaleOffset(int32_t id, int32_t textureId, int32_t dimension, float scaleU,
                                                    float scaleV, float offsetU, float offsetV)
{
    SetTextureByID(id, textureId, dimension);
    const int32_t offset = FindTextureProperty(id);
    SheetTextureRecord record = GetTextureAtOffset(offset);
    const Vector4f scaleOffset(scaleU, scaleV, offsetU, offsetV);
    if (record.scaleOffsetOffset < 0)
    {
        // The companion is a vector property named after the texture ("_MainTex_ST").
        FastPropertyName texture;
        texture.index = id;
        const std::string companion = std::string(texture.GetName()) + "_ST";
        record.scaleOffsetOffset =
            FindOrAdd(kShaderPropVector, PropertyNameToID(companion.c_str()), 16, kFlagTextureCompanion);
        Write(offset, &record, sizeof(record));
    }
    Write(record.scaleOffsetOffset, &scaleOffset, sizeof(scaleOffset));
}

void ShaderPropertySheet::SetTextureDefault(int32_t id, int32_t defaultNameId, int32_t dimension)
{
    const int32_t offset = FindOrAddTexture(id);
    SheetTextureRecord record = GetTextureAtOffset(offset);
    record.declaredDimension = dimension;
    record.defaultName = defaultNameId;
    Write(offset, &record, sizeof(record));
}

Vector4f ShaderPropertySheet::GetVectorAtOffset(int32_t offset) const
{
    if (offset < 0)
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    Vector4f value;
    std::memcpy(&value, &m_Values[size_t(offset)], sizeof(value));
    return value;
}

Matrix4x4f ShaderPropertySheet::GetMatrixAtOffset(int32_t offset) const
{
    Matrix4x4f value;
    std::memcpy(&value, &m_Values[size_t(offset)], 64);
    return value;
}

SheetTextureRecord ShaderPropertySheet::GetTextureAtOffset(int32_t offset) const
{
    SheetTextureRecord record;
    std::memcpy(&record, &m_Values[size_t(offset)], sizeof(record));
    return record;
}

void ShaderPropertySheet::UpdateHash()
{
    m_Hash = m_Names.empty() ? 0u
                             : MurmurHash2A(m_Names.data(), uint32_t(m_Names.size() * sizeof(int32_t)), kMurmurSeedShader);
}
