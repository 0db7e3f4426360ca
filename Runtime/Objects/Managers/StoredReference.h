// Object references that the settings and resource managers keep as bare instance ids, stored as
// "PPtr<Class>" references. The class is named by a tag, so a reference to a class this build does
// not define (Texture2D) is still stored under its own type.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"

struct StoredTexture { static const char* TypeString() { return "PPtr<Texture>"; } };
struct StoredTexture2D { static const char* TypeString() { return "PPtr<Texture2D>"; } };
struct StoredObject { static const char* TypeString() { return "PPtr<Object>"; } };
struct StoredMesh { static const char* TypeString() { return "PPtr<Mesh>"; } };
struct StoredMaterial { static const char* TypeString() { return "PPtr<Material>"; } };
struct StoredTransform { static const char* TypeString() { return "PPtr<Transform>"; } };

template<class Tag>
struct StoredReference
{
    InstanceID id = 0;

    static const char* GetTypeString() { return Tag::TypeString(); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtr(id, transfer); }
};

// One reference field; a reader that finds no stored field, or fails, leaves the id as it was.
template<class Tag, class TransferFunction>
void TransferStoredReference(InstanceID& id, const char* name, TransferFunction& transfer, TransferMetaFlags metaFlags = kNoTransferFlags)
{
    StoredReference<Tag> reference{id};
    transfer.Transfer(reference, name, metaFlags);
    if constexpr (TransferFunction::IsReadingPPtr() || TransferFunction::IsRemapPPtrTransfer())
        if (!SceneGraphTransfer::ReadFailed(transfer))
            id = reference.id;
}

// A "vector" of references, kept as an array of ids.
template<class Tag, class TransferFunction>
void TransferStoredReferenceArray(dynamic_array<InstanceID>& ids, const char* name, TransferFunction& transfer, TransferMetaFlags metaFlags = kNoTransferFlags)
{
    dynamic_array<StoredReference<Tag>> stored(kMemTempAlloc);
    stored.resize_uninitialized(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        stored[i].id = ids[i];
    transfer.Transfer(stored, name, metaFlags);
    if constexpr (TransferFunction::IsReadingPPtr() || TransferFunction::IsRemapPPtrTransfer())
    {
        if (!SceneGraphTransfer::ReadFailed(transfer))
        {
            ids.resize_uninitialized(stored.size());
            for (size_t i = 0; i < stored.size(); ++i)
                ids[i] = stored[i].id;
        }
    }
}
