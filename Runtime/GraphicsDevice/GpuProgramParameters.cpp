#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
uint64_t MakeKey(int32_t nameId, uint32_t buffer, uint32_t index)
{
    return uint64_t(uint32_t(nameId)) | uint64_t(buffer & 0xFFFFu) << 32 | uint64_t(index & 0xFFFFu) << 48;
}

static_assert(sizeof(TextureBinding) == 12, "a prepared texture entry is three words");

// Built-in ids (vector, matrix and texture classes) stay out of the name sets; -1 goes in.
void AddToNameSet(ShaderNameIdSet* names, int32_t id)
{
    if (names == nullptr)
        return;
    const uint32_t u = uint32_t(id);
    if (u >= 0x40000000u && u <= 0xFFFFFFFEu)
        return;
    names->insert(id);
}

void AppendWord(dynamic_array<uint8_t>& stream, int32_t word)
{
    const size_t at = stream.size();
    stream.resize_uninitialized(at + 4, true);
    std::memcpy(stream.data() + at, &word, 4);
}

void AppendBytes(dynamic_array<uint8_t>& stream, const void* bytes, size_t size)
{
    const size_t at = stream.size();
    stream.resize_uninitialized(at + size, true);
    std::memcpy(stream.data() + at, bytes, size);
}

// The bytes a value parameter takes in a prepared stream.
size_t ValueBytes(const GpuProgramParameters::ValueParameter& value)
{
    return value.isMatrix || value.arraySize > 1 ? 64 : 16;
}

bool ReadWord(const uint8_t* stream, size_t size, size_t& at, int32_t& word)
{
    if (size < 4 || at > size - 4)
        return false;
    std::memcpy(&word, stream + at, 4);
    at += 4;
    return true;
}
}

bool ShaderNameIdSet::insert(int32_t id)
{
    int32_t* position = std::lower_bound(m_Ids.data(), m_Ids.data() + m_Ids.size(), id);
    const size_t at = size_t(position - m_Ids.data());
    if (at < m_Ids.size() && m_Ids[at] == id)
        return false;
    m_Ids.push_back(id);
    std::rotate(m_Ids.data() + at, m_Ids.data() + m_Ids.size() - 1, m_Ids.data() + m_Ids.size());
    return true;
}

bool ShaderNameIdSet::contains(int32_t id) const
{
    return std::binary_search(m_Ids.data(), m_Ids.data() + m_Ids.size(), id);
}

int32_t GetShaderPropertyID(const char* name) { return PropertyNameToID(name); }

const char* GetShaderPropertyIDName(int32_t id) { return FindPropertyName(id); }

GpuProgramParameters::GpuProgramParameters() {}

dynamic_array<GpuProgramParameters::ValueParameter>* GpuProgramParameters::GroupOf(int32_t constantBuffer)
{
    if (constantBuffer < 0)
        return &m_Values;
    if (size_t(constantBuffer) >= m_ConstantBuffers.size())
        return nullptr;
    return &m_ConstantBuffers[size_t(constantBuffer)].values;
}

void GpuProgramParameters::AddVectorParam(const char* name, int32_t index, int32_t dataType, int32_t columnCount,
                                          int32_t constantBuffer, int32_t arraySize, ShaderNameIdSet* names)
{
    dynamic_array<ValueParameter>* group = GroupOf(constantBuffer);
    if (group == nullptr || name == nullptr)
        return;
    const int32_t id = GetShaderPropertyID(name);
    group->push_back(ValueParameter{id, index, arraySize, dataType, 1, uint8_t(columnCount), false});
    m_Status = kStatusDirty;
    AddToNameSet(names, id);
}

void GpuProgramParameters::AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rowCount,
                                          int32_t columnCount, int32_t constantBuffer, int32_t arraySize,
                                          ShaderNameIdSet* names)
{
    if (name == nullptr)
        return;
    int32_t bufferBinding = 0;
    if (constantBuffer >= 0 && size_t(constantBuffer) < m_ConstantBuffers.size())
    {
        const ConstantBufferParameter& buffer = m_ConstantBuffers[size_t(constantBuffer)];
        bufferBinding = (buffer.bindPoint & 0xFFFF) | (buffer.size << 16);
    }
    if (SetBuiltinMatrixBinding(m_BuiltinMatrices, name, index, rowCount, columnCount, bufferBinding))
        return;
    dynamic_array<ValueParameter>* group = GroupOf(constantBuffer);
    if (group == nullptr)
        return;
    const int32_t id = GetShaderPropertyID(name);
    group->push_back(ValueParameter{id, index, arraySize, dataType, uint8_t(rowCount), uint8_t(columnCount), true});
    m_Status = kStatusDirty;
    AddToNameSet(names, id);
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t index, int32_t samplerValue, int32_t dimension,
                                           ShaderNameIdSet* names)
{
    if (name == nullptr)
        return;
    const int32_t id = GetShaderPropertyID(name);
    m_Textures.push_back(TextureParameter{id, index, samplerValue, dimension});
    m_Status = kStatusDirty;
    AddToNameSet(names, id);
}

void GpuProgramParameters::AddBufferParam(const char* name, int32_t bindIndex, int32_t value0, int32_t value1,
                                          ShaderNameIdSet* names)
{
    if (name == nullptr)
        return;
    const BufferParameter record{GetShaderPropertyID(name), bindIndex, value0, value1};
    if (bindIndex < 0)
        m_Buffers.push_back(record);
    else
    {
        if (size_t(bindIndex) >= m_Buffers.size())
            m_Buffers.resize_initialized(size_t(bindIndex) + 1, BufferParameter{-1, -1, -1, -1});
        m_Buffers[size_t(bindIndex)] = record;
    }
    m_Status = kStatusDirty;
    AddToNameSet(names, record.nameId);
}

int32_t GpuProgramParameters::AddConstantBuffer(const char* name, int32_t bindPoint, int32_t size)
{
    ConstantBufferParameter buffer;
    buffer.nameId = GetShaderPropertyID(name);
    buffer.bindPoint = bindPoint;
    buffer.size = size;
    m_ConstantBuffers.push_back(std::move(buffer));
    m_Status = kStatusDirty;
    return int32_t(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::ClearConstantBuffers()
{
    m_ConstantBuffers.clear();
    m_Status = kStatusDirty;
}

void GpuProgramParameters::MakeReady()
{
    if (m_Status != kStatusDirty)
        return;
    m_Keys.clear();
    auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.nameId < b.nameId; };
    std::stable_sort(m_Values.begin(), m_Values.end(), byName);
    for (size_t i = 0; i < m_Values.size(); ++i)
        m_Keys.push_back(MakeKey(m_Values[i].nameId, 0xFFFFu, uint32_t(i)));
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
    {
        dynamic_array<ValueParameter>& values = m_ConstantBuffers[b].values;
        std::stable_sort(values.begin(), values.end(), byName);
        for (size_t i = 0; i < values.size(); ++i)
            m_Keys.push_back(MakeKey(values[i].nameId, uint32_t(b), uint32_t(i)));
    }
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](uint64_t a, uint64_t b) { return int32_t(uint32_t(a)) < int32_t(uint32_t(b)); });
    m_Status = kStatusReady;
}

const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindValueParam(const char* name) const
{
    const int32_t id = GetShaderPropertyID(name);
    for (const ValueParameter& value : m_Values)
        if (value.nameId == id)
            return &value;
    return nullptr;
}

const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(const char* name) const
{
    const int32_t id = GetShaderPropertyID(name);
    for (const TextureParameter& texture : m_Textures)
        if (texture.nameId == id)
            return &texture;
    return nullptr;
}

void GpuProgramParameters::Prepare(const GpuProgramValueSource& source, dynamic_array<uint8_t>& stream, bool forDevice,
                                   dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset,
                                   bool& hasMissingTexture) const
{
    auto patch = [&](int32_t kind, int32_t sourceIndex, int32_t nameId, int32_t patchKind) {
        if (patches == nullptr)
            return;
        if (kind == GpuProgramValueSource::kSourceGlobal || kind == GpuProgramValueSource::kSourceBuiltin)
            patches->push_back(GpuProgramParameterPatch{sourceIndex, nameId, int32_t(stream.size()) + baseOffset, patchKind});
        else if (kind == GpuProgramValueSource::kSourceNotFound)
            patches->push_back(GpuProgramParameterPatch{-1, nameId, int32_t(stream.size()) + baseOffset, patchKind});
    };
    auto writeGroup = [&](const dynamic_array<ValueParameter>& group) {
        for (size_t i = 0; i < group.size(); ++i)
        {
            const ValueParameter& value = group[i];
            int32_t sourceIndex = -1;
            int32_t kind;
            int32_t patchKind;
            float words[16] = {};
            if (value.isMatrix || value.arraySize > 1)
            {
                Matrix4x4f m;
                kind = source.LookupMatrix(value.nameId, m, sourceIndex);
                std::memcpy(words, m.m_Data, sizeof(words));
                patchKind = kPatchMatrix;
            }
            else if (value.columnCount == 1)
            {
                kind = source.LookupFloat(value.nameId, words[0], sourceIndex);
                patchKind = kPatchFloat;
            }
            else
            {
                Vector4f v;
                kind = source.LookupVector(value.nameId, v, sourceIndex);
                words[0] = v.x;
                words[1] = v.y;
                words[2] = v.z;
                words[3] = v.w;
                patchKind = kPatchVector;
            }
            if (forDevice && !GpuProgramValueSource::IsFound(kind))
                continue;
            AppendWord(stream, int32_t(i));
            patch(kind, sourceIndex, value.nameId, patchKind);
            AppendBytes(stream, words, ValueBytes(value));
        }
        AppendWord(stream, -1);
    };
    writeGroup(m_Values);
    for (const ConstantBufferParameter& buffer : m_ConstantBuffers)
        writeGroup(buffer.values);

    const size_t countAt = stream.size();
    AppendWord(stream, 0);
    int32_t count = 0;
    for (const TextureParameter& texture : m_Textures)
    {
        int32_t sourceIndex = -1;
        TextureHandle handle = 0;
        const int32_t kind = source.LookupTexture(texture.nameId, texture.dimension, handle, sourceIndex);
        if (!GpuProgramValueSource::IsFound(kind))
        {
            if (kind == GpuProgramValueSource::kSourceNotFound)
                hasMissingTexture = true;
            continue;
        }
        if (patches != nullptr && kind == GpuProgramValueSource::kSourceBuiltin)
            patches->push_back(GpuProgramParameterPatch{sourceIndex, int32_t(uint32_t(sourceIndex) | kBuiltinTexEnvIdBit),
                                                        int32_t(stream.size()) + baseOffset, kPatchTexture});
        else if (patches != nullptr && kind == GpuProgramValueSource::kSourceGlobal)
            patches->push_back(GpuProgramParameterPatch{sourceIndex, texture.nameId, int32_t(stream.size()) + baseOffset,
                                                        kPatchTexture});
        const TextureBinding binding{texture.index, texture.samplerValue, handle};
        AppendBytes(stream, &binding, sizeof(binding));
        ++count;
    }
    std::memcpy(stream.data() + countAt, &count, 4);

    if (!forDevice)
        for (size_t i = 0; i < m_Buffers.size(); ++i)
        {
            const BufferParameter& buffer = m_Buffers[i];
            if (buffer.nameId == -1)
                continue; // a gap of the bind-index layout
            int32_t sourceIndex = -1;
            int32_t id = 0;
            const int32_t kind = source.LookupBuffer(buffer.nameId, id, sourceIndex);
            AppendWord(stream, int32_t(i));
            patch(kind, sourceIndex, buffer.nameId, kPatchBuffer);
            AppendWord(stream, id);
        }
    AppendWord(stream, -1);
}

void GpuProgramParameters::PrepareValues(const GpuProgramValueSource& source, dynamic_array<uint8_t>& stream,
                                         dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset,
                                         bool& hasMissingTexture) const
{
    hasMissingTexture = false;
    Prepare(source, stream, false, patches, baseOffset, hasMissingTexture);
}

void GpuProgramParameters::PrepareValuesForDevice(const GpuProgramValueSource& source,
                                                  dynamic_array<uint8_t>& stream) const
{
    bool missing = false;
    Prepare(source, stream, true, nullptr, 0, missing);
}

bool GpuProgramParameters::ReadPreparedValues(const uint8_t* stream, size_t size, bool withBuffers,
                                              PreparedParameterLayout& layout, std::string& error) const
{
    if (stream == nullptr)
        size = 0;
    size_t at = 0;
    int32_t word = 0;
    const size_t groups = 1 + m_ConstantBuffers.size();
    for (size_t g = 0; g < groups; ++g)
    {
        const dynamic_array<ValueParameter>& group = g == 0 ? m_Values : m_ConstantBuffers[g - 1].values;
        for (;;)
        {
            if (!ReadWord(stream, size, at, word))
            {
                error = FormatString("Prepared parameters end at byte %zu inside value group %zu", size, g);
                return false;
            }
            if (word == -1)
                break;
            if (word < 0 || size_t(word) >= group.size())
            {
                error = FormatString("Prepared parameters name value %d of group %zu, which has %zu values", word, g,
                                     group.size());
                return false;
            }
            const size_t bytes = ValueBytes(group[size_t(word)]);
            if (size - at < bytes)
            {
                error = FormatString("Prepared parameters end inside value %d of group %zu", word, g);
                return false;
            }
            at += bytes;
        }
    }
    layout.texturesOffset = at;
    if (!ReadWord(stream, size, at, word))
    {
        error = "Prepared parameters end before the texture count";
        return false;
    }
    if (word < 0 || size_t(word) > m_Textures.size())
    {
        error = FormatString("Prepared parameters give %d textures for a program with %zu", word, m_Textures.size());
        return false;
    }
    if ((size - at) / sizeof(TextureBinding) < size_t(word))
    {
        error = FormatString("Prepared parameters end inside the %d texture entries", word);
        return false;
    }
    at += size_t(word) * sizeof(TextureBinding);
    layout.buffersOffset = at;
    for (;;)
    {
        if (!ReadWord(stream, size, at, word))
        {
            error = "Prepared parameters end without their closing -1";
            return false;
        }
        if (word == -1)
            break;
        if (!withBuffers)
        {
            error = FormatString("Prepared parameters carry %d where the stream should close", word);
            return false;
        }
        if (word < 0 || size_t(word) >= m_Buffers.size())
        {
            error = FormatString("Prepared parameters name buffer %d of a program with %zu", word, m_Buffers.size());
            return false;
        }
        if (!ReadWord(stream, size, at, word))
        {
            error = "Prepared parameters end inside a buffer entry";
            return false;
        }
    }
    layout.endOffset = at;
    return true;
}

const uint8_t* BindPreparedTextures(const uint8_t* textures, GfxDevice& device, ShaderStage stage)
{
    int32_t count = 0;
    std::memcpy(&count, textures, 4);
    textures += 4;
    if (count <= 0)
        return textures;
    device.SetTextures(stage, count, reinterpret_cast<const TextureBinding*>(textures));
    return textures + size_t(count) * sizeof(TextureBinding);
}
