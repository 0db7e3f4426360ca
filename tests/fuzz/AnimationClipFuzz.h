// The clip fuzzer's input, shared with the seed writer: one byte choosing the reader (bit 0: the
// other byte order; bit 1: the type-tree matching reader over the records' own tree; bit 2:
// references as file and path ids), then a clip's curve sets, compressed rotation curves and
// binding table in the clip's field order (tests/Common/ClipFormatRecords.h).
#pragma once
#include <cstdint>

enum : uint8_t
{
    kClipFuzzSwapped = 1,
    kClipFuzzTypeTree = 2,
    kClipFuzzFileReferences = 4
};
