#include "Runtime/Animation/HumanPose.h"
#include "Runtime/Animation/BlobTransfers.h"

namespace kinetra
{
template<class TransferFunction>
void HumanGoal::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_X, "m_X");
    transfer.Transfer(m_WeightT, "m_WeightT");
    transfer.Transfer(m_WeightR, "m_WeightR");
    transfer.Transfer(m_HintT, "m_HintT");
    transfer.Transfer(m_HintWeightT, "m_HintWeightT");
}

template<class TransferFunction>
void HandPose::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_GrabX, "m_GrabX");
    TransferStaticArray("m_DoFArray", m_DoFArray, transfer);
    transfer.Transfer(m_Override, "m_Override");
    transfer.Transfer(m_CloseOpen, "m_CloseOpen");
    transfer.Transfer(m_InOut, "m_InOut");
    transfer.Transfer(m_Grab, "m_Grab");
}

template<class TransferFunction>
void HumanPose::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_RootX, "m_RootX");
    transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
    transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
    TransferStaticArray("m_GoalArray", m_GoalArray, transfer);
    transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
    transfer.Transfer(m_RightHandPose, "m_RightHandPose");
    TransferStaticArray("m_DoFArray", m_DoFArray, transfer);
    TransferStaticArray("m_TDoFArray", m_TDoFArray, transfer);
}
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::HumanGoal)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::HandPose)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::HumanPose)
