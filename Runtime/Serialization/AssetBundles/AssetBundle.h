// AssetBundle: the table of contents of a loaded bundle (which assets it offers under which
// names, what must load with each, its name, its dependencies, whether it carries scenes) and the
// owner of the archive its files are mounted from. A bundle goes away only through Unload.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class ArchiveStorageReader;

struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString(const void* = nullptr) { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// Asset path names to their AssetInfo, kept sorted by name; several entries may share a name, in
// the order they were read. Stored as a "map".
class AssetBundleContainer
{
public:
    typedef std::string key_type;
    typedef AssetInfo mapped_type;
    typedef std::pair<std::string, AssetInfo> value_type;
    typedef std::vector<value_type> Entries;

    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(*this);
        if constexpr (TransferFunction::IsReading())
            SortByName();
    }

    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void clear() { m_Entries.clear(); }
    void swap(AssetBundleContainer& other) { m_Entries.swap(other.m_Entries); }
    Entries::iterator begin() { return m_Entries.begin(); }
    Entries::iterator end() { return m_Entries.end(); }
    Entries::const_iterator begin() const { return m_Entries.begin(); }
    Entries::const_iterator end() const { return m_Entries.end(); }
    // Appends; readers sort once they are done (equal names keep their order).
    void insert_or_assign(std::string name, AssetInfo info) { m_Entries.emplace_back(std::move(name), info); }
    // Inserts at its sorted place, after the entries of an equal name.
    void Insert(const std::string& name, const AssetInfo& info);
    void SortByName();

private:
    Entries m_Entries;
};

class AssetBundle : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, false)
public:
    enum { kClassVersion = 3 };

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    bool IsLeafAsset() const override { return true; }

    // Rebuilds the asset map from the container (every transfer ends with it).
    void BuildLookupTables();
    // Appends the asset's range of the preload table; false when the asset is not in the bundle.
    bool AppendAssetPreloads(InstanceID asset, dynamic_array<InstanceID>& out) const;
    // The AssetInfo of an asset, or null.
    const AssetInfo* FindAsset(InstanceID asset) const;

    // The archive whose files the bundle's objects come from; the bundle owns the reference.
    ArchiveStorageReader* GetArchiveReader() const { return m_ArchiveReader; }
    void SetArchiveReader(ArchiveStorageReader* reader) { m_ArchiveReader = reader; }
    ArchiveStorageReader* TakeArchiveReader();
    // Where the bundle's data is stored and whether that is a bundle-cache entry (released there)
    // rather than a private folder (deleted).
    void SetStorage(const std::string& path, bool isCacheEntry)
    {
        m_StoragePath = path;
        m_StorageIsCacheEntry = isCacheEntry;
    }
    const std::string& GetStoragePath() const { return m_StoragePath; }
    bool IsStorageCacheEntry() const { return m_StorageIsCacheEntry; }
    // The objects scene loads from this bundle made; Unload(true) destroys those still alive.
    void AddSceneObjects(const InstanceID* ids, size_t count) { m_SceneObjectIDs.insert(m_SceneObjectIDs.end(), ids, ids + count); }
    const std::vector<InstanceID>& GetSceneObjects() const { return m_SceneObjectIDs; }

    std::vector<PPtr<Object>> m_PreloadTable;
    AssetBundleContainer m_Container;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    std::string m_AssetBundleName;
    std::vector<std::string> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    OpenHashMap<InstanceID, AssetInfo, kMemSerialization> m_AssetMap;
    ArchiveStorageReader* m_ArchiveReader = nullptr;
    std::string m_StoragePath;
    bool m_StorageIsCacheEntry = false;
    std::vector<InstanceID> m_SceneObjectIDs;
};

// The scene names a bundle carries: empty unless it is a streamed-scene bundle; otherwise each
// container name's last path component without its extension.
void GetSceneNamesOfBundle(const AssetBundle& bundle, std::vector<std::string>& names);

// Unregisters the bundle, unloads its serialized files (with unloadAllObjects, deleting every
// object loaded from them first), destroys the bundle object, unmounts and releases the archive
// and discards the stored data.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllObjects);

// Unloads every loaded bundle, keeping the objects loaded from them (the engine clean-up).
void UnloadAllAssetBundles();

// Registers the class and its transfers and rebuilds the class tables, for environments without
// the player, whose class list registers the class.
void RegisterAssetBundleClass();

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsReading())
    {
        // Only a stored m_RuntimeCompatibility vouches for this runtime: older forms lack it, and
        // a stored tree without it leaves it 0.
        m_RuntimeCompatibility = 0;
        if (transfer.IsOldVersion(1))
        {
            // The first form: names straight to objects, nothing else.
            std::map<std::string, PPtr<Object>> oldContainer;
            PPtr<Object> oldMainAsset;
            transfer.Transfer(oldContainer, "m_Container");
            transfer.Transfer(oldMainAsset, "m_MainAsset");
            m_Container.clear();
            for (const auto& entry : oldContainer)
            {
                AssetInfo info;
                info.asset = entry.second;
                m_Container.insert_or_assign(entry.first, info);
            }
            m_MainAsset = AssetInfo();
            m_MainAsset.asset = oldMainAsset;
            BuildLookupTables();
            return;
        }
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    if (!transfer.IsOldVersion(2))
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
    BuildLookupTables();
}
