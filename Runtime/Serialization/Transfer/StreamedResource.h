// A block of data kept in a separate resource file (streamed audio): the file's path, and the
// offset and length of the data in it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"

struct StreamedResource
{
    EngineString m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }

    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
    bool operator!=(const StreamedResource& other) const { return !(*this == other); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", kTransferMetaHidden);
        transfer.Transfer(m_Offset, "m_Offset", kTransferMetaHidden);
        transfer.Transfer(m_Size, "m_Size", kTransferMetaHidden);
    }
};
