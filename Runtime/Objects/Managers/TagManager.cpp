#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    const EngineString& EmptyString()
    {
        static const EngineString s_Empty;
        return s_Empty;
    }
}

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_DefaultSortingLayerIndex(0) {}

TagManager* GetTagManager() { return static_cast<TagManager*>(GetManagerFromContext(kTagManager)); }

void TagManager::Reset()
{
    m_TagIDs.clear();
    m_TagNames.clear();
    m_LayerIDs.clear();
    for (EngineString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    defaultLayer.uniqueID = 0;
    m_SortingLayers.push_back(defaultLayer);
    m_DefaultSortingLayerIndex = 0;

    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
    RegisterLayer(5, "UI");
}

void TagManager::RegisterTag(int tag, const char* name)
{
    EngineString key(name);
    if (!m_TagIDs.insert(std::make_pair(key, tag)).second && !key.empty())
        VEXEL_LOG_AT((EngineString("Default GameObject Tag: ") + key + " already registered").c_str(), kLogModeLog, GetInstanceID());
    if (!m_TagNames.insert(std::make_pair(tag, key)).second)
        VEXEL_LOG_AT((EngineString("Default GameObject Tag for name: ") + key + " already registered").c_str(), kLogModeLog, GetInstanceID());
}

void TagManager::RegisterLayer(int index, const char* name)
{
    if (index < 0 || index >= kLayerCount)
    {
        ErrorStringObject("Layer index out of bounds", GetInstanceID());
        return;
    }
    EngineString key(name);
    if (!m_LayerIDs.insert(std::make_pair(key, index)).second && !key.empty())
        VEXEL_LOG_AT((EngineString("Default GameObject BitMask: ") + key + " already registered").c_str(), kLogModeLog, GetInstanceID());
    if (m_LayerNames[index].empty())
        m_LayerNames[index] = key;
    else
        VEXEL_LOG_AT((EngineString("Default GameObject BitMask for name: ") + key + " already registered").c_str(), kLogModeLog, GetInstanceID());
}

int TagManager::StringToTag(const char* name) const
{
    auto it = m_TagIDs.find(EngineString(name != nullptr ? name : ""));
    return it == m_TagIDs.end() ? -1 : it->second;
}

const EngineString& TagManager::TagToString(int tag) const
{
    auto it = m_TagNames.find(tag);
    return it == m_TagNames.end() ? EmptyString() : it->second;
}

int TagManager::LayerFromName(const char* name) const
{
    auto it = m_LayerIDs.find(EngineString(name != nullptr ? name : ""));
    return it == m_LayerIDs.end() ? -1 : it->second;
}

const EngineString& TagManager::LayerToName(int index) const
{
    if (index < 0 || index >= kLayerCount)
    {
        ErrorStringObject("Layer index out of bounds", GetInstanceID());
        return EmptyString();
    }
    return m_LayerNames[index];
}

int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return int(i) - m_DefaultSortingLayerIndex;
    return 0;
}

void TagManager::AddDefaultSortingLayerIfMissing()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.uniqueID == 0)
            return;
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    defaultLayer.uniqueID = 0;
    m_SortingLayers.insert(m_SortingLayers.begin(), defaultLayer);
}

void TagManager::UpdateDefaultSortingLayerIndex()
{
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = int(i);
            return;
        }
}
