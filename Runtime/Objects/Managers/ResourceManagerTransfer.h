// The serialized fields of ResourceManager, shared by every transfer backend: "m_Container" as a
// "map" of (path, PPtr<Object>) pairs in key order and "m_DependentAssets" as a "vector" of
// dependency records. The backends instantiate it where the class list registers its transfers.
#pragma once
#include <utility>
#include <vector>
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<class TransferFunction>
void ResourceManagerDependency::Transfer(TransferFunction& transfer)
{
    TransferStoredReference<StoredObject>(object, "m_Object", transfer);
    TransferStoredReferenceArray<StoredObject>(dependencies, "m_Dependencies", transfer);
}

namespace ResourceManagerTransfer
{
    // The container as stored: an array of pairs that keeps entries with equal keys, which a map
    // transfer would fold into one.
    struct StoredContainer
    {
        typedef std::pair<EngineString, StoredReference<StoredObject>> Entry;
        std::vector<Entry, StlLabelAllocator<Entry, kMemResource>> entries;

        static const char* GetTypeString() { return "map"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(entries); }
    };
}

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);

    ResourceManagerTransfer::StoredContainer stored;
    stored.entries.reserve(m_Container.size());
    for (const auto& entry : m_Container)
        stored.entries.push_back(std::make_pair(entry.first, StoredReference<StoredObject>{entry.second}));
    transfer.Transfer(stored, "m_Container");

    if constexpr (TransferFunction::IsReading())
    {
        if (!SceneGraphTransfer::ReadFailed(transfer))
        {
            m_Container.clear();
            for (const auto& entry : stored.entries)
                m_Container.insert(std::make_pair(entry.first, entry.second.id));
        }
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        size_t i = 0;
        for (auto& entry : m_Container)
            entry.second = stored.entries[i++].second.id;
    }

    if constexpr (TransferFunction::IsReading())
    {
        // Read into a copy, so that data that ends early leaves the table as it was; a reader that
        // finds no stored field keeps the current records.
        DependentAssets read(m_DependentAssets);
        transfer.Transfer(read, "m_DependentAssets");
        if (!SceneGraphTransfer::ReadFailed(transfer))
        {
            m_DependentAssets.swap(read);
            SortDependentAssets();
        }
    }
    else
    {
        transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    }
}
