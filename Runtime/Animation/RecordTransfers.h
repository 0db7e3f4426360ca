// The clip records' transfers are compiled once, in their own sources, for each of the six
// backends: their headers stay light and every caller links the same code.
#pragma once
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

#define VEXEL_INSTANTIATE_RECORD_TRANSFERS(Record)                    \
    template void Record::Transfer(StreamedDataWriter&);              \
    template void Record::Transfer(StreamedDataReader&);              \
    template void Record::Transfer(SwappedStreamedDataReader&);       \
    template void Record::Transfer(TypeTreeBuilder&);                 \
    template void Record::Transfer(TypeTreeMatchReader&);             \
    template void Record::Transfer(PPtrRemapper&);
