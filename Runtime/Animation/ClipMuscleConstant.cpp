#include "Runtime/Animation/ClipMuscleConstant.h"
#include <algorithm>
#include "Runtime/Animation/BlobTransfers.h"

namespace kinetra
{
template<class TransferFunction>
void ValueDelta::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Stop, "m_Stop");
}

ClipMuscleConstant::ClipMuscleConstant()
{
    std::fill(m_IndexArray.begin(), m_IndexArray.end(), -1);
}

template<class TransferFunction>
void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    TransferOffsetPtr("m_Clip", m_Clip, transfer);
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferStaticArray("m_IndexArray", m_IndexArray, transfer);
    TransferOffsetPtrArray("m_ValueArrayDelta", m_ValueArrayDeltaCount, m_ValueArrayDelta, transfer);
    TransferOffsetPtrArray("m_ValueArrayReferencePose", m_ValueArrayReferencePoseCount, m_ValueArrayReferencePose, transfer);
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    // Before version 2 a clip looped by its loop blend.
    if (transfer.IsVersionSmallerOrEqual(1))
        m_LoopTime = m_LoopBlend;
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    transfer.Align();
}
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::ValueDelta)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::ClipMuscleConstant)
