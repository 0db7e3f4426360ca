#include "Tools/ContentBuilder/GameScreenContent.h"
#include "Game/Core/ScreenController.h"
#include "Game/GameImage.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/ScreenProbe.h"

GameScreenContent::~GameScreenContent()
{
    for (Object* asset : {m_ScreenScript, m_TintScript, m_ProbeScript})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

bool GameScreenContent::MakeAssets(const std::string& assetsFile)
{
    m_ScreenScript = MakeScript("", "ScreenController", kGameAssembly);
    m_TintScript = MakeScript("", "ScreenTintOverlay", kGameAssembly);
    if (m_ScreenScript == nullptr || m_TintScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ScreenScript->GetInstanceID(), "sharedassets0.assets", kScreenControllerScriptPathID);
    m_Identifiers.SetObjectLocation(m_TintScript->GetInstanceID(), "sharedassets0.assets", kScreenTintScriptPathID);
    if (!m_Probes)
        return true;
    m_ProbeScript = MakeScript("Driven", "ScreenProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kScreenProbeScriptPathID);
    return true;
}

void GameScreenContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, kScreenProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

void GameScreenContent::AddSharedAssets(SerializedFileWriter& writer) const
{
    if (m_ScreenScript == nullptr || m_TintScript == nullptr)
        return;
    writer.AddObject(*m_ScreenScript, kScreenControllerScriptPathID);
    writer.AddObject(*m_TintScript, kScreenTintScriptPathID);
}

void GameScreenContent::FillTags(Object& manager)
{
    TagManager* tags = dynamic_pptr_cast<TagManager>(&manager);
    if (tags == nullptr)
        return;
    // The controller's tag is one of the manager's defaults; registered after the sky's when not.
    m_Tag = tags->StringToTag(kScreenControllerTag);
    if (m_Tag < 0)
    {
        m_Tag = TagManager::kFirstUserTag + 1;
        tags->RegisterTag(m_Tag, kScreenControllerTag);
    }
}

bool GameScreenContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    if (m_ScreenScript == nullptr || m_TintScript == nullptr || (m_Probes && m_ProbeScript == nullptr) || m_Tag < 0)
        return false;
    // The controller is the session's start-up prefab: below an inactive root nothing of it runs
    // and no tag search finds it until the start-up's copy is made.
    GameObject& holder = CreateGameObjectWithHideFlags(kScreenPrefabsObjectName, true, 0, kTransformOnly);
    GameObject& screen = CreateGameObjectWithHideFlags(kScreenControllerObjectName, true, 0, kTransformOnly);
    screen.GetTransform().SetParent(holder.GetTransformPtr());
    holder.SetActive(false);
    screen.SetTag(m_Tag);
    GameObject& tint = CreateGameObjectWithHideFlags(kScreenTintObjectName, true, 0, kTransformOnly);
    for (GameObject* gameObject : {&holder, &tint})
        roots.push_back(gameObject);
    for (GameObject* gameObject : {&holder, &screen, &tint})
        levelObjects.push_back(gameObject);
    Object* controller = AddScriptComponent(screen, *m_ScreenScript);
    if (controller == nullptr || AddScriptComponent(tint, *m_TintScript) == nullptr)
        return false;
    m_ScreenComponent = controller->GetInstanceID();
    if (!m_Probes)
        return true;
    GameObject& probe = CreateGameObjectWithHideFlags(kScreenProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    Object* probeScript = AddScriptComponent(probe, *m_ProbeScript);
    if (probeScript == nullptr)
        return false;
    m_ProbeComponent = probeScript->GetInstanceID();
    return true;
}

void GameScreenContent::SetFields(SerializedFileWriter& writer) const
{
    typedef ScriptFieldValue Value;
    if (m_ProbeComponent == 0)
        return;
    writer.SetComponentScriptFields(m_ProbeComponent, ToScriptFieldData({Value::Int("checkFrame", GameScreen::kTintCheckFrame)}));
}

std::vector<ScriptFieldValue> GameScreenContent::SessionFields() const
{
    return {ScriptFieldValue::Reference("startupPrefab", "Component", m_ScreenComponent)};
}
