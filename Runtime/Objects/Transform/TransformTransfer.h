// The serialized fields of Transform and RectTransform, shared by every transfer backend. The
// backends instantiate them where the class list registers their transfers.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"

// Meta flags of the stored transform fields.
enum : int32_t
{
    kTransformLocalValueMetaFlags = 2048,
    kTransformChildrenMetaFlags = 65601,
    kTransformFatherMetaFlags = 65537
};

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformLocalValueMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformLocalValueMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformLocalValueMetaFlags);

    if ((transfer.GetFlags() & kTransferSkipHierarchyReferences) == 0)
    {
        // Every backend starts from the current children, so a reader that finds no stored list
        // leaves them as they are.
        dynamic_array<PPtr<Transform>> stored(kMemTempAlloc);
        stored.reserve(m_Children.size());
        for (Transform* child : m_Children)
            stored.push_back(PPtr<Transform>(child));
        transfer.Transfer(stored, "m_Children", kTransformChildrenMetaFlags);

        if constexpr (TransferFunction::IsReadingPPtr())
        {
            if (!SceneGraphTransfer::ReadFailed(transfer))
            {
                // Children that cannot be found stay as empty entries; the consistency check
                // after loading removes them with an error.
                dynamic_array<Transform*> children(GetMemoryLabel());
                children.reserve(stored.size());
                for (const PPtr<Transform>& child : stored)
                    children.push_back(SceneGraphTransfer::ResolveReadReference(child, transfer));
                m_Children.swap(children);
            }
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            for (size_t i = 0; i < stored.size() && i < m_Children.size(); ++i)
                m_Children[i] = SceneGraphTransfer::ResolveRemappedReference(m_Children[i], stored[i]);
        }

        SceneGraphTransfer::TransferObjectPointer(m_Father, "m_Father", kTransformFatherMetaFlags, transfer);
    }

    if constexpr (TransferFunction::IsReading())
    {
        UpdateScaleType();
        // The local values may have changed under the cached world matrix.
        m_WorldCacheValid = 0;
        m_HasChanged = 1;
    }
}

template<class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Older data stored the anchored position as "m_Position"; the match reader finds it through
    // the registered field rename.
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
}
