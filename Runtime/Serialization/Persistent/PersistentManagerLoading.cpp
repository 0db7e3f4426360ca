// The loading half of PersistentManager: reading objects into the threaded-load table and
// integrating them into the instance-id map on the main thread.
#include <algorithm>
#include <cstdio>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileFormat.h"

namespace
{
    PersistentScriptHooks s_ScriptHooks;

    // Objects read by the persistent manager are read with the loading-thread transfer mode.
    const int kThreadedReadMode = 1;
    const int kAwakeFromFileMode = 3;

#ifndef NDEBUG
    // Lock-order check: the file mutex is never taken while this thread holds the threaded-load mutex.
    thread_local int t_ThreadedLoadDepth = 0;
#endif
}

void PersistentManager::SetScriptHooks(const PersistentScriptHooks& hooks) { s_ScriptHooks = hooks; }

void PersistentManager::LockThreadedLoad()
{
    m_ThreadedLoadMutex.Lock();
#ifndef NDEBUG
    ++t_ThreadedLoadDepth;
#endif
}

void PersistentManager::UnlockThreadedLoad()
{
#ifndef NDEBUG
    --t_ThreadedLoadDepth;
#endif
    m_ThreadedLoadMutex.Unlock();
}

// Every file-mutex acquisition of the loading code goes through this guard.
class PersistentFileLock
{
public:
    explicit PersistentFileLock(PersistentManager& manager) : m_Manager(manager)
    {
#ifndef NDEBUG
        if (t_ThreadedLoadDepth != 0)
            ErrorString("Lock order violated: the persistent manager's file mutex was taken while holding the threaded-load mutex.");
#endif
        m_Manager.Lock();
    }
    ~PersistentFileLock() { m_Manager.Unlock(); }
    PersistentFileLock(const PersistentFileLock&) = delete;
    PersistentFileLock& operator=(const PersistentFileLock&) = delete;

private:
    PersistentManager& m_Manager;
};

Object* PersistentManager::ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t pathID, InstanceID id)
{
    int classID = -1;
    ScriptTypeReference script{0, 0};
    MemoryLabel label = kMemBaseObject;
    if (!file.GetObjectInfo(pathID, classID, script, label))
        return nullptr;
    Object* object = Object::Produce(classID, id, label, kNoRegistration);
    if (object == nullptr)
    {
        const std::string text = FormatString("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build even though it is needed. "
                                              "Try disabling 'Strip Engine Code' in Player Settings.\n'%s': object %lld is not loaded.",
                                              classID, PathForLog(file.GetPath()).c_str(), (long long)pathID);
        ErrorString(text.c_str());
        return nullptr;
    }
    if (script.localID != 0 && IsDerivedFromClassID(classID, kClassID_MonoBehaviour))
    {
        const InstanceID scriptID = FileIDToInstanceID(fileIndex, script.fileIndex, script.localID);
        if (s_ScriptHooks.assignScript != nullptr)
            s_ScriptHooks.assignScript(object, scriptID);
        Object* scriptObject = nullptr;
        auto it = m_ThreadedLoadTable.find(scriptID);
        if (it != m_ThreadedLoadTable.end())
            scriptObject = it->second.object;
        else
            scriptObject = FindObjectIncludingThreadLoaded(scriptID, 1);
        if (scriptObject != nullptr && !IsDerivedFromClassID(scriptObject->GetClassID(), kClassID_MonoScript))
            scriptObject = nullptr;
        if (s_ScriptHooks.createScriptInstance != nullptr)
            s_ScriptHooks.createScriptInstance(object, scriptObject);
    }
    return object;
}

ThreadedLoadEntry* PersistentManager::ProduceOrFindEntry(SerializedFile& file, const SerializedObjectKey& key, InstanceID id, bool markRead, bool* outWasRead)
{
    // Threaded-load mutex held by the caller.
    auto it = m_ThreadedLoadTable.find(id);
    if (it != m_ThreadedLoadTable.end())
    {
        if (outWasRead != nullptr)
            *outWasRead = it->second.read;
        it->second.read = it->second.read || markRead;
        return &it->second;
    }
    if (outWasRead != nullptr)
        *outWasRead = false;
    Object* object = ProduceObject(file, key.serializedFileIndex, key.pathID, id);
    if (object == nullptr)
        return nullptr;
    ThreadedLoadEntry entry;
    entry.instanceID = id;
    entry.object = object;
    entry.read = markRead;
    return &(m_ThreadedLoadTable[id] = entry);
}

void PersistentManager::ReadIntoEntry(SerializedFile& file, int32_t fileIndex, int64_t pathID, Object& object, bool persistent)
{
    const int32_t previous = m_ActiveReadFileIndex;
    m_ActiveReadFileIndex = fileIndex;
    file.ReadObject(pathID, kThreadedReadMode, persistent, nullptr, nullptr, object);
    m_ActiveReadFileIndex = previous;
}

void PersistentManager::FinishThreadedRead(InstanceID id, Object& object)
{
    LockThreadedLoad();
    object.AwakeAfterLoadThreaded();
    auto it = m_ThreadedLoadTable.find(id);
    if (it != m_ThreadedLoadTable.end())
        it->second.completed = true;
    UnlockThreadedLoad();
}

Object* PersistentManager::ReadObjectIntoTable(InstanceID id)
{
    PersistentFileLock fileLock(*this);
    LockThreadedLoad();
    auto it = m_ThreadedLoadTable.find(id);
    if (it != m_ThreadedLoadTable.end() && it->second.read)
    {
        Object* object = it->second.object;
        UnlockThreadedLoad();
        return object;
    }
    UnlockThreadedLoad();

    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
        return nullptr;
    SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
    if (file == nullptr)
        return nullptr;
    LockThreadedLoad();
    ThreadedLoadEntry* entry = ProduceOrFindEntry(*file, key, id, true, nullptr);
    Object* object = entry != nullptr ? entry->object : nullptr;
    UnlockThreadedLoad();
    if (object == nullptr)
        return nullptr;
    ReadIntoEntry(*file, key.serializedFileIndex, key.pathID, *object, true);
    FinishThreadedRead(id, *object);
    return object;
}

void PersistentManager::FilterAlreadyLoaded(InstanceID* ids, int count)
{
    LockThreadedLoad();
    for (int i = 0; i < count; ++i)
        if (ids[i] != 0 && m_ThreadedLoadTable.find(ids[i]) != m_ThreadedLoadTable.end())
            ids[i] = 0;
    UnlockThreadedLoad();
    RemoveInstanceIDsInMemory(ids, count);
}

void PersistentManager::ReadRemainingPlaceholders()
{
    dynamic_array<InstanceID> pending(kMemTempAlloc);
    for (;;)
    {
        pending.clear();
        LockThreadedLoad();
        for (const auto& item : m_ThreadedLoadTable)
            if (!item.second.read)
                pending.push_back(item.first);
        UnlockThreadedLoad();
        if (pending.empty())
            return;
        for (InstanceID id : pending)
            ReadObjectIntoTable(id);
    }
}

void PersistentManager::LoadObjectsThreaded(const InstanceID* ids, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    PersistentFileLock fileLock(*this);
    dynamic_array<InstanceID> list(kMemTempAlloc);
    list.assign(ids, ids + count);
    FilterAlreadyLoaded(list.data(), count);
    for (InstanceID id : list)
    {
        progress.Step();
        if (id == 0)
            continue;
        SerializedObjectKey key;
        if (!m_Remapper->InstanceIDToKey(id, key))
            continue;
        SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
        if (file == nullptr)
            continue;
        bool wasRead = false;
        LockThreadedLoad();
        ThreadedLoadEntry* entry = ProduceOrFindEntry(*file, key, id, true, &wasRead);
        Object* object = entry != nullptr ? entry->object : nullptr;
        UnlockThreadedLoad();
        if (object == nullptr || wasRead)
            continue;
        ReadIntoEntry(*file, key.serializedFileIndex, key.pathID, *object, true);
        FinishThreadedRead(id, *object);
        progress.ObjectRead(object);
    }
    ReadRemainingPlaceholders();
}

bool PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int64_t* pathIDs, InstanceID* ids, int count, bool preallocate, LoadProgress& progress)
{
    PersistentFileLock fileLock(*this);
    const int32_t index = FileIndexOfPath(path, true);
    if (index == -1)
        return true;
    SerializedFile* file = GetStreamEntry(index).file;
    if (file == nullptr)
        return true;

    dynamic_array<int64_t> allPathIDs(kMemTempAlloc);
    dynamic_array<InstanceID> allIDs(kMemTempAlloc);
    if (count == -1)
    {
        GetPathIDsInFile(path, allPathIDs);
        count = int(allPathIDs.size());
        progress.total += float(count);
        allIDs.resize_initialized(size_t(count), 0);
        pathIDs = allPathIDs.data();
        ids = allIDs.data();
    }

    if (!preallocate)
    {
        for (int i = 0; i < count; ++i)
        {
            SerializedObjectKey key;
            key.serializedFileIndex = index;
            key.pathID = pathIDs[i];
            ids[i] = m_Remapper->KeyToInstanceID(key);
        }
        FilterAlreadyLoaded(ids, count);
    }
    else
    {
        int64_t highest = 0;
        for (int i = 0; i < count; ++i)
            highest = std::max(highest, pathIDs[i]);
        if (!m_Remapper->SetPreallocatedRange(index, highest))
        {
            char text[1200];
            std::snprintf(text, sizeof(text), "Cannot load '%s': its object path ids are too large for a preallocated instance-id range.", PathForLog(path).c_str());
            ErrorString(text);
            for (int i = 0; i < count; ++i)
                ids[i] = 0;
            return true;
        }
        for (int i = 0; i < count; ++i)
            ids[i] = m_Remapper->PreallocatedInstanceID(pathIDs[i]);
    }

    for (int i = 0; i < count; ++i)
    {
        progress.Step();
        if (ids[i] == 0)
            continue;
        SerializedObjectKey key;
        key.serializedFileIndex = index;
        key.pathID = pathIDs[i];
        // A missing or destroyed object of the listing is skipped.
        if (GetSerializedFileForObject(index, pathIDs[i]) == nullptr)
            continue;
        bool wasRead = false;
        LockThreadedLoad();
        ThreadedLoadEntry* entry = ProduceOrFindEntry(*file, key, ids[i], true, &wasRead);
        Object* object = entry != nullptr ? entry->object : nullptr;
        UnlockThreadedLoad();
        if (object == nullptr || wasRead)
            continue;
        ReadIntoEntry(*file, index, pathIDs[i], *object, !preallocate);
        FinishThreadedRead(ids[i], *object);
        progress.ObjectRead(object);
    }
    ReadRemainingPlaceholders();
    if (preallocate)
        m_Remapper->ClearPreallocatedRange();
    return false;
}

bool PersistentManager::LoadFileCompletelyAndIntegrate(const std::string& path)
{
    LoadProgress progress;
    bool failed;
    {
        PersistentFileLock fileLock(*this);
        failed = LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress);
        IntegrateAllThreadedObjects();
    }
    return failed;
}

int PersistentManager::LoadFileCompletely(const char* path) { return LoadFileCompletelyAndIntegrate(path) ? -1 : 0; }

Object* PersistentManager::FindInMemory(InstanceID id)
{
    InstanceID probe = id;
    RemoveInstanceIDsInMemory(&probe, 1);
    return probe == 0 ? FindObjectIncludingThreadLoaded(id, 1) : nullptr;
}

Object* PersistentManager::GetOrProduceForThreadedLoad(InstanceID id)
{
    if (id == 0)
        return nullptr;
    LockThreadedLoad();
    auto it = m_ThreadedLoadTable.find(id);
    if (it != m_ThreadedLoadTable.end())
    {
        Object* object = it->second.object;
        UnlockThreadedLoad();
        return object;
    }
    UnlockThreadedLoad();
    if (Object* loaded = FindInMemory(id))
        return loaded;
    PersistentFileLock fileLock(*this);
    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
        return nullptr;
    SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
    if (file == nullptr)
        return nullptr;
    LockThreadedLoad();
    ThreadedLoadEntry* entry = ProduceOrFindEntry(*file, key, id, false, nullptr);
    Object* object = entry != nullptr ? entry->object : nullptr;
    UnlockThreadedLoad();
    return object;
}

Object* PersistentManager::LoadObjectOnLoadingThread(InstanceID id)
{
    if (id == 0)
        return nullptr;
    PersistentFileLock fileLock(*this);
    if (m_ActiveReadFileIndex != -1)
        return GetOrProduceForThreadedLoad(id);
    // A table entry already read is returned as it is; a placeholder is read now.
    if (Object* loaded = FindInMemory(id))
        return loaded;
    return ReadObjectIntoTable(id);
}

Object* PersistentManager::IntegrateThreadedObject(InstanceID id)
{
#ifndef NDEBUG
    ++t_ThreadedLoadDepth; // the caller locked the mutex directly
#endif
    auto it = m_ThreadedLoadTable.find(id);
    if (it == m_ThreadedLoadTable.end() || !it->second.completed)
    {
        UnlockThreadedLoad();
        return nullptr;
    }
    Object* object = it->second.object;
    m_ThreadedLoadTable.erase(it);
    {
        ObjectMapAutoLock mapLock;
        Object::RegisterLoadedObject(object);
    }
    UnlockThreadedLoad();
    object->AwakeAfterLoad(kAwakeFromFileMode);
    return object;
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    LockThreadedLoad();
    queue.Reserve(m_ThreadedLoadTable.size());
    for (const auto& item : m_ThreadedLoadTable)
        queue.Add(item.second.object);
    m_ThreadedLoadTable.clear();
    UnlockThreadedLoad();
    queue.RegisterObjectInstanceIDs();
    queue.AwakeLoadedObjects();
}

void PersistentManager::IntegratePendingObjects()
{
    for (;;)
    {
        if (GetThreadedLoadCount() == 0)
            return;
        ReadRemainingPlaceholders();
        IntegrateAllThreadedObjects();
    }
}

void PersistentManager::MoveThreadedObjectsToQueue(const InstanceID* ids, int count, AwakeAfterLoadQueue& queue)
{
    LockThreadedLoad();
    queue.Reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        auto it = m_ThreadedLoadTable.find(ids[i]);
        if (ids[i] == 0 || it == m_ThreadedLoadTable.end())
            continue;
        queue.Add(it->second.object);
        m_ThreadedLoadTable.erase(it);
    }
    UnlockThreadedLoad();
}

void PersistentManager::CopyThreadedInstanceIDs(void (*push)(InstanceID id, void* userData), void* userData)
{
    LockThreadedLoad();
    for (const auto& item : m_ThreadedLoadTable)
        push(item.first, userData);
    UnlockThreadedLoad();
}

Object* PersistentManager::FindInThreadedTable(InstanceID id, bool completedOnly)
{
    if (id == 0 || id == -1)
        return nullptr;
    LockThreadedLoad();
    auto it = m_ThreadedLoadTable.find(id);
    Object* object = nullptr;
    if (it != m_ThreadedLoadTable.end() && (!completedOnly || it->second.completed))
        object = it->second.object;
    UnlockThreadedLoad();
    return object;
}

size_t PersistentManager::GetThreadedLoadCount()
{
    LockThreadedLoad();
    const size_t count = m_ThreadedLoadTable.size();
    UnlockThreadedLoad();
    return count;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    PersistentFileLock fileLock(*this);
    const InstanceID id = object->GetInstanceID();
    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", id);
        return false;
    }
    SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", id);
        return false;
    }
    ReadIntoEntry(*file, key.serializedFileIndex, key.pathID, *object, true);
    object->AwakeAfterLoadThreaded();
    object->AwakeAfterLoad(kAwakeFromFileMode);
    IntegratePendingObjects();
    return true;
}

Object* PersistentManager::LoadObject(InstanceID id)
{
    if (id == 0)
        return nullptr;
    {
        // A reference read with the loading-thread flag inside a read of this thread: the object
        // comes from memory or the threaded-load table, or is produced as a placeholder that the
        // batch reads before it ends. Nothing is registered or woken here, so every object of the
        // batch is registered before any of them wakes (a component sees its game object).
        PersistentFileLock fileLock(*this);
        if (m_ActiveReadFileIndex != -1)
            return GetOrProduceForThreadedLoad(id);
    }
    return ReadObject(id);
}

Object* PersistentManager::ReadObject(InstanceID id)
{
    if (id == 0)
        return nullptr;
    m_ThreadedLoadMutex.Lock();
    if (Object* integrated = IntegrateThreadedObject(id))
        return integrated;
    // The find-or-load lookup comes here for ids already in memory too: such an object is returned
    // as it is, never read again into a second object under the same id.
    if (Object* loaded = FindInMemory(id))
        return loaded;
    PersistentFileLock fileLock(*this);
    if (m_ActiveReadFileIndex != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes may not load objects either eg. DarezoVODEzuderi.TextContent should be moved to OnEnable. See stacktrace.)");
        return nullptr;
    }
    Object* object = ReadObjectIntoTable(id);
    if (object != nullptr)
        IntegratePendingObjects();
    return object;
}

Object* PersistentManager::FindThreadLoadedObject(InstanceID id) { return FindInThreadedTable(id, true); }
bool PersistentManager::IsObjectAvailable(InstanceID id) { return IsInstanceIDLoadable(id); }

void PersistentManager::LoadObjects(const InstanceID* ids, int count, int options)
{
    (void)options;
    LoadProgress progress;
    PersistentFileLock fileLock(*this);
    LoadObjectsThreaded(ids, count, progress);
    IntegrateAllThreadedObjects();
}

void PersistentManager::LocalIdentifierToInstanceID(const LocalIdentifierInFile& identifier, InstanceID& out)
{
    out = 0;
    PersistentFileLock fileLock(*this);
    if (m_ActiveReadFileIndex == -1)
        return;
    out = FileIDToInstanceID(m_ActiveReadFileIndex, identifier.fileID, identifier.pathID);
    // A reference met while reading gets a placeholder that the batch reads before it returns.
    if (out != 0)
        GetOrProduceForThreadedLoad(out);
}

bool PersistentManager::GetPreloadDataAssets(Object* preloadData, dynamic_array<InstanceID>& outAssets)
{
    outAssets.clear();
    PreloadData* data = dynamic_pptr_cast<PreloadData>(preloadData);
    if (data == nullptr)
        return false;
    data->GetAssetInstanceIDs(outAssets);
    // Scripts first, the rest in list order: a script component reads its script's class when it
    // is produced, so its script has to be loaded before it, whatever order the list was built in.
    std::stable_partition(outAssets.begin(), outAssets.end(), [this](InstanceID id) {
        const Object* object = FindObjectIncludingThreadLoaded(id, 1);
        const int classID = object != nullptr ? object->GetClassID() : GetClassIDOfInstanceID(id);
        return classID >= 0 && IsDerivedFromClassID(classID, kClassID_MonoScript);
    });
    return true;
}
