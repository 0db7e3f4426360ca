// The serialized fields of Component and GameObject, shared by every transfer backend. The
// backends instantiate them where the class list registers their transfers.
#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

// Transfer option: the references that tie a game object and its components together (the
// component list, the game object of a component, a transform's children and parent) are left out.
enum : uint32_t { kTransferSkipHierarchyReferences = 0x40 };

// Meta flags of the stored references between game objects, components and transforms.
enum : int32_t
{
    kComponentListMetaFlags = 0x10041,
    kGameObjectReferenceMetaFlags = 0x10041
};

namespace SceneGraphTransfer
{
    // True when a reading backend ran past the end of its data; what it read is then not kept.
    template<class TransferFunction>
    bool ReadFailed(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsReading() && requires { transfer.IsOutOfBounds(); })
            return transfer.IsOutOfBounds();
        else
            return false;
    }

    // The object a stored reference names after reading: through the persistent manager when the
    // transfer loads referenced objects directly; null when it is missing or of another class.
    template<class T, class TransferFunction>
    T* ResolveReadReference(const PPtr<T>& reference, TransferFunction& transfer)
    {
        const bool loadDirect = (transfer.GetFlags() & kLoadReferencedObjectsImmediately) != 0;
        return dynamic_pptr_cast<T>(ResolveInstanceID(reference.GetInstanceID(), loadDirect));
    }

    // After a remapping pass: the object of the id the remapper gave back, or the old pointer when
    // the id did not change.
    template<class T>
    T* ResolveRemappedReference(T* old, const PPtr<T>& reference)
    {
        const InstanceID oldID = old != nullptr ? old->GetInstanceID() : 0;
        if (reference.GetInstanceID() == oldID)
            return old;
        return dynamic_pptr_cast<T>(ResolveInstanceID(reference.GetInstanceID(), false));
    }

    // A pointer field stored as a PPtr<T>.
    template<class T, class TransferFunction>
    void TransferObjectPointer(T*& pointer, const char* name, TransferMetaFlags metaFlags, TransferFunction& transfer)
    {
        PPtr<T> reference(pointer);
        transfer.Transfer(reference, name, metaFlags);
        if constexpr (TransferFunction::IsReadingPPtr())
        {
            if (!ReadFailed(transfer))
                pointer = ResolveReadReference(reference, transfer);
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            pointer = ResolveRemappedReference(pointer, reference);
        }
    }
}

template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetFlags() & kTransferSkipHierarchyReferences) == 0)
        SceneGraphTransfer::TransferObjectPointer(m_GameObject, "m_GameObject", kGameObjectReferenceMetaFlags, transfer);
}

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);

    if ((transfer.GetFlags() & kTransferSkipHierarchyReferences) == 0)
    {
        // Stored as (class id, component) pairs. Every backend starts from the current list, so a
        // reader that finds no stored list leaves it as it is.
        typedef std::pair<int32_t, PPtr<Component>> StoredPair;
        dynamic_array<StoredPair> stored(kMemTempAlloc);
        stored.reserve(m_Component.size());
        for (const ComponentPair& pair : m_Component)
            stored.push_back(StoredPair(pair.classID, PPtr<Component>(pair.component)));
        transfer.Transfer(stored, "m_Component", kComponentListMetaFlags);

        if constexpr (TransferFunction::IsReadingPPtr())
        {
            if (!SceneGraphTransfer::ReadFailed(transfer))
            {
                dynamic_array<ComponentPair> components(GetMemoryLabel());
                components.reserve(stored.size());
                for (const StoredPair& entry : stored)
                {
                    Component* component = SceneGraphTransfer::ResolveReadReference(entry.second, transfer);
                    // The cached class id is what the lookups cast by, so it comes from the
                    // component itself; an entry without a component keeps the stored id for the
                    // consistency check's message.
                    components.push_back(ComponentPair{component != nullptr ? component->GetClassID() : entry.first, component});
                }
                m_Component.swap(components);
            }
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            // The remapper never changes the number of entries; only changed references are stored.
            for (size_t i = 0; i < stored.size() && i < m_Component.size(); ++i)
            {
                ComponentPair& pair = m_Component[i];
                Component* component = SceneGraphTransfer::ResolveRemappedReference(pair.component, stored[i].second);
                if (component != pair.component)
                    pair = ComponentPair{component != nullptr ? component->GetClassID() : pair.classID, component};
            }
        }
    }

    if constexpr (TransferFunction::IsReading())
    {
        // A layer outside 0-31 would make every layer mask built from it meaningless.
        uint32_t layer = m_Layer;
        transfer.Transfer(layer, "m_Layer");
        if (layer < 32)
            m_Layer = layer;
        else
            ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]", GetInstanceID());
    }
    else
    {
        transfer.Transfer(m_Layer, "m_Layer");
    }

    EngineString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        m_Name.Set(name.c_str(), GetMemoryLabel());

    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    // Data of version 3 and older did not store the switch of game objects in asset files.
    if constexpr (TransferFunction::IsReading())
    {
        if (transfer.IsVersionSmallerOrEqual(3) && IsPersistent())
            m_IsActive = true;
        // The switch may have changed under the cached answer.
        m_ActiveCache = 255;
    }
}
