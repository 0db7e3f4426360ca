#include "Runtime/Serialization/AssetBundles/BundleAssetRequestOperation.h"
#include <strings.h>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
// Loads the entry's asset and the preload range the bundle lists for it.
void LoadEntry(AssetBundle& bundle, const AssetInfo& info)
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    bundle.AppendAssetPreloads(info.asset.GetInstanceID(), ids);
    ids.push_back(info.asset.GetInstanceID());
    if (PersistentManager* manager = GetPersistentManager())
        manager->LoadObjects(ids.data(), int(ids.size()), 0);
}
}

BundleAssetRequestOperation::BundleAssetRequestOperation(AssetBundle& bundle, const std::string& name)
{
    for (const auto& entry : bundle.m_Container)
        if (name.empty() || strcasecmp(entry.first.c_str(), name.c_str()) == 0)
        {
            m_Entries.Insert(entry.first, entry.second);
            LoadEntry(bundle, entry.second);
        }
    SetProgress(1.0f);
    SetStatus(kDone);
}

void BundleAssetRequestOperation::GetLoadedObjects(int classID, std::vector<Object*>& out)
{
    if (!IsDone())
        return;
    for (const auto& entry : m_Entries)
    {
        Object* object = FindOrLoadObject(entry.second.asset.GetInstanceID());
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID))
            out.push_back(object);
    }
}

Object* LoadAssetFromBundle(AssetBundle& bundle, const std::string& name, int classID)
{
    BundleAssetRequestOperation* operation = new BundleAssetRequestOperation(bundle, name);
    std::vector<Object*> objects;
    operation->GetLoadedObjects(classID, objects);
    operation->Release();
    return objects.empty() ? nullptr : objects.front();
}

void LoadAllAssetsFromBundle(AssetBundle& bundle, int classID, std::vector<Object*>& out)
{
    BundleAssetRequestOperation* operation = new BundleAssetRequestOperation(bundle, std::string());
    operation->GetLoadedObjects(classID, out);
    operation->Release();
}
