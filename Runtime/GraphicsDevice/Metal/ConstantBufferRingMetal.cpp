#include "Runtime/GraphicsDevice/Metal/ConstantBufferRingMetal.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

namespace
{
    uint32_t RoundUp(uint32_t value) { return (value + ConstantBufferRing::kAreaAlignment - 1) & ~(ConstantBufferRing::kAreaAlignment - 1); }
}

ConstantBufferRing::ConstantBufferRing(MetalContext& context) : m_Context(context) { StepFrame(); }

ConstantBufferRing::~ConstantBufferRing()
{
    for (MetalBuffer*& buffer : m_Buffers)
        MetalRelease(buffer);
}

void ConstantBufferRing::StepFrame()
{
    m_Slot = (m_Slot + 1) % kSlotCount;
    TakeBuffer(true);
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    std::memset(m_StageSizes, 0, sizeof(m_StageSizes));
    m_AreaSize = 0;
}

void ConstantBufferRing::TakeBuffer(bool mayReuse)
{
    const uint32_t frame = m_Context.frameCounter.load(std::memory_order_relaxed);
    const uint32_t completed = m_Context.completedFrame.load(std::memory_order_acquire);
    MetalBuffer*& buffer = m_Buffers[m_Slot];
    // A buffer last taken in a frame the GPU has not finished may still be read: a new one takes its
    // place, and the command buffers that use the old one keep it alive.
    const bool inFlight = int32_t(m_SlotFrames[m_Slot] - completed) > 0;
    if (buffer == nullptr || inFlight || !mayReuse)
    {
        MetalBuffer* fresh = m_Context.device->newBufferWithLength(kBufferSize, 0);
        if (fresh != nullptr)
            fresh->setLabel(FormatString("ConstBuffer_%i", int32_t(frame)).c_str());
        MetalRelease(buffer);
        buffer = fresh;
        ++m_BuffersCreated;
    }
    m_SlotFrames[m_Slot] = frame;
    m_Contents = buffer != nullptr ? static_cast<uint8_t*>(buffer->contents()) : nullptr;
    m_AreaOffset = 0;
}

void ConstantBufferRing::BeginArea()
{
    m_AreaOffset += m_AreaSize;
    m_AreaSize = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    std::memset(m_StageSizes, 0, sizeof(m_StageSizes));
}

void ConstantBufferRing::ReserveStage(int32_t stage, uint32_t size)
{
    if (!IsStage(stage))
        return;
    m_StageOffsets[stage] = m_AreaSize;
    m_StageSizes[stage] = size;
    // Sums past a whole buffer stay above it (FinishLayout refuses them) without wrapping.
    const uint64_t end = uint64_t(m_AreaSize) + size;
    m_AreaSize = end > kBufferSize ? kBufferSize + kAreaAlignment : RoundUp(uint32_t(end));
}

bool ConstantBufferRing::FinishLayout()
{
    m_AreaSize = RoundUp(m_AreaSize);
    if (m_AreaSize > kBufferSize)
    {
        // No buffer holds it: the caller draws nothing with these constants.
        std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
        std::memset(m_StageSizes, 0, sizeof(m_StageSizes));
        m_AreaSize = 0;
        return false;
    }
    if (uint64_t(m_AreaOffset) + m_AreaSize > kBufferSize)
        TakeBuffer(false);
    return true;
}

uint8_t* ConstantBufferRing::GetStageBlock(int32_t stage) const
{
    if (m_Contents == nullptr || !IsStage(stage) || m_StageSizes[stage] == 0)
        return nullptr;
    return m_Contents + m_AreaOffset + m_StageOffsets[stage];
}

void ConstantBufferRing::CopyForward()
{
    if (m_AreaSize == 0 || m_Contents == nullptr)
        return;
    const uint8_t* source = m_Contents + m_AreaOffset;
    MetalBuffer* old = nullptr;
    if (uint64_t(m_AreaOffset) + 2u * m_AreaSize > kBufferSize)
    {
        // The copy starts a fresh buffer; the one just bound lives on until the copy is made.
        MetalAssign(old, m_Buffers[m_Slot]);
        TakeBuffer(false);
    }
    else
        m_AreaOffset += m_AreaSize;
    if (m_Contents != nullptr)
        std::memcpy(m_Contents + m_AreaOffset, source, m_AreaSize);
    MetalRelease(old);
}
