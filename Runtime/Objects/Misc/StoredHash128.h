// StoredHash128: a Hash128 that transfers in its serialized form, shared by every class that
// stores one.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Hash/Hash128.h"

// A Hash128 in its serialized form: sixteen "UInt8" children "bytes[0]" to "bytes[15]".
struct StoredHash128 : Hash128
{
    static const char* GetTypeString() { return "Hash128"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]", "bytes[5]",
                                               "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        uint8_t* bytes = reinterpret_cast<uint8_t*>(u64);
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
