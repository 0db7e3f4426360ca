// The process-wide owner of the correspondence between file objects and instance ids: the table
// of serialized files (opened lazily), the per-file file-id translation, path remapping, and the
// loading of objects in two halves (read into the threaded-load table, then integrated on the
// main thread). Lock order: file mutex, then threaded-load mutex, then the object-map lock.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialization/Persistent/InstanceIDRemapper.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

class AwakeAfterLoadQueue;

// Result of the last open of a file.
enum StreamLoadError : int32_t
{
    kStreamLoadOK = 0,
    kStreamLoadNewerVersion = 1,
    kStreamLoadFailed = -1,
    // The file does not exist; reported by GetLoadErrorMessage instead of loading nothing silently.
    kStreamLoadMissingFile = 2
};

struct StreamEntry
{
    SerializedFile* file = nullptr;
    dynamic_array<int64_t>* destroyedPathIDs = nullptr;
    int32_t loadError = kStreamLoadOK;
    // Registered through LoadStream: kept open by UnloadUnusedStreams.
    bool isStream = false;
};

// Progress of one batch load, stepped once per requested object.
struct LoadProgress
{
    typedef void (*PerObjectCallback)(Object* object, void* userData);
    struct Callback
    {
        PerObjectCallback function;
        void* userData;
    };

    float* progressOut = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
    dynamic_array<Callback> perObjectCallbacks{kMemSerialization};

    void Step();
    void ObjectRead(Object* object);
};

struct ThreadedLoadEntry
{
    InstanceID instanceID = 0;
    Object* object = nullptr;
    bool completed = false;
    bool read = false;
};

// How a script component gets its script and managed instance while it is produced; installed by
// the scripting layer. Without hooks, script components are produced without a managed class.
struct PersistentScriptHooks
{
    void (*assignScript)(Object* behaviour, InstanceID scriptID) = nullptr;
    // script is null when it is neither loaded nor pending.
    void (*createScriptInstance)(Object* behaviour, Object* script) = nullptr;
};

class PersistentManager : public IPersistentManager
{
public:
    PersistentManager();
    ~PersistentManager() override;

    // Path naming, supplied by the concrete manager.
    virtual int32_t FileIndexOfIdentifier(const SerializedFileExternal& identifier, bool create) = 0;
    virtual int32_t FileIndexOfPath(const std::string& path, bool create) = 0;
    virtual std::string PathOfFileIndex(int32_t index) = 0;
    virtual SerializedFileExternal FileIdentifierOfFileIndex(int32_t index) = 0;

    void Lock();
    void Unlock();

    // Files, paths and ids.
    StreamEntry& GetStreamEntry(int32_t index); // caller locks
    std::string ResolvePath(const std::string& path);
    void SetPathRemap(const std::string& path, const std::string& target);
    InstanceID GetInstanceIDOfPath(const std::string& path, int64_t pathID) override;
    int GetClassIDOfPath(const std::string& path, int64_t pathID);
    int GetClassIDOfInstanceID(InstanceID id) override;
    std::string GetPathOfInstanceID(InstanceID id) override;
    std::string GetArchiveOfInstanceID(InstanceID id) override;
    bool InstanceIDToObjectKey(InstanceID id, SerializedObjectKey& out);
    SerializedFile* GetSerializedFileForObject(int32_t fileIndex, int64_t pathID); // caller locks
    void GetPathIDsInFile(const std::string& path, dynamic_array<int64_t>& outPathIDs);
    void GetPathIDsAndClassIDsInFile(const std::string& path, dynamic_array<int64_t>& outPathIDs, dynamic_array<int32_t>& outClassIDs);
    std::string GetLoadErrorMessage(const std::string& path);
    InstanceID FileIDToInstanceID(int32_t fileIndex, int32_t fileID, int64_t pathID);
    bool ForgetFileInstanceIDs(const std::string& path);
    void CollectLoadedInstanceIDsOfPath(const std::string& path, std::set<InstanceID>& out);
    bool IsInstanceIDLoadable(InstanceID id);
    bool LoadStream(const std::string& path, const std::string& filePath, uint32_t options, uint32_t offset, int64_t size);
    void UnloadStream(const std::string& path, bool dropDestroyedList);
    void UnloadUnusedStreams();
    bool IsStreamPath(const std::string& path);
    bool IsFileLoaded(const std::string& path);
    SerializedFile* GetSerializedFileOfPath(const std::string& path); // caller locks
    void ReserveLowInstanceIDs() override;
    InstanceID GetHighestInstanceID();

    // Loading and integration.
    Object* ReadObjectIntoTable(InstanceID id);
    Object* ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t pathID, InstanceID id); // threaded-load mutex held
    void LoadObjectsThreaded(const InstanceID* ids, int count, LoadProgress& progress);
    // True when the file cannot be used. count -1 loads the whole file (pathIDs and ids may be null).
    bool LoadFileCompletelyThreaded(const std::string& path, const int64_t* pathIDs, InstanceID* ids, int count, bool preallocate, LoadProgress& progress);
    bool LoadFileCompletelyAndIntegrate(const std::string& path);
    Object* GetOrProduceForThreadedLoad(InstanceID id);
    // A reference resolved on the loading thread: the object in memory or in the threaded-load
    // table; else, inside a read (which cannot nest), a placeholder that the batch reads before it
    // ends, and outside one the object read now into the table, for the main thread to register.
    Object* LoadObjectOnLoadingThread(InstanceID id);
    // Called with the threaded-load mutex held; releases it.
    Object* IntegrateThreadedObject(InstanceID id);
    void IntegrateAllThreadedObjects();
    void MoveThreadedObjectsToQueue(const InstanceID* ids, int count, AwakeAfterLoadQueue& queue);
    void CopyThreadedInstanceIDs(void (*push)(InstanceID id, void* userData), void* userData);
    Object* FindInThreadedTable(InstanceID id, bool completedOnly);
    bool ReloadFromDisk(Object* object);
    size_t GetThreadedLoadCount();
    Mutex& GetThreadedLoadMutex() { return m_ThreadedLoadMutex; }

    static void SetScriptHooks(const PersistentScriptHooks& hooks);

    // IPersistentManager.
    // A dereference: integrates a completed thread-loaded object or reads and integrates it; inside
    // a read of this thread it refuses with the recursion error.
    Object* ReadObject(InstanceID id) override;
    // A reference resolved by a read with the loading-thread flag: inside a read of this thread the
    // object in memory, in the threaded-load table or a new placeholder; otherwise ReadObject.
    Object* LoadObject(InstanceID id) override;
    Object* FindThreadLoadedObject(InstanceID id) override;
    bool IsObjectAvailable(InstanceID id) override;
    void MakeObjectUnpersistent(InstanceID id, int mode) override;
    void LoadObjects(const InstanceID* ids, int count, int options) override;
    int LoadFileCompletely(const char* path) override;
    void InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out) override;
    void LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out) override;
    bool GetPreloadDataAssets(Object* preloadData, dynamic_array<InstanceID>& outAssets) override;

protected:
    // Appends the per-file slots of a new file index.
    void AddFileSlot();

private:
    typedef std::vector<std::pair<int32_t, int32_t>> FileIDPairs;
    typedef OpenHashMap<InstanceID, ThreadedLoadEntry, kMemSerialization> ThreadedLoadTable;

    void RegisterExternals(int32_t index);
    void UnloadEntry(StreamEntry& entry, bool dropDestroyedList);
    ThreadedLoadEntry* ProduceOrFindEntry(SerializedFile& file, const SerializedObjectKey& key, InstanceID id, bool markRead, bool* outWasRead);
    void ReadIntoEntry(SerializedFile& file, int32_t fileIndex, int64_t pathID, Object& object, bool persistent);
    void FinishThreadedRead(InstanceID id, Object& object);
    void FilterAlreadyLoaded(InstanceID* ids, int count);
    void ReadRemainingPlaceholders();
    // The object registered in the instance-ID map under the id, or null; never loads.
    static Object* FindInMemory(InstanceID id);
    void IntegratePendingObjects();
    void MarkDestroyedInFile(InstanceID id);
    void LockThreadedLoad();
    void UnlockThreadedLoad();
    static void SetPair(FileIDPairs& pairs, int32_t key, int32_t value);
    static bool FindPair(const FileIDPairs& pairs, int32_t key, int32_t& value);

    std::vector<StreamEntry> m_Streams;
    std::vector<FileIDPairs> m_GlobalToLocalFileID;
    std::vector<FileIDPairs> m_LocalToGlobalFileID;
    InstanceIDRemapper* m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap;
    int32_t m_ActiveReadFileIndex = -1;
    int32_t m_ActiveWriteFileIndex = -1;
    std::set<std::string> m_StreamPaths;
    Mutex m_FileMutex;
    Mutex m_ThreadedLoadMutex;
    Mutex m_StreamPathsMutex;
    ThreadedLoadTable m_ThreadedLoadTable;
};

PersistentManager* GetPersistentManager();
// Also publishes the manager as the object model's IPersistentManager.
PersistentManager* CreatePathNamePersistentManager();
void CleanupPersistentManager();
