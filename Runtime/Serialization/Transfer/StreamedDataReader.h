// Transfer backend that reads every field from a byte stream in native byte order, in exactly
// the order the writer wrote it; arrays of plain values move with one block read.
#pragma once
#include "Runtime/Serialization/Transfer/StreamedReaderBase.h"

class StreamedDataReader : public StreamedReaderBase<StreamedDataReader>
{
public:
    explicit StreamedDataReader(TransferInstructionFlags flags = kNoTransferInstructionFlags, MemoryLabel label = kMemDefault)
        : StreamedReaderBase(flags, label) {}

    template<class T>
    void TransferBasicData(T& data) { m_Cache.Read(data); }

    // A stored bool byte is normalised, so that the bool never holds a value other than 0 or 1.
    void TransferBasicData(bool& data)
    {
        uint8_t byte = 0;
        m_Cache.Read(byte);
        data = byte != 0;
    }

    template<class Element>
    static constexpr bool ReadsArrayAsBlock() { return IsBlockTransferable<Element>::value; }
};
