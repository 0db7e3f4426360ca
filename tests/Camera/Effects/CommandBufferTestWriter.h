// Writes command-buffer streams for the tests (no engine code records commands): each command at
// the next 4-byte boundary with its kind, its payload after it, fields at their byte offsets.
#pragma once
#include <cstring>
#include <vector>
#include "Runtime/Graphics/RenderingCommandBuffer.h"

namespace effectstest
{
class CommandBufferTestWriter
{
public:
    explicit CommandBufferTestWriter(RenderingCommandBuffer& buffer) : m_Stream(buffer.GetStream()) {}

    // A command with a zeroed payload of `size` bytes; Put fills its fields.
    CommandBufferTestWriter& Begin(int32_t kind, size_t size)
    {
        Pad(4);
        Append(&kind, 4);
        Pad(kind == kRenderCommandInvokePluginCallback ? 8 : 4);
        m_Payload = m_Stream.size();
        const std::vector<uint8_t> zeros(size, 0);
        Append(zeros.data(), size);
        return *this;
    }
    template<class T> CommandBufferTestWriter& Put(size_t offset, T value)
    {
        std::memcpy(m_Stream.data() + m_Payload + offset, &value, sizeof(T));
        return *this;
    }

    // A texture operand triple at `offset`.
    CommandBufferTestWriter& Operand(size_t offset, int32_t reference, int32_t builtinType, int32_t nameID)
    {
        return Put(offset, reference).Put(offset + 4, builtinType).Put(offset + 8, nameID);
    }
    CommandBufferTestWriter& SetRenderTarget(int32_t reference, int32_t builtinType = 0, int32_t nameID = -1)
    {
        return Begin(kRenderCommandSetRenderTarget, 20).Operand(0, reference, builtinType, nameID).Put(16, int32_t(-1));
    }
    // Clears colour (flags 1), depth (2) and stencil (4) of the current target; depth to 1.
    CommandBufferTestWriter& ClearTarget(float r, float g, float b, int32_t flags = 1)
    {
        return Begin(kRenderCommandClearTarget, 28).Put(0, r).Put(4, g).Put(8, b).Put(12, 1.0f).Put(16, flags).Put(20, 1.0f);
    }
    CommandBufferTestWriter& Acquire(int32_t nameID, int32_t width, int32_t height)
    {
        return Begin(kRenderCommandAcquireTemporaryTexture, 32).Put(0, nameID).Put(4, width).Put(8, height).Put(20, int32_t(1)).Put(28, int32_t(1));
    }
    CommandBufferTestWriter& Release(int32_t nameID) { return Begin(kRenderCommandReleaseTemporaryTexture, 4).Put(0, nameID); }
    CommandBufferTestWriter& SetGlobalFloat(int32_t nameID, float value)
    {
        return Begin(kRenderCommandSetGlobalFloat, 8).Put(0, nameID).Put(4, value);
    }
    CommandBufferTestWriter& Blit(int32_t sourceType, int32_t sourceName, int32_t destinationReference)
    {
        return Begin(kRenderCommandBlit, 32).Operand(0, 0, sourceType, sourceName).Operand(12, destinationReference, 0, -1);
    }
    CommandBufferTestWriter& Kind(int32_t kind)
    {
        Pad(4);
        Append(&kind, 4);
        return *this;
    }

private:
    void Append(const void* bytes, size_t size)
    {
        if (size == 0)
            return;  // an empty stream has no storage to copy into
        const size_t at = m_Stream.size();
        m_Stream.resize_uninitialized(at + size, true);
        std::memcpy(m_Stream.data() + at, bytes, size);
    }
    void Pad(size_t alignment)
    {
        static const uint8_t zeros[8] = {};
        Append(zeros, (alignment - m_Stream.size() % alignment) % alignment);
    }

    dynamic_array<uint8_t>& m_Stream;
    size_t m_Payload = 0;
};
}
