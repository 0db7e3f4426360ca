// The project's tags (named 16-bit ids carried by game objects), the names of the 32 layers, and
// the ordered sorting layers used by renderers. A global manager in manager-table slot 2.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

struct SortingLayerEntry
{
    EngineString name;
    uint32_t uniqueID = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

class TagManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, false)
public:
    enum { kLayerCount = 32, kFirstUserTag = 20000, kLastUserTag = 30000, kFirstUserLayer = 8 };

    TagManager(MemoryLabel label, ObjectCreationMode mode);

    void SetDefaultValues() override { Reset(); }
    bool IsLeafAsset() const override { return true; }
    // Built-in tags, layer names and the single "Default" sorting layer.
    void Reset() override;

    // -1 when no tag has the name.
    int StringToTag(const char* name) const;
    // "" when the id is unknown.
    const EngineString& TagToString(int tag) const;
    // -1 when no layer has the name.
    int LayerFromName(const char* name) const;
    // Logs "Layer index out of bounds" for indices outside 0-31 and gives "".
    const EngineString& LayerToName(int index) const;
    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;

    void RegisterTag(int tag, const char* name);
    void RegisterLayer(int index, const char* name);
    void AddDefaultSortingLayerIfMissing();

    typedef std::vector<SortingLayerEntry, StlLabelAllocator<SortingLayerEntry, kMemSTL>> SortingLayers;
    const SortingLayers& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    typedef std::vector<EngineString, StlLabelAllocator<EngineString, kMemSTL>> StringList;
    void UpdateDefaultSortingLayerIndex();

    std::map<EngineString, int, std::less<EngineString>, StlLabelAllocator<std::pair<const EngineString, int>, kMemSTL>> m_TagIDs;
    std::map<int, EngineString, std::less<int>, StlLabelAllocator<std::pair<const int, EngineString>, kMemSTL>> m_TagNames;
    std::map<EngineString, int, std::less<EngineString>, StlLabelAllocator<std::pair<const EngineString, int>, kMemSTL>> m_LayerIDs;
    EngineString m_LayerNames[kLayerCount];
    SortingLayers m_SortingLayers;
    int m_DefaultSortingLayerIndex;
};

TagManager* GetTagManager();

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Tags and layers are serialized as lists; 0x800 is their meta flag in stored type trees.
    const int kListMetaFlags = 0x800;

    if constexpr (TransferFunction::IsReading())
    {
        Reset();
        StringList tags;
        transfer.Transfer(tags, "tags", kListMetaFlags);
        int nextTag = kFirstUserTag;
        for (const EngineString& tag : tags)
            if (!tag.empty())
                RegisterTag(nextTag++, tag.c_str());

        if (transfer.IsOldVersion(1))
        {
            for (int i = 0; i < kLayerCount; ++i)
            {
                EngineString name;
                std::string field = FormatString(i < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", i);
                transfer.Transfer(name, field.c_str());
                if (i >= kFirstUserLayer && !name.empty())
                    RegisterLayer(i, name.c_str());
            }
        }
        else
        {
            StringList layers;
            transfer.Transfer(layers, "layers", kListMetaFlags);
            int count = layers.size() < size_t(kLayerCount) ? int(layers.size()) : int(kLayerCount);
            for (int i = kFirstUserLayer; i < count; ++i)
                RegisterLayer(i, layers[size_t(i)].c_str());
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        AddDefaultSortingLayerIfMissing();
        UpdateDefaultSortingLayerIndex();
    }
    else
    {
        StringList tags;
        for (auto it = m_TagNames.lower_bound(kFirstUserTag); it != m_TagNames.end() && it->first <= kLastUserTag; ++it)
            tags.push_back(it->second);
        transfer.Transfer(tags, "tags", kListMetaFlags);
        StringList layers(m_LayerNames, m_LayerNames + kLayerCount);
        transfer.Transfer(layers, "layers", kListMetaFlags);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
}
