#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include <algorithm>
#include <set>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

void AssetBundleContainer::SortByName()
{
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const value_type& a, const value_type& b) { return a.first < b.first; });
}

void AssetBundleContainer::Insert(const std::string& name, const AssetInfo& info)
{
    auto at = std::upper_bound(m_Entries.begin(), m_Entries.end(), name, [](const std::string& key, const value_type& entry) { return key < entry.first; });
    m_Entries.insert(at, value_type(name, info));
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_AssetMap.set_empty_key(0);
    m_AssetMap.resize(32);
    // Hidden and never saved: the bundle is the engine's own bookkeeping object.
    SetHideFlags(61);
}

AssetBundle::~AssetBundle() = default;

ArchiveStorageReader* AssetBundle::TakeArchiveReader()
{
    ArchiveStorageReader* reader = m_ArchiveReader;
    m_ArchiveReader = nullptr;
    return reader;
}

void AssetBundle::BuildLookupTables()
{
    m_AssetMap.clear();
    m_AssetMap.resize(32);
    for (const auto& entry : m_Container)
    {
        const InstanceID id = entry.second.asset.GetInstanceID();
        // The empty key of the map: a null reference names no asset.
        if (id == 0)
            continue;
        m_AssetMap.insert(std::make_pair(id, entry.second));
    }
}

const AssetInfo* AssetBundle::FindAsset(InstanceID asset) const
{
    if (asset == 0)
        return nullptr;
    auto found = m_AssetMap.find(asset);
    return found != m_AssetMap.end() ? &found->second : nullptr;
}

bool AssetBundle::AppendAssetPreloads(InstanceID asset, dynamic_array<InstanceID>& out) const
{
    const AssetInfo* info = FindAsset(asset);
    if (info == nullptr)
        return false;
    // A range past the table's end (never written by the builder) is cut at the end.
    const int64_t tableSize = int64_t(m_PreloadTable.size());
    const int64_t begin = info->preloadIndex < 0 ? 0 : info->preloadIndex;
    int64_t end = int64_t(info->preloadIndex) + int64_t(info->preloadSize);
    if (end > tableSize)
        end = tableSize;
    for (int64_t i = begin; i < end; ++i)
        out.push_back(m_PreloadTable[size_t(i)].GetInstanceID());
    return true;
}

void GetSceneNamesOfBundle(const AssetBundle& bundle, std::vector<std::string>& names)
{
    if (!bundle.m_IsStreamedSceneAssetBundle)
        return;
    for (const auto& entry : bundle.m_Container)
    {
        const std::string& path = entry.first;
        const size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
        names.push_back(name);
    }
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllObjects)
{
    GetAssetBundleManager().UnregisterBundle(bundle);
    ArchiveStorageReader* reader = bundle.GetArchiveReader();
    if (reader == nullptr)
    {
        ErrorStringObject("Resource file has already been unloaded.", bundle.GetInstanceID());
        return;
    }
    // The bundle object is deleted below.
    const std::string storagePath = bundle.GetStoragePath();
    const bool fromCache = bundle.IsStorageCacheEntry();
    const InstanceID bundleID = bundle.GetInstanceID();

    std::vector<std::string> paths;
    const std::string mountPath = GetArchiveMountPath(reader->GetNodes().empty() ? std::string() : reader->GetNodes()[0].path);
    for (const ArchiveNode& node : reader->GetNodes())
        if ((node.flags & ArchiveNodeFlags::SerializedFile) != 0)
            paths.push_back(JoinPath(mountPath, node.path));

    if (unloadAllObjects)
    {
        // Scene objects are not tied to the bundle's files once loaded; the bundle keeps their
        // ids. Game objects go first, through the high-level destroy, so that they leave their
        // scene and take their components along; what remains are the scene's other objects.
        for (InstanceID id : bundle.GetSceneObjects())
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindObjectInMemory(id)))
                DestroyObjectHighLevel(gameObject, 1);
        for (InstanceID id : bundle.GetSceneObjects())
            if (Object* object = FindObjectInMemory(id))
                DestroyObjectHighLevel(object, 1);
    }
    PersistentManager* manager = GetPersistentManager();
    for (const std::string& path : paths)
    {
        if (manager == nullptr)
            break;
        if (unloadAllObjects)
        {
            std::set<InstanceID> ids;
            manager->CollectLoadedInstanceIDsOfPath(path, ids);
            ids.erase(bundleID);
            ObjectMapAutoLock lock;
            for (InstanceID id : ids)
                if (Object* object = FindObjectInMemory(id))
                    Object::DeleteObjectInternal(object);
        }
        manager->UnloadStream(path, false);
    }
    bundle.TakeArchiveReader();
    UnloadObjectByInstanceID(bundleID);
    for (const std::string& path : paths)
        if (manager != nullptr)
            manager->ForgetFileInstanceIDs(path);
    GetAssetBundleFileSystem().UnmountReader(reader);
    reader->Release();
    if (!storagePath.empty())
    {
        if (fromCache)
            GetCachingManager().ReleaseCachedEntry(storagePath);
        else
            DeleteFileOrDirectory(storagePath, true);
    }
}

void UnloadAllAssetBundles()
{
    if (Object::FindClassInfo(kClassID_AssetBundle) == nullptr)
        return;
    dynamic_array<Object*> bundles(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID_AssetBundle, bundles, false);
    for (Object* object : bundles)
    {
        AssetBundle* bundle = static_cast<AssetBundle*>(object);
        if (bundle->GetArchiveReader() != nullptr)
            UnloadAssetBundle(*bundle, false);
    }
}

void RegisterAssetBundleClass()
{
    AssetBundle::RegisterClass();
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<AssetBundle>();
}
