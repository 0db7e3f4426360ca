// A clip's muscle clip as the clip holds and transfers it: the stored byte size of its blob
// ("m_MuscleClipSize"), the record ("m_MuscleClip") and the clip's chained allocator, in which
// the record and everything it points to live. A size of 0 means the clip has no muscle clip,
// whatever record exists; the size is written back as it was read, never recomputed.
#pragma once
#include <cstdint>
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

namespace kinetra
{
class MuscleClipBlob
{
public:
    MuscleClipBlob() = default;
    MuscleClipBlob(const MuscleClipBlob&) = delete;
    MuscleClipBlob& operator=(const MuscleClipBlob&) = delete;

    // The muscle clip, or null when the clip has none.
    const ClipMuscleConstant* Get() const { return m_Size != 0 ? m_Record : nullptr; }
    // The record whatever the size says (readers and the writer give the clip one).
    ClipMuscleConstant* GetRecord() { return m_Record; }
    const ClipMuscleConstant* GetRecord() const { return m_Record; }
    uint32_t GetStoredSize() const { return m_Size; }
    void SetStoredSize(uint32_t size) { m_Size = size; }
    memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

    // Makes a default record, from the allocator, for a clip without one.
    ClipMuscleConstant& GetOrCreateRecord();
    // The clip then has no muscle clip (size 0); the record's memory stays with the allocator.
    void Release();
    // No muscle clip, and every block of the allocator freed.
    void Free();
    // Trades records, sizes and allocators with other (a read into a fresh blob is kept so).
    void Swap(MuscleClipBlob& other);

    // The clip's two fields. Reading reserves one block of the stored size, but no more than the
    // bytes left in the object's data, before it builds the record; afterwards a muscle clip whose
    // curve data a sampler could read past (FindClipInconsistency) is released, with a warning that
    // names the clip. The writer gives a clip without a record a default one first.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer, const char* clipName, InstanceID clipID);

private:
    void ReleaseIfInconsistent(const char* clipName, InstanceID clipID);

    uint32_t m_Size = 0;
    ClipMuscleConstant* m_Record = nullptr;
    memory::ChainedAllocator m_Allocator;
};
}
