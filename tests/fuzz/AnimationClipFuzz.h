// The clip fuzzer's input, shared with the seed writer: one byte choosing the reader and the
// records (bit 0: the other byte order; bit 1: the type-tree matching reader over the records' own
// tree; bit 2: references as file and path ids; bit 3: a muscle clip's two fields instead of the
// curve records), then the records in the clip's field order (tests/Common/ClipFormatRecords.h):
// the curve sets, compressed rotation curves and binding table, or "m_MuscleClipSize",
// "m_MuscleClip" and the binding table.
#pragma once
#include <cstdint>

enum : uint8_t
{
    kClipFuzzSwapped = 1,
    kClipFuzzTypeTree = 2,
    kClipFuzzFileReferences = 4,
    kClipFuzzMuscleClip = 8,
    kClipFuzzWholeClip = 16,
    // A whole legacy Animation component's stored fields instead of a clip.
    kClipFuzzAnimation = 32
};
