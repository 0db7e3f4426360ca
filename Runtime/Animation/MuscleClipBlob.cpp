#include "Runtime/Animation/MuscleClipBlob.h"
#include <algorithm>
#include <utility>
#include "Runtime/Animation/BlobTransfers.h"
#include "Runtime/Foundation/Logging/LogText.h"

namespace kinetra
{
ClipMuscleConstant& MuscleClipBlob::GetOrCreateRecord()
{
    if (m_Record == nullptr)
        m_Record = NewBlobRecord<ClipMuscleConstant>(m_Allocator);
    return *m_Record;
}

void MuscleClipBlob::Release()
{
    m_Record = nullptr;
    m_Size = 0;
}

void MuscleClipBlob::Free()
{
    Release();
    m_Allocator.FreeBlocks();
}

void MuscleClipBlob::Swap(MuscleClipBlob& other)
{
    std::swap(m_Size, other.m_Size);
    std::swap(m_Record, other.m_Record);
    m_Allocator.Swap(other.m_Allocator);
}

void MuscleClipBlob::ReleaseIfInconsistent(const char* clipName, InstanceID clipID)
{
    if (m_Record == nullptr || m_Record->m_Clip.IsNull())
        return;
    const std::string problem = FindClipInconsistency(*m_Record->m_Clip);
    if (problem.empty())
        return;
    WarningStringObject(FormatString("Animation Clip '%s': its muscle clip is left out, as its curve data does not hold together (%s)",
                                     EscapeForLog(clipName != nullptr ? clipName : "").c_str(), problem.c_str())
                            .c_str(),
                        clipID);
    Release();
}

template<class TransferFunction>
void MuscleClipBlob::Transfer(TransferFunction& transfer, const char* clipName, InstanceID clipID)
{
    // The blob holds no references.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Size, "m_MuscleClipSize");
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            ClipMuscleConstant sample;
            transfer.Transfer(sample, "m_MuscleClip");
        }
        else
        {
            // A hostile size must not allocate more than the data could fill: larger ones read as
            // the bytes left, and the allocator chains further blocks if the blob needs them.
            if constexpr (TransferFunction::IsReading())
                if (m_Record == nullptr)
                    m_Allocator.Reserve(std::min<uint64_t>(m_Size, transfer.GetCache().GetBytesRemaining()));
            void* const previous = transfer.GetUserData();
            transfer.SetUserData(static_cast<memory::Allocator*>(&m_Allocator));
            if (m_Record == nullptr)
                m_Record = NewBlobRecord<ClipMuscleConstant>(m_Allocator);
            if (m_Record != nullptr)
                transfer.Transfer(*m_Record, "m_MuscleClip");
            else
            {
                // Out of memory: the stored record still passes.
                ClipMuscleConstant scratch;
                transfer.Transfer(scratch, "m_MuscleClip");
            }
            transfer.SetUserData(previous);
            if constexpr (TransferFunction::IsReading())
                ReleaseIfInconsistent(clipName, clipID);
        }
    }
}
}

template void kinetra::MuscleClipBlob::Transfer(StreamedDataWriter&, const char*, InstanceID);
template void kinetra::MuscleClipBlob::Transfer(StreamedDataReader&, const char*, InstanceID);
template void kinetra::MuscleClipBlob::Transfer(SwappedStreamedDataReader&, const char*, InstanceID);
template void kinetra::MuscleClipBlob::Transfer(TypeTreeBuilder&, const char*, InstanceID);
template void kinetra::MuscleClipBlob::Transfer(TypeTreeMatchReader&, const char*, InstanceID);
template void kinetra::MuscleClipBlob::Transfer(PPtrRemapper&, const char*, InstanceID);
