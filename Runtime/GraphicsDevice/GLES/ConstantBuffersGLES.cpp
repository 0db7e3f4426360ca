#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"

namespace
{
constexpr uint32_t kConstantBufferUsage = 8;
int32_t SizeOfKey(uint32_t key) { return int32_t(key >> 16); }
}

int32_t ConstantBufferStoreGLES::Find(uint32_t key) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i] == key)
            return int32_t(i);
    return -1;
}

void ConstantBufferStoreGLES::Create(int32_t name, int32_t size)
{
    // Both halves of the key are 16 bits wide: larger values would alias other buffers' keys.
    if (name < 0 || name > 0xFFFF || size < 0 || size > 0xFFFF)
    {
        ErrorString(FormatString("OpenGL ES: constant buffer %d of %d bytes cannot be keyed", name, size).c_str());
        return;
    }
    const uint32_t key = MakeKey(name, size);
    if (Find(key) >= 0)
        return;
    BufferPoolGLES* pool = BufferPoolGLES::Get();
    uint8_t* data = static_cast<uint8_t*>(VEXEL_MALLOC(kMemGfxDevice, size_t(size > 0 ? size : 1)));
    if (pool == nullptr || data == nullptr)
    {
        VEXEL_FREE(kMemGfxDevice, data);
        return;
    }
    DataBufferGLES* buffer = pool->Acquire(size, kConstantBufferUsage, false);
    if (buffer == nullptr)
    {
        VEXEL_FREE(kMemGfxDevice, data);
        return;
    }
    std::memset(data, 0, size_t(size));
    m_Keys.push_back(key);
    m_Entries.push_back(Entry{data, buffer, -1, 1});
}

int32_t ConstantBufferStoreGLES::SetBinding(int32_t name, int32_t binding, int32_t size)
{
    const int32_t index = Find(MakeKey(name, size));
    if (index >= 0 && binding >= 0)
        m_Entries[size_t(index)].binding = int16_t(binding > 0x7FFF ? 0x7FFF : binding);
    return index;
}

bool ConstantBufferStoreGLES::Update(int32_t entry, int32_t offset, const void* data, int32_t length)
{
    if (entry < 0 || size_t(entry) >= m_Entries.size())
    {
        ErrorString(FormatString("OpenGL ES: constant buffer entry %d does not exist", entry).c_str());
        return false;
    }
    const int32_t size = SizeOfKey(m_Keys[size_t(entry)]);
    if (offset < 0 || length < 0 || int64_t(offset) + int64_t(length) > int64_t(size) || (data == nullptr && length > 0))
    {
        ErrorString(FormatString("OpenGL ES: constant buffer update of %d bytes at offset %d is outside its %d bytes",
                                 length, offset, size).c_str());
        return false;
    }
    Entry& e = m_Entries[size_t(entry)];
    if (length == 0 || std::memcmp(e.data + offset, data, size_t(length)) == 0)
        return true;
    std::memcpy(e.data + offset, data, size_t(length));
    e.dirty = 1;
    return true;
}

void ConstantBufferStoreGLES::UploadAndBind()
{
    GLESApi* api = GetCurrentGLESApi();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& e = m_Entries[i];
        const int32_t size = SizeOfKey(m_Keys[i]);
        if (e.dirty)
        {
            // Renaming instead of waiting: the GPU keeps reading the old buffer.
            if (e.buffer->IsInFlight())
            {
                DataBufferGLES* fresh = BufferPoolGLES::Get()->Acquire(size, kConstantBufferUsage, false);
                if (fresh != nullptr)
                {
                    e.buffer->Release();
                    e.buffer = fresh;
                }
            }
            e.buffer->Upload(0, size, e.data);
        }
        if (e.binding >= 0 && api != nullptr)
            api->BindUniformBufferBase(e.binding, e.buffer->GetBuffer());
        e.dirty = 0;
    }
}

void ConstantBufferStoreGLES::MarkUsed()
{
    for (Entry& e : m_Entries)
        if (e.binding >= 0)
            e.buffer->MarkUsed();
}

void ConstantBufferStoreGLES::ReleaseAll()
{
    for (Entry& e : m_Entries)
    {
        VEXEL_FREE(kMemGfxDevice, e.data);
        e.buffer->Release();
    }
    m_Entries.clear();
    m_Keys.clear();
}
