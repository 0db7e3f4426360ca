// The Metal device's shader constants: one ring of four 512 KB shared buffers, one slot per frame in
// flight. Each draw gets its own area (a 256-byte aligned block per stage) in the current buffer; the
// area bound by a draw is frozen and the next draw starts from a copy of it, so constants that did
// not change need no upload. A slot whose buffer the GPU may still read is given a new buffer
// instead of being waited for.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class MetalBuffer;
struct MetalContext;

class ConstantBufferRing
{
public:
    enum : uint32_t { kSlotCount = 4, kBufferSize = 0x80000, kAreaAlignment = 256 };

    explicit ConstantBufferRing(MetalContext& context);
    ~ConstantBufferRing();
    ConstantBufferRing(const ConstantBufferRing&) = delete;
    ConstantBufferRing& operator=(const ConstantBufferRing&) = delete;

    // At each frame start (and once at construction): the next slot, its buffer reused unless the
    // GPU may still read it.
    void StepFrame();
    // The hook at the end of a frame's GPU work (a read-back commits mid-frame); nothing to do.
    void FrameEnd() {}

    // A new area for a new set of programs: blocks are reserved per stage, then laid out.
    void BeginArea();
    void ReserveStage(int32_t stage, uint32_t size);
    // Rounds the area up and moves it to a fresh buffer when it would pass the buffer's end. False,
    // with no block reserved, when the area is larger than a whole buffer.
    bool FinishLayout();
    // The stage's block in the current area and its size (0: none reserved).
    uint8_t* GetStageBlock(int32_t stage) const;
    uint32_t GetStageSize(int32_t stage) const { return IsStage(stage) ? m_StageSizes[stage] : 0; }
    // Where the stage's block is bound: the current buffer at this offset.
    MetalBuffer* GetBuffer() const { return m_Buffers[m_Slot]; }
    uint32_t GetStageOffset(int32_t stage) const { return m_AreaOffset + (IsStage(stage) ? m_StageOffsets[stage] : 0); }
    // After a draw bound the area: the next area starts as a copy of it.
    void CopyForward();

    uint32_t GetAreaOffset() const { return m_AreaOffset; }
    uint32_t GetAreaSize() const { return m_AreaSize; }
    uint32_t GetSlot() const { return m_Slot; }
    // Buffers made since construction (frame steps that could not reuse, overflows).
    uint32_t GetBuffersCreated() const { return m_BuffersCreated; }

private:
    static bool IsStage(int32_t stage) { return stage >= 0 && stage < kShaderStageCount; }
    // A buffer for the current slot: a new one unless `mayReuse` and the GPU is done with the old.
    void TakeBuffer(bool mayReuse);

    MetalContext& m_Context;
    uint32_t m_AreaOffset = 0;
    uint32_t m_StageOffsets[kShaderStageCount] = {};
    uint32_t m_StageSizes[kShaderStageCount] = {};
    uint32_t m_AreaSize = 0;
    MetalBuffer* m_Buffers[kSlotCount] = {};
    uint8_t* m_Contents = nullptr;
    uint32_t m_Slot = kSlotCount - 1;
    uint32_t m_SlotFrames[kSlotCount] = {};
    uint32_t m_BuffersCreated = 0;
};
