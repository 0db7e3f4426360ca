#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/RecordTransfers.h"

template<class TransferFunction>
void AnimationEvent::Transfer(TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
    }
    // An event read over an older one never keeps its reference when the stored one is missing.
    if constexpr (TransferFunction::IsReading())
        objectReferenceParameter.SetInstanceID(0);
    transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(AnimationEvent)
