#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include <algorithm>
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

namespace
{
uint64_t MakeKey(int32_t nameId, uint32_t buffer, uint32_t index)
{
    return uint64_t(uint32_t(nameId)) | uint64_t(buffer & 0xFFFFu) << 32 | uint64_t(index & 0xFFFFu) << 48;
}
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
                                          int32_t constantBuffer, int32_t arraySize)
{
    dynamic_array<ValueParameter>* group = GroupOf(constantBuffer);
    if (group == nullptr || name == nullptr)
        return;
    group->push_back(ValueParameter{GetShaderPropertyID(name), index, arraySize, dataType, 1, uint8_t(columnCount), false});
    m_Status = kStatusDirty;
}

void GpuProgramParameters::AddMatrixParam(int32_t index, int32_t dataType, const char* name, int32_t rowCount,
                                          int32_t columnCount, int32_t constantBuffer, int32_t arraySize)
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
    group->push_back(ValueParameter{GetShaderPropertyID(name), index, arraySize, dataType, uint8_t(rowCount),
                                    uint8_t(columnCount), true});
    m_Status = kStatusDirty;
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t index, int32_t samplerValue, int32_t dimension)
{
    if (name == nullptr)
        return;
    m_Textures.push_back(TextureParameter{GetShaderPropertyID(name), index, samplerValue, dimension});
    m_Status = kStatusDirty;
}

void GpuProgramParameters::AddBufferParam(const char* name, int32_t bindIndex, int32_t value0, int32_t value1)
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
