// BuildSettings: the global manager (slot 10) that describes the build the player runs: the scenes
// in build order, the rendering features it was made with, its engine version and the layout
// hashes that decide whether an asset bundle still matches this player. Read-only at run time.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Misc/StoredHash128.h"

// A map stored as its (key, value) records in the order they were read, looked up by binary
// search: the build writes keys ascending, so nothing is sorted or rebuilt at load.
template<class Key, class Value>
class StoredOrderMap
{
public:
    typedef Key key_type;
    typedef Value mapped_type;
    typedef std::pair<Key, Value> value_type;

    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleMap(*this); }

    size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }
    void clear() { m_Records.clear(); }
    void swap(StoredOrderMap& other) { m_Records.swap(other.m_Records); }
    value_type* begin() { return m_Records.begin(); }
    value_type* end() { return m_Records.end(); }
    const value_type* begin() const { return m_Records.begin(); }
    const value_type* end() const { return m_Records.end(); }
    // Appends in stored order (the readers' insertion).
    void insert_or_assign(Key key, Value value) { m_Records.push_back(value_type(key, value)); }

    // Lower bound of the key over the stored order; null unless that record has the key.
    const Value* Find(const Key& key) const
    {
        const value_type* first = m_Records.begin();
        size_t count = m_Records.size();
        while (count > 0)
        {
            const size_t half = count / 2;
            if (first[half].first < key)
            {
                first += half + 1;
                count -= half + 1;
            }
            else
                count = half;
        }
        return first != m_Records.end() && !(key < first->first) && !(first->first < key) ? &first->second : nullptr;
    }

private:
    dynamic_array<value_type> m_Records{kMemSTL};
};

class BuildSettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager, false)
public:
    enum { kGraphicsAPIOpenGLES2 = 8, kGraphicsAPIOpenGLES3 = 11, kGraphicsAPIMetal = 16 };
    typedef std::vector<EngineString, StlLabelAllocator<EngineString, kMemSTL>> StringArray;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    // Derives the level file names and the numeric version.
    void AwakeAfterLoad(int mode) override;

    // "level%d" of the index; "" when the index is out of range.
    EngineString GetLevelPathName(int index) const;
    // The build index of the first scene the name designates (its file name without extension,
    // or its path without extension below its top folder, ignoring ASCII case); -1 when none.
    int GetSceneIndex(const char* name) const;
    // The all-zero hash when the key is not stored.
    Hash128 GetRuntimeClassHash(int32_t classID) const;
    Hash128 GetScriptHash(const Hash128& scriptHash) const;

    StringArray scenes;
    StringArray preloadedPlugins;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasClusterRendering = false;
    EngineString m_Version;
    EngineString m_AuthToken;
    StoredOrderMap<int32_t, StoredHash128> runtimeClassHashes;
    StoredOrderMap<StoredHash128, StoredHash128> scriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs{kMemDynamicArray};

    // Not serialized: one file name per scene, and m_Version as a comparable number.
    StringArray m_LevelNames;
    int32_t m_NumericVersion = 0;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The manager in slot 10; GetBuildSettingsPtr is null when none is loaded.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    transfer.Transfer(scriptHashes, "scriptHashes");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}
