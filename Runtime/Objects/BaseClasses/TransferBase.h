// What every transfer backend shares: the transfer flags, the user pointer, the memory label for
// containers filled while reading, and the default answers of the transfer vocabulary.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

typedef uint32_t TransferInstructionFlags;
enum : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // Object references are (file id, path id) pairs converted through the persistent manager.
    kReadWriteFromSerializedFile = 0x1,
    // Fields with kTransferMetaNoIndex get node index -1 in built type trees.
    kOmitIndexOfFlaggedFields = 0x20,
    kReadingFromSerializedFile = 0x100,
    // The data is big-endian: swap what is read (and written by the blob writer).
    kSwapEndianess = 0x200,
    kBuildTypeTreeForComparison = 0x2000,
    kIsCloningObject = 0x4000,
    kLoadReferencedObjectsImmediately = 0x800000,
    kIsReadingClone = 0x10000000
};

typedef int32_t TransferMetaFlags;
enum : int32_t
{
    kNoTransferFlags = 0,
    kTransferMetaHidden = 0x1,
    kTransferMetaStrongReference = 0x40,
    kTransferMetaNoIndex = 0x1000,
    // The stream is aligned to 4 bytes after this field.
    kTransferMetaAlignBytes = 0x4000,
    // Some descendant of this field carries kTransferMetaAlignBytes.
    kTransferMetaAnyChildAligns = 0x8000,
    // Small value types (vectors, quaternions, colours) whose fields read best on one line.
    kTransferMetaFlowMappingStyle = 0x200000,
    // A string field that may hold raw bytes rather than text (a text asset's contents).
    kTransferMetaStringHoldsBytes = 0x4000000
};

class TransferBase
{
public:
    explicit TransferBase(TransferInstructionFlags flags = kNoTransferInstructionFlags, MemoryLabel label = kMemDefault)
        : m_Flags(flags), m_UserData(nullptr), m_MemoryLabel(label) {}

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void SetFlags(TransferInstructionFlags flags) { m_Flags = flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }

    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool ConvertEndianess() const { return (m_Flags & kSwapEndianess) != 0; }
    bool IsCloningObject() const { return (m_Flags & kIsCloningObject) != 0; }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsReadingPPtr() { return false; }
    static constexpr bool IsWritingPPtr() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    // Stream backends read and write in exactly the stored layout; the match reader does not.
    static constexpr bool IsStreamed() { return false; }

    // The meta flags named here for value types below the object layer, which reach them through
    // their transfer function's type.
    static constexpr TransferMetaFlags kMetaHidden = kTransferMetaHidden;
    static constexpr TransferMetaFlags kMetaFlowMappingStyle = kTransferMetaFlowMappingStyle;

    // Adds meta flags to the field being transferred (only the type-tree builder records them).
    void AddMetaFlag(TransferMetaFlags) {}
    void SetVersion(int) {}
    bool IsCurrentVersion() const { return true; }
    bool IsOldVersion(int) const { return false; }
    bool IsVersionSmallerOrEqual(int) const { return false; }
    void Align() {}

protected:
    TransferInstructionFlags m_Flags;
    void* m_UserData;
    MemoryLabel m_MemoryLabel;
};
