#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include <cstring>
#include <set>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

namespace
{
std::string LastComponentWithoutExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

Hash128 HashOf(const uint32_t words[4])
{
    Hash128 hash;
    std::memcpy(hash.u64, words, sizeof(hash.u64));
    return hash;
}
}

bool CheckRuntimeCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& message)
{
    message.clear();
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    message = FormatString("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Vexel runtime. "
                           "Rebuild the AssetBundle to fix this error.",
                           bundleName.c_str());
    return false;
}

bool CheckTypeCompatibility(const std::string& path, const std::string& bundleName, std::string& message)
{
    message.clear();
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return true;
    struct ManagerLock
    {
        explicit ManagerLock(PersistentManager& m) : manager(m) { manager.Lock(); }
        ~ManagerLock() { manager.Unlock(); }
        PersistentManager& manager;
    } lock(*manager);
    SerializedFile* file = manager->GetSerializedFileOfPath(path);
    if (file == nullptr || file->HasTypeTrees())
        return true;
    const BuildSettings* settings = GetBuildSettingsPtr();
    for (const auto& entry : file->GetTypes())
    {
        const int32_t classID = entry.first;
        const SerializedType& type = entry.second;
        const bool script = classID < 0;
        Hash128 expected;
        if (settings != nullptr)
            expected = script ? settings->GetScriptHash(HashOf(type.scriptID)) : settings->GetRuntimeClassHash(classID);
        if (HashOf(type.typeHash) == expected)
            continue;
        message = FormatString(script ? "The AssetBundle '%s' could not be loaded because it references scripts that are not compatible with the "
                                        "currently loaded ones. Rebuild the AssetBundle to fix this error."
                                      : "The AssetBundle '%s' could not be loaded because it contains run-time classes of incompatible version. "
                                        "Rebuild the AssetBundle to fix this error.",
                               bundleName.c_str());
        return false;
    }
    return true;
}

std::string GetArchivePrefix(const std::string& firstNodePath)
{
    if (firstNodePath.compare(0, 17, "CustomAssetBundle") == 0 || firstNodePath.compare(0, 3, "CAB") == 0)
        return firstNodePath + "/";
    if (firstNodePath.compare(0, 11, "BuildPlayer") == 0)
        return LastComponentWithoutExtension(firstNodePath) + "/";
    return std::string();
}

std::string GetArchiveMountPath(const std::string& firstNodePath) { return "archive:/" + GetArchivePrefix(firstNodePath); }

bool IsSerializedFileName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return true;
    const std::string extension = name.substr(dot + 1);
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}

void UnloadBundleStreams(const std::vector<std::string>& paths)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return;
    for (const std::string& path : paths)
    {
        std::set<InstanceID> ids;
        manager->CollectLoadedInstanceIDsOfPath(path, ids);
        {
            ObjectMapAutoLock lock;
            for (InstanceID id : ids)
                if (Object* object = FindObjectInMemory(id))
                    Object::DeleteObjectInternal(object);
        }
        manager->UnloadStream(path, false);
        manager->ForgetFileInstanceIDs(path);
    }
}
