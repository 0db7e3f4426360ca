#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include <algorithm>
#include <unordered_set>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
RuntimeStatic<AssetBundleManager> s_Manager(kMemSerialization, 16, "AssetBundle", "AssetBundleManager", kRuntimeStaticCreateOnInit, 0);

typedef std::pair<std::string, AssetBundle*> NamedBundle;
bool NameLess(const NamedBundle& entry, const std::string& name) { return entry.first < name; }
}

AssetBundleManager& GetAssetBundleManager()
{
    if (s_Manager.Get() == nullptr)
        s_Manager.Create();
    return *s_Manager.Get();
}

void AssetBundleManager::RegisterBundle(AssetBundle& bundle)
{
    std::vector<std::string> scenes;
    GetSceneNamesOfBundle(bundle, scenes);
    Mutex::AutoLock lock(m_Lock);
    if (!bundle.m_AssetBundleName.empty())
    {
        auto at = std::lower_bound(m_Bundles.begin(), m_Bundles.end(), bundle.m_AssetBundleName, &NameLess);
        if (at != m_Bundles.end() && at->first == bundle.m_AssetBundleName)
            at->second = &bundle;
        else
            m_Bundles.insert(at, NamedBundle(bundle.m_AssetBundleName, &bundle));
    }
    for (const std::string& scene : scenes)
        if (!m_Scenes.emplace(scene, &bundle).second)
            WarningString(FormatString("Level '%s' is already registered with another AssetBundle", scene.c_str()).c_str());
}

void AssetBundleManager::UnregisterBundle(AssetBundle& bundle)
{
    std::vector<std::string> scenes;
    GetSceneNamesOfBundle(bundle, scenes);
    Mutex::AutoLock lock(m_Lock);
    if (!bundle.m_AssetBundleName.empty())
    {
        auto at = std::lower_bound(m_Bundles.begin(), m_Bundles.end(), bundle.m_AssetBundleName, &NameLess);
        if (at != m_Bundles.end() && at->first == bundle.m_AssetBundleName)
            m_Bundles.erase(at);
    }
    for (const std::string& scene : scenes)
    {
        auto found = m_Scenes.find(scene);
        if (found != m_Scenes.end() && found->second == &bundle)
            m_Scenes.erase(found);
    }
}

AssetBundle* AssetBundleManager::FindBundleOfScenePath(const std::string& scenePath)
{
    std::vector<std::pair<std::string, AssetBundle*>> scenes;
    {
        Mutex::AutoLock lock(m_Lock);
        scenes.assign(m_Scenes.begin(), m_Scenes.end());
    }
    for (const auto& scene : scenes)
        if (std::string(GetScenePathInBundle(scene.first).c_str()) == scenePath)
            return scene.second;
    return nullptr;
}

AssetBundle* AssetBundleManager::FindBundleByName(const std::string& name)
{
    auto at = std::lower_bound(m_Bundles.begin(), m_Bundles.end(), name, &NameLess);
    return at != m_Bundles.end() && at->first == name ? at->second : nullptr;
}

size_t AssetBundleManager::GetBundleCount()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Bundles.size();
}

EngineString AssetBundleManager::GetScenePathInBundle(const std::string& sceneName)
{
    Mutex::AutoLock lock(m_Lock);
    auto found = m_Scenes.find(sceneName);
    if (found == m_Scenes.end())
        return EngineString();
    ArchiveStorageReader* reader = found->second->GetArchiveReader();
    if (reader == nullptr || !reader->IsDirectoryComplete() || reader->GetNodes().empty())
        return EngineString();
    const std::string mountPath = GetArchiveMountPath(reader->GetNodes()[0].path);
    return EngineString(JoinPath(mountPath, "BuildPlayer-" + sceneName).c_str());
}

void AssetBundleManager::CollectClosure(AssetBundle* bundle, const std::vector<std::string>& dependencies, const dynamic_array<InstanceID>& ids,
                                        std::vector<InstanceID>& out, std::vector<InstanceID>& seen)
{
    // An explicit stack instead of recursion: a bundle's preload table can be long and deep.
    struct Pending
    {
        AssetBundle* bundle;
        std::vector<std::string> dependencies;
        std::vector<InstanceID> ids;
    };
    std::vector<Pending> stack;
    stack.push_back(Pending{bundle, dependencies, std::vector<InstanceID>(ids.begin(), ids.end())});
    std::unordered_set<InstanceID> seenSet(seen.begin(), seen.end());
    while (!stack.empty())
    {
        Pending work = std::move(stack.back());
        stack.pop_back();
        for (InstanceID id : work.ids)
        {
            if (!seenSet.insert(id).second)
                continue;
            out.push_back(id);
            if (FindObjectInMemory(id) != nullptr)
                continue;
            dynamic_array<InstanceID> preloads(kMemTempAlloc);
            AssetBundle* holder = nullptr;
            {
                Mutex::AutoLock lock(m_Lock);
                if (work.bundle != nullptr && work.bundle->AppendAssetPreloads(id, preloads))
                    holder = work.bundle;
                for (size_t i = 0; holder == nullptr && i < work.dependencies.size(); ++i)
                {
                    AssetBundle* candidate = FindBundleByName(work.dependencies[i]);
                    if (candidate != nullptr && candidate->AppendAssetPreloads(id, preloads))
                        holder = candidate;
                }
            }
            if (holder != nullptr && !preloads.empty())
                stack.push_back(Pending{holder, holder->m_Dependencies, std::vector<InstanceID>(preloads.begin(), preloads.end())});
        }
    }
    seen.assign(seenSet.begin(), seenSet.end());
}

void AssetBundleManager::CollectPreloadObjects(AssetBundle* bundle, const std::vector<std::string>& dependencies, bool scriptsOnly,
                                               dynamic_array<InstanceID>& ids)
{
    if (ids.empty())
        return;
    std::vector<InstanceID> candidates;
    if (dependencies.empty())
        candidates.assign(ids.begin(), ids.end());
    else
    {
        std::vector<InstanceID> seen;
        CollectClosure(bundle, dependencies, ids, candidates, seen);
    }
    struct Keyed
    {
        int scriptKey;
        int32_t fileIndex;
        int64_t localID;
        InstanceID id;
    };
    std::vector<Keyed> kept;
    PersistentManager* manager = GetPersistentManager();
    for (InstanceID id : candidates)
    {
        const int classID = manager != nullptr ? manager->GetClassIDOfInstanceID(id) : -1;
        if (scriptsOnly && classID != kClassID_MonoScript)
            continue;
        SerializedObjectKey key{};
        if (manager == nullptr || !manager->InstanceIDToObjectKey(id, key))
        {
            key.serializedFileIndex = -1;
            key.pathID = 0;
        }
        kept.push_back(Keyed{classID == kClassID_MonoScript ? -1 : 0, key.serializedFileIndex, key.pathID, id});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        if (a.scriptKey != b.scriptKey)
            return a.scriptKey < b.scriptKey;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localID < b.localID;
    });
    ids.clear();
    for (const Keyed& entry : kept)
        ids.push_back(entry.id);
}
