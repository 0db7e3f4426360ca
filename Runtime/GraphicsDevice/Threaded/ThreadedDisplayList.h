// A display list of the threaded client: recorded command bytes with the parameter patches that
// each call refreshes from the current property values. Reference counted: the caller of
// EndRecording holds one reference, each call still in a stream one more.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRecordingLevel.h"

struct BuiltinShaderParams;
class GfxDeviceClient;

class GfxDisplayList : public ThreadSharedObject
{
public:
    explicit GfxDisplayList(MemoryLabel label) : ThreadSharedObject(label) {}
    // Plays the list with the property values of `properties`.
    virtual void Call(const void* properties) = 0;
};

class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the bytes, the patches and the state the recording level ends with.
    ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, uint32_t size, const ClientRecordingLevel& level);

    void Call(const void* properties) override;

    // After the call command in a stream: every patch value, kind by kind, each kind one block.
    void WriteParameters(CommandStreamBuffer& stream, const BuiltinShaderParams& builtins, const void* properties) const;
    // The worker's side: reads the same blocks and writes each value at its patch's place.
    void ReadParameters(CommandStreamBuffer& stream);
    // A direct call: each value straight into the bytes.
    void PatchParameters(const BuiltinShaderParams& builtins, const void* properties);

    const uint8_t* GetBytes() const { return m_Bytes.data(); }
    uint32_t GetSize() const { return uint32_t(m_Bytes.size()); }
    const dynamic_array<DisplayListPatch>& GetPatches(int32_t kind) const { return m_Patches[kind]; }

    // The value of one patch (kDisplayListPatchValueSize[kind] bytes): a built-in from the block,
    // else the property at its offset or by name; zeros (an identity matrix) when there is none.
    static void EvaluatePatch(int32_t kind, const DisplayListPatch& patch, const BuiltinShaderParams& builtins,
                              const void* properties, uint8_t* value);

private:
    ~ThreadedDisplayList() override;
    void WriteValueAt(uint64_t offset, const uint8_t* value, uint32_t size);

    GfxDeviceClient* m_Client;
    dynamic_array<uint8_t> m_Bytes{kMemGfxDevice};
    dynamic_array<DisplayListPatch> m_Patches[kPatchKindCount];
    // The lists this one calls: their calls are in the bytes, replayed with every call of this one.
    dynamic_array<GfxDisplayList*> m_CalledLists{kMemGfxDevice};
    bool m_StageFlagsValid;
    uint8_t m_StageFlags[kShaderStageCount];
    int32_t m_StencilReferenceBits;
};
