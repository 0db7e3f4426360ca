// What the object model asks of the persistent manager, which lives above it with the serialized
// files: the manager implements this interface and publishes itself with SetIPersistentManager.
// Without one, positive ids load nothing and objects have no file mapping.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct LocalIdentifierInFile;

class IPersistentManager
{
public:
    virtual ~IPersistentManager() {}

    // (file path, path id) -> instance id, assigning one when the pair has none; loads nothing.
    virtual InstanceID GetInstanceIDOfPath(const std::string& path, int64_t pathID) = 0;
    // The object of a positive id: a thread-loaded one is integrated, else it is read from its file.
    virtual Object* ReadObject(InstanceID id) = 0;
    // Loads the object of the id from its file (used by reference reads on the loading thread).
    virtual Object* LoadObject(InstanceID id) = 0;
    // Among the objects produced by the loading thread and not yet integrated; never loads.
    virtual Object* FindThreadLoadedObject(InstanceID id) = 0;
    virtual bool IsObjectAvailable(InstanceID id) = 0;
    // The class that the id's file records for it, -1 when unknown; loads nothing.
    virtual int GetClassIDOfInstanceID(InstanceID id) { (void)id; return -1; }
    // The path of the file the id is read from, for messages; empty when it has none.
    virtual std::string GetPathOfInstanceID(InstanceID id) { (void)id; return std::string(); }
    // For an id read from a file inside an archive (a loaded bundle), the archive's own path, for
    // messages that name the file a person can find; empty otherwise.
    virtual std::string GetArchiveOfInstanceID(InstanceID id) { (void)id; return std::string(); }
    // Forgets the id's file mapping and clears the object's persistent bit; mode 1 also drops it
    // from the pending loads.
    virtual void MakeObjectUnpersistent(InstanceID id, int mode) = 0;
    // Raises the next positive id to at least 10000.
    virtual void ReserveLowInstanceIDs() = 0;
    virtual void LoadObjects(const InstanceID* ids, int count, int options) = 0;
    // 0 on success.
    virtual int LoadFileCompletely(const char* path) = 0;
    virtual void InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out) = 0;
    virtual void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out) = 0;
    // The asset list of a PreloadData object (class 150, defined with the serialized files).
    virtual bool GetPreloadDataAssets(Object* preloadData, dynamic_array<InstanceID>& outAssets) = 0;
};

IPersistentManager* GetIPersistentManager();
void SetIPersistentManager(IPersistentManager* manager);
