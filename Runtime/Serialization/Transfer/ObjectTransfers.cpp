#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
    ObjectTransferFunctions s_Transfers[Object::kMaxClassID];
    bool s_Registered[Object::kMaxClassID];

    const ObjectTransferFunctions* Lookup(Object& object)
    {
        const ObjectTransferFunctions* functions = FindObjectTransfers(object.GetClassIDVirtual());
        if (functions == nullptr)
            ErrorString(FormatString("No transfer functions are registered for class %d (%s).", object.GetClassIDVirtual(),
                                     ClassIDToString(object.GetClassIDVirtual())).c_str());
        return functions;
    }
}

void RegisterObjectTransfers(int classID, const ObjectTransferFunctions& functions)
{
    if (classID < 0 || classID >= Object::kMaxClassID)
        return;
    s_Transfers[classID] = functions;
    s_Registered[classID] = true;
}

const ObjectTransferFunctions* FindObjectTransfers(int classID)
{
    if (classID < 0 || classID >= Object::kMaxClassID || !s_Registered[classID])
        return nullptr;
    return &s_Transfers[classID];
}

#define VEXEL_TRANSFER_OBJECT(BACKEND, SLOT)                          \
    bool TransferObject(Object& object, BACKEND& transfer)            \
    {                                                                 \
        const ObjectTransferFunctions* functions = Lookup(object);    \
        if (functions == nullptr)                                     \
            return false;                                             \
        functions->SLOT(object, transfer);                            \
        return true;                                                  \
    }

VEXEL_TRANSFER_OBJECT(StreamedDataWriter, write)
VEXEL_TRANSFER_OBJECT(StreamedDataReader, read)
VEXEL_TRANSFER_OBJECT(PPtrRemapper, remap)
VEXEL_TRANSFER_OBJECT(TypeTreeBuilder, buildTypeTree)
VEXEL_TRANSFER_OBJECT(SwappedStreamedDataReader, swappedRead)
VEXEL_TRANSFER_OBJECT(TypeTreeMatchReader, matchRead)
#undef VEXEL_TRANSFER_OBJECT
