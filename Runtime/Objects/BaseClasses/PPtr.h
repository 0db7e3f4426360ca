// A persistent reference to an engine object: an instance id in memory, serialized as the pair
// "m_FileID" (int) and "m_PathID" (SInt64). Dereferencing finds the object in the instance-id map
// or loads it through the persistent manager.
#pragma once
#include <cstdint>
#include <cstdio>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"

// "PPtr<" + class name + ">", built once per referenced class.
template<class T>
const char* PPtrTypeString()
{
    static const struct Holder
    {
        char text[96];
        Holder() { std::snprintf(text, sizeof(text), "PPtr<%s>", T::GetClassStringStatic()); }
    } holder;
    return holder.text;
}

template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(InstanceID id) : m_InstanceID(id) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID id) { m_InstanceID = id; }

    // 0 gives null; an id that is not in memory is loaded from its file.
    T* Get() const { return dynamic_pptr_cast<T>(IDToPointer(m_InstanceID)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString() { return PPtrTypeString<T>(); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferPPtr(m_InstanceID, transfer); }

private:
    InstanceID m_InstanceID;
};

// The two stored fields of a reference, shared by every backend: under kReadWriteFromSerializedFile
// the instance id is converted to and from (file id, path id); otherwise the file id is the
// instance id itself and the path id is 0.
template<class TransferFunction>
void TransferPPtr(InstanceID& instanceID, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.RemapInstanceID(instanceID);
    }
    else if (transfer.NeedsInstanceIDRemapping())
    {
        LocalIdentifierInFile identifier{0, 0};
        if constexpr (TransferFunction::IsWritingPPtr())
            InstanceIDToLocalIdentifier(instanceID, identifier);
        transfer.Transfer(identifier.fileID, "m_FileID", kTransferMetaHidden);
        transfer.Transfer(identifier.pathID, "m_PathID", kTransferMetaHidden);
        if constexpr (TransferFunction::IsReadingPPtr())
            LocalIdentifierToInstanceID(identifier, instanceID);
    }
    else
    {
        int32_t fileID = instanceID;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID", kTransferMetaHidden);
        transfer.Transfer(pathID, "m_PathID", kTransferMetaHidden);
        if constexpr (TransferFunction::IsReadingPPtr())
            instanceID = fileID;
    }
}
