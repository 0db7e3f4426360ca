#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/RecordTransfers.h"

template<class TransferFunction>
void AnimationClipBindingConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(genericBindings, "genericBindings");
    transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(AnimationClipBindingConstant)
