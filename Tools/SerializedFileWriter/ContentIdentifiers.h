// The object-reference side of the persistent manager for the content tools: where each object
// lives (file path, path id), and the conversion between instance ids and the (file id, path id)
// pairs of the one file being written or read. Installed with SetIPersistentManager.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"

class ContentIdentifiers : public IPersistentManager
{
public:
    // Records that the object with this id is stored at (path, pathID).
    void SetObjectLocation(InstanceID id, const std::string& path, int64_t pathID);
    bool GetObjectLocation(InstanceID id, std::string& path, int64_t& pathID) const;

    // The file whose references are converted from now on, with its external file paths (file id
    // = index + 1). Writing appends the paths of referenced files that are not yet listed.
    void BeginFile(const std::string& path, std::vector<std::string>* externals, bool appendMissing);
    void EndFile() { m_CurrentPath.clear(); m_Externals = nullptr; m_AppendMissing = false; }

    // The id of an object at (path, pathID): the recorded one, or a new positive even id.
    InstanceID GetOrAssignInstanceID(const std::string& path, int64_t pathID);

    void InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out) override;
    void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out) override;

    // The rest of the interface loads nothing: the tools keep their objects in memory.
    InstanceID GetInstanceIDOfPath(const std::string& path, int64_t pathID) override { return GetOrAssignInstanceID(path, pathID); }
    Object* ReadObject(InstanceID) override { return nullptr; }
    Object* LoadObject(InstanceID) override { return nullptr; }
    Object* FindThreadLoadedObject(InstanceID) override { return nullptr; }
    bool IsObjectAvailable(InstanceID) override { return false; }
    void MakeObjectUnpersistent(InstanceID, int) override {}
    void ReserveLowInstanceIDs() override {}
    void LoadObjects(const InstanceID*, int, int) override {}
    int LoadFileCompletely(const char*) override { return -1; }
    bool GetPreloadDataAssets(Object*, dynamic_array<InstanceID>&) override { return false; }

private:
    std::map<InstanceID, std::pair<std::string, int64_t>> m_Locations;
    std::map<std::pair<std::string, int64_t>, InstanceID> m_IDs;
    std::string m_CurrentPath;
    std::vector<std::string>* m_Externals = nullptr;
    bool m_AppendMissing = false;
    InstanceID m_NextID = 2;
};
