#include "Tools/ContentBuilder/GameSaveProbeContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/SaveProbe.h"

GameSaveProbeContent::~GameSaveProbeContent()
{
    if (m_ProbeScript != nullptr)
        Object::DeleteObject(m_ProbeScript);
}

bool GameSaveProbeContent::MakeAssets(const std::string& assetsFile)
{
    m_ProbeScript = MakeScript("Driven", "SaveProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kSaveProbeScriptPathID);
    return true;
}

void GameSaveProbeContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_ProbeScript == nullptr)
        return;
    writer.AddObject(*m_ProbeScript, kSaveProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
}

bool GameSaveProbeContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    if (m_ProbeScript == nullptr)
        return false;
    GameObject& probe = CreateGameObjectWithHideFlags(kSaveProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return AddScriptComponent(probe, *m_ProbeScript) != nullptr;
}
