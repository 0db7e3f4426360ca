#include "Runtime/Animation/ValueArrayConstant.h"
#include "Runtime/Animation/BlobTransfers.h"

namespace kinetra
{
template<class TransferFunction>
void ValueConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ID, "m_ID");
    transfer.Transfer(m_TypeID, "m_TypeID");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Index, "m_Index");
}

template<class TransferFunction>
void ValueArrayConstant::Transfer(TransferFunction& transfer)
{
    TransferOffsetPtrArray("m_ValueArray", m_ValueArrayCount, m_ValueArray, transfer);
}
}

VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::ValueConstant)
VEXEL_INSTANTIATE_RECORD_TRANSFERS(kinetra::ValueArrayConstant)
