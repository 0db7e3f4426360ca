#include "Tools/ContentBuilder/WorldContent.h"
#include <cctype>
#include "Game/World/WorldFiles.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/WorldProbe.h"

WorldContent::~WorldContent()
{
    for (Object* asset : m_Assets)
        Object::DeleteObject(asset);
    if (m_ProbeScript != nullptr)
        Object::DeleteObject(m_ProbeScript);
}

int64_t WorldContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    int64_t pathID = firstPathID;
    for (const BuiltInWorldText& world : BuiltInWorldDocuments(m_LaneWall))
    {
        auto* asset = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
        asset->SetDefaultValues();
        asset->SetName((kBuiltInWorldPrefix + world.name).c_str());
        asset->AssignScript(EngineString(world.xml.c_str(), world.xml.size()));
        m_Identifiers.SetObjectLocation(asset->GetInstanceID(), assetsFile, pathID++);
        m_Assets.push_back(asset);
    }
    if (!m_Probes)
        return pathID;
    m_ProbeScript = MakeScript("Driven", "WorldProbe", kDrivenScriptAssembly);
    if (m_ProbeScript == nullptr)
        return -1;
    m_Identifiers.SetObjectLocation(m_ProbeScript->GetInstanceID(), assetsFile, kWorldProbeScriptPathID);
    return pathID;
}

void WorldContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_ProbeScript != nullptr)
    {
        writer.AddObject(*m_ProbeScript, kWorldProbeScriptPathID);
        preload.m_Assets.push_back(PPtr<Object>(m_ProbeScript));
    }
    std::string path;
    int64_t pathID = 0;
    for (Object* asset : m_Assets)
        if (m_Identifiers.GetObjectLocation(asset->GetInstanceID(), path, pathID))
            writer.AddObject(*asset, pathID);
}

void WorldContent::FillResources(Object& resourceManager) const
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&resourceManager);
    if (resources == nullptr)
        return;
    for (Object* asset : m_Assets)
    {
        // The table holds its paths in lower case, as lookups compare them.
        std::string path = asset->GetName();
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        resources->AddResource(path.c_str(), asset->GetInstanceID());
    }
}

bool WorldContent::AddProbe(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (!m_Probes)
        return true;
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& probe = CreateGameObjectWithHideFlags(kWorldProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return m_ProbeScript != nullptr && AddScriptComponent(probe, *m_ProbeScript) != nullptr;
}
