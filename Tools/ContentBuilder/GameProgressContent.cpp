#include "Tools/ContentBuilder/GameProgressContent.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Game/GameImage.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/ProgressProbe.h"

GameProgressContent::~GameProgressContent()
{
    for (Object* asset : {m_CatalogScript, m_ProbeScript})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

bool GameProgressContent::MakeAssets(const std::string& assetsFile)
{
    m_CatalogScript = MakeScript("", "ProgressionCatalog", kGameAssembly);
    if (m_CatalogScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_CatalogScript->GetInstanceID(), "sharedassets0.assets", kProgressionScriptPathID);
    if (!m_Probes)
        return true;
    m_ProbeScript = MakeScript("Driven", "ProgressProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kProgressProbeScriptPathID);
    return true;
}

void GameProgressContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, kProgressProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

void GameProgressContent::AddSharedAssets(SerializedFileWriter& writer) const
{
    if (m_CatalogScript != nullptr)
        writer.AddObject(*m_CatalogScript, kProgressionScriptPathID);
}

bool GameProgressContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    if (m_CatalogScript == nullptr || (m_Probes && m_ProbeScript == nullptr))
        return false;
    GameObject& catalog = CreateGameObjectWithHideFlags(kProgressionObjectName, true, 0, kTransformOnly);
    roots.push_back(&catalog);
    levelObjects.push_back(&catalog);
    Object* component = AddScriptComponent(catalog, *m_CatalogScript);
    if (component == nullptr)
        return false;
    m_CatalogComponent = component->GetInstanceID();
    if (!m_Probes)
        return true;
    GameObject& probe = CreateGameObjectWithHideFlags(kProgressProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return AddScriptComponent(probe, *m_ProbeScript) != nullptr;
}

ScriptFieldValues GameProgressContent::SessionFields() const
{
    return {ScriptFieldValue::Reference("progression", "ProgressionCatalog", m_CatalogComponent)};
}

void GameProgressContent::SetFields(SerializedFileWriter& writer) const
{
    typedef ScriptFieldValue Value;
    if (m_CatalogComponent == 0)
        return;
    std::vector<ScriptFieldValues> levels, goals, items, options;
    for (const GameProgress::LevelStep& step : GameProgress::kLevelSteps)
    {
        std::vector<int32_t> unlocks;
        for (int32_t item : step.items)
            if (item != 0 || unlocks.empty())
                unlocks.push_back(item);
        levels.push_back({Value::Ints("items", unlocks), Value::Int("cost", step.cost)});
    }
    for (const GameProgress::Goal& goal : GameProgress::kGoals)
        goals.push_back({Value::Int("stat", goal.stat), Value::Bool("usesSlotCounter", goal.usesSlotCounter), Value::Int("target", goal.target),
                         Value::Int("reward", goal.reward)});
    for (const GameProgress::Item& item : GameProgress::kItems)
        items.push_back({Value::Int("item", item.item), Value::Reference("asset", "Object", 0), Value::String("iconName", item.icon)});
    // The decals' definitions carry their textures (GameLoadoutContent.h).
    for (int64_t i = 0; i < GameLoadout::kDecalCount; ++i)
        items.push_back({Value::Int("item", GameLoadout::kDecals[i].item),
                         Value::Reference("asset", "Object", m_Identifiers.GetOrAssignInstanceID("sharedassets0.assets", GameLoadout::DecalTexturePathID(i))),
                         Value::String("iconName", GameLoadout::kDecals[i].name)});
    for (const GameProgress::Option& option : GameProgress::kOptions)
        options.push_back({Value::String("iconName", option.icon), Value::Int("item", option.item), Value::Int("upgrades", option.upgrades)});
    writer.SetComponentScriptFields(
        m_CatalogComponent,
        ToScriptFieldData({Value::Records("levels", "LevelEntry", {Value::Ints("items", {}), Value::Int("cost", 0)}, levels),
                           Value::Records("goals", "GoalDefinition",
                                          {Value::Int("stat", 0), Value::Bool("usesSlotCounter", false), Value::Int("target", 0), Value::Int("reward", 0)},
                                          goals),
                           Value::Records("items", "ItemDefinition",
                                          {Value::Int("item", 0), Value::Reference("asset", "Object", 0), Value::String("iconName", "")}, items),
                           Value::Records("loadoutOptions", "LoadoutOption", {Value::String("iconName", ""), Value::Int("item", 0), Value::Int("upgrades", 0)},
                                          options),
                           Value::Int("statCount", 0)}));
}
