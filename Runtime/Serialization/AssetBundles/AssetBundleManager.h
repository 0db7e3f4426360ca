// The process-wide registry of loaded asset bundles: bundles by name (for dependencies) and the
// scenes that streamed-scene bundles carry. Used from the main thread and the preload thread.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class AssetBundle;

class AssetBundleManager
{
public:
    void RegisterBundle(AssetBundle& bundle);
    void UnregisterBundle(AssetBundle& bundle);
    // Binary search by byte-wise name; the caller holds the lock.
    AssetBundle* FindBundleByName(const std::string& name);
    // "archive:/<prefix>BuildPlayer-<scene>" of the bundle that carries the scene, or empty.
    EngineString GetScenePathInBundle(const std::string& sceneName);
    // Main thread: the loaded bundle whose scene lives at scenePath, or null.
    AssetBundle* FindBundleOfScenePath(const std::string& scenePath);
    // Widens ids with what the listed objects need from the bundles (bundle first, then the named
    // dependencies), without duplicates when there are dependencies, sorted for loading.
    void CollectPreloadObjects(AssetBundle* bundle, const std::vector<std::string>& dependencies, bool scriptsOnly, dynamic_array<InstanceID>& ids);

    size_t GetBundleCount();
    Mutex& GetLock() { return m_Lock; }

private:
    void CollectClosure(AssetBundle* bundle, const std::vector<std::string>& dependencies, const dynamic_array<InstanceID>& ids,
                        std::vector<InstanceID>& out, std::vector<InstanceID>& seen);

    std::vector<std::pair<std::string, AssetBundle*>> m_Bundles;
    std::map<std::string, AssetBundle*> m_Scenes;
    Mutex m_Lock;
};

AssetBundleManager& GetAssetBundleManager();
