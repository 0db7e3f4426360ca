// Transfer backend for streams of the other byte order: reads like StreamedDataReader and
// reverses the bytes of every scalar (arrays element by element).
#pragma once
#include "Runtime/Serialization/Transfer/StreamedReaderBase.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

class SwappedStreamedDataReader : public StreamedReaderBase<SwappedStreamedDataReader>
{
public:
    explicit SwappedStreamedDataReader(TransferInstructionFlags flags = kSwapEndianess, MemoryLabel label = kMemDefault)
        : StreamedReaderBase(flags, label) {}

    template<class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Read(data);
        SwapEndianBytes(data);
    }

    void TransferBasicData(bool& data)
    {
        uint8_t byte = 0;
        m_Cache.Read(byte);
        data = byte != 0;
    }

    // Single bytes need no swapping and may still move as one block.
    template<class Element>
    static constexpr bool ReadsArrayAsBlock() { return IsBlockTransferable<Element>::value && sizeof(Element) == 1; }
};
