#include "Tools/ContentBuilder/WorldContent.h"
#include <cctype>
#include "Game/World/WorldFiles.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

WorldContent::~WorldContent()
{
    for (Object* asset : m_Assets)
        Object::DeleteObject(asset);
}

int64_t WorldContent::MakeAssets(const std::string& assetsFile, int64_t firstPathID)
{
    int64_t pathID = firstPathID;
    for (const BuiltInWorldText& world : BuiltInWorldDocuments())
    {
        auto* asset = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
        asset->SetDefaultValues();
        asset->SetName((kBuiltInWorldPrefix + world.name).c_str());
        asset->AssignScript(EngineString(world.xml.c_str(), world.xml.size()));
        m_Identifiers.SetObjectLocation(asset->GetInstanceID(), assetsFile, pathID++);
        m_Assets.push_back(asset);
    }
    return pathID;
}

void WorldContent::AddAssets(SerializedFileWriter& writer) const
{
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
