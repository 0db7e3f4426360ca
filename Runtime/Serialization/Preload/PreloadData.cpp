#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

void PreloadData::GetAssetInstanceIDs(dynamic_array<InstanceID>& out) const
{
    out.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        out[i] = m_Assets[i].GetInstanceID();
}

void RegisterPreloadDataClass()
{
    PreloadData::RegisterClass();
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<PreloadData>();
}
