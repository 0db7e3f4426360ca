#include "Runtime/Animation/CurveSets.h"
#include "Runtime/Animation/RecordTransfers.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
// What a property curve stores after its keys.
template<class Record, class TransferFunction>
void TransferPropertyIdentity(Record& record, TransferFunction& transfer)
{
    transfer.Transfer(record.attribute, "attribute");
    transfer.Transfer(record.path, "path");
    transfer.Transfer(record.classID, "classID");
    transfer.Transfer(record.script, "script");
}
}

// The curve, then the path. It holds no references, so the remapper skips it.
template<class T>
template<class TransferFunction>
void TransformCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        if constexpr (TransferFunction::IsReading())
            hash = 0;
    }
}

template<class TransferFunction>
void FloatCurve::Transfer(TransferFunction& transfer)
{
    // Only the script is a reference: the remapper need not walk the keys.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(curve, "curve");
    TransferPropertyIdentity(*this, transfer);
    if constexpr (TransferFunction::IsReading())
        hash = 0;
}

template<class TransferFunction>
void PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    // A key read over an older one never keeps its id: a reference that is missing, stored under
    // another type or cut short by the data's end reads as none.
    if constexpr (TransferFunction::IsReading())
        value.SetInstanceID(0);
    transfer.Transfer(value, "value");
}

template<class TransferFunction>
void PPtrCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    TransferPropertyIdentity(*this, transfer);
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(QuaternionCurve)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(Vector3Curve)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(FloatCurve)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(PPtrKeyframe)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(PPtrCurve)
