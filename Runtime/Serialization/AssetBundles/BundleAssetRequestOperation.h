// Loading assets from a loaded bundle: the request operation behind the script's asset request
// (the container entries it covers, in name order) and the native LoadAsset / LoadAllAssets.
// The operation loads its entries with their preloads when it is made, on the main thread.
#pragma once
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

class BundleAssetRequestOperation : public PreloadManagerOperation
{
public:
    // The entries named name (every entry when name is empty); one reference, the caller's. The
    // requested type is the caller's business (the script binding keeps the managed type).
    BundleAssetRequestOperation(AssetBundle& bundle, const std::string& name);

    void Perform() override {}
    const AssetBundleContainer& GetEntries() const { return m_Entries; }
    // The objects of the entries whose class derives from classID, in name order; entries whose
    // object is gone are skipped. Nothing while the operation is not done.
    void GetLoadedObjects(int classID, std::vector<Object*>& out);

private:
    AssetBundleContainer m_Entries;
};

// The first asset of the bundle named name (path name compared without regard to ASCII case)
// whose class derives from classID, loaded with its preloads; null when none.
Object* LoadAssetFromBundle(AssetBundle& bundle, const std::string& name, int classID);
// Every asset of the bundle whose class derives from classID, in name order.
void LoadAllAssetsFromBundle(AssetBundle& bundle, int classID, std::vector<Object*>& out);
