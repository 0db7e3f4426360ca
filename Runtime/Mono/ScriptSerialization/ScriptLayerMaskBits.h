// A layer mask's stored form: "BitField", version 2, its bits as "m_Bits". A version-1 mask whose
// bit 5 is set reads with its upper 16 bits set as well (layers 16 to 31 join it).
#pragma once
#include <cstdint>

struct ScriptLayerMaskBits
{
    uint32_t m_Bits = 0;

    // The flags the stored mask bits carry (hidden, and marked as a bit mask).
    static constexpr int32_t kBitsMetaFlags = 0x400001;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kBitsMetaFlags);
        if constexpr (TransferFunction::IsReading())
            if (transfer.IsOldVersion(1) && (m_Bits & 32u) != 0)
                m_Bits |= 0xFFFF0000u;
    }
};
