#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <strings.h>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PathNamePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileFormat.h"

namespace
{
    std::atomic<PersistentManager*> s_PersistentManager{nullptr};

    const size_t kReadBlockSize = 7168;

    bool EqualsIgnoringCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

    // Reads a resource image beside a serialized file; null when there is none.
    dynamic_array<uint8_t>* ReadResourceImage(const std::string& path)
    {
        if (!FileExists(path))
            return nullptr;
        const uint64_t length = GetFileLength(path);
        dynamic_array<uint8_t>* image = VEXEL_NEW(dynamic_array<uint8_t>, kMemFile, kMemResource);
        if (length <= SIZE_MAX)
            image->resize_uninitialized(size_t(length));
        if (image->size() != length)
        {
            ErrorString(FormatString("Not enough memory to read the resource image '%s' (%llu bytes)", PathForLog(path).c_str(), (unsigned long long)length).c_str());
            VEXEL_DELETE(image, kMemFile);
            return nullptr;
        }
        if (length != 0 && !ReadFromFile(path, image->data(), 0, length))
        {
            VEXEL_DELETE(image, kMemFile);
            return nullptr;
        }
        return image;
    }
}

PersistentManager* GetPersistentManager() { return s_PersistentManager.load(std::memory_order_acquire); }

PersistentManager* CreatePathNamePersistentManager()
{
    PersistentManager* manager = VEXEL_NEW(PathNamePersistentManager, kMemManager);
    s_PersistentManager.store(manager, std::memory_order_release);
    SetIPersistentManager(manager);
    return manager;
}

void CleanupPersistentManager()
{
    PersistentManager* manager = s_PersistentManager.load(std::memory_order_acquire);
    if (manager == nullptr)
        return;
    if (GetIPersistentManager() == manager)
        SetIPersistentManager(nullptr);
    s_PersistentManager.store(nullptr, std::memory_order_release);
    VEXEL_DELETE(manager, kMemManager);
    DestroyAsyncReadManager();
}

void LoadProgress::Step()
{
    done = std::min(done + 1.0f, total);
    if (progressOut != nullptr)
        *progressOut = total == 0.0f ? 1.0f : done * scale / total;
}

void LoadProgress::ObjectRead(Object* object)
{
    for (const Callback& callback : perObjectCallbacks)
        callback.function(object, callback.userData);
}

PersistentManager::PersistentManager() : m_Remapper(VEXEL_NEW(InstanceIDRemapper, kMemSerialization))
{
    m_ThreadedLoadTable.set_empty_key(-1);
    m_ThreadedLoadTable.set_deleted_key(0);
}

PersistentManager::~PersistentManager()
{
    for (StreamEntry& entry : m_Streams)
        UnloadEntry(entry, true);
    VEXEL_DELETE(m_Remapper, kMemSerialization);
    m_Remapper = nullptr;
}

void PersistentManager::AddFileSlot()
{
    Mutex::AutoLock lock(m_FileMutex);
    m_Streams.emplace_back();
    m_GlobalToLocalFileID.emplace_back();
    m_LocalToGlobalFileID.emplace_back();
}

void PersistentManager::SetPair(FileIDPairs& pairs, int32_t key, int32_t value)
{
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const std::pair<int32_t, int32_t>& p, int32_t k) { return p.first < k; });
    if (it != pairs.end() && it->first == key)
        it->second = value;
    else
        pairs.insert(it, std::make_pair(key, value));
}

bool PersistentManager::FindPair(const FileIDPairs& pairs, int32_t key, int32_t& value)
{
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const std::pair<int32_t, int32_t>& p, int32_t k) { return p.first < k; });
    if (it == pairs.end() || it->first != key)
        return false;
    value = it->second;
    return true;
}

StreamEntry& PersistentManager::GetStreamEntry(int32_t index)
{
    StreamEntry& entry = m_Streams[size_t(index)];
    if (entry.file != nullptr)
        return entry;
    const std::string path = PathOfFileIndex(index);
    if (path.empty())
        return entry;
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved))
    {
        entry.loadError = kStreamLoadMissingFile;
        return entry;
    }
    uint32_t options = 0;
    if (EqualsIgnoringCase(path, "library/vexel default resources") || EqualsIgnoringCase(path, "library/vexel editor resources"))
        options = SerializedFileFormat::kOpenOptionBuiltinResources;

    ResourceImageGroup images;
    images.images[0] = ReadResourceImage(resolved + ".resG");
    images.images[1] = ReadResourceImage(resolved + ".res");

    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    const int result = file->Open(resolved.c_str(), images, kReadBlockSize, 0, options, 0, -1);
    m_Streams[size_t(index)].loadError = result;
    if (result != 0)
    {
        file->Release();
        return m_Streams[size_t(index)];
    }
    m_Streams[size_t(index)].file = file;
    RegisterExternals(index);
    // Registering can append entries: look the entry up again.
    return m_Streams[size_t(index)];
}

void PersistentManager::RegisterExternals(int32_t index)
{
    const std::deque<SerializedFileExternal> externals = m_Streams[size_t(index)].file->GetExternalRefs();
    int32_t localID = 1;
    for (const SerializedFileExternal& external : externals)
    {
        const int32_t global = FileIndexOfIdentifier(external, true);
        SetPair(m_GlobalToLocalFileID[size_t(index)], global, localID);
        SetPair(m_LocalToGlobalFileID[size_t(index)], localID, global);
        ++localID;
    }
    SetPair(m_GlobalToLocalFileID[size_t(index)], index, 0);
    SetPair(m_LocalToGlobalFileID[size_t(index)], 0, index);
}

void PersistentManager::UnloadEntry(StreamEntry& entry, bool dropDestroyedList)
{
    if (dropDestroyedList && entry.destroyedPathIDs != nullptr)
    {
        VEXEL_DELETE(entry.destroyedPathIDs, kMemSerialization);
        entry.destroyedPathIDs = nullptr;
    }
    if (entry.file != nullptr)
        entry.file->Release();
    entry.file = nullptr;
    entry.isStream = false;
}

std::string PersistentManager::ResolvePath(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    for (const auto& remap : m_PathRemap)
        if (strcasecmp(remap.first.c_str(), path.c_str()) == 0)
            return remap.second;
    return ToAbsolutePath(path);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& target)
{
    Mutex::AutoLock lock(m_FileMutex);
    auto less = [](const std::pair<std::string, std::string>& p, const std::string& key) { return strcasecmp(p.first.c_str(), key.c_str()) < 0; };
    auto it = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, less);
    const bool found = it != m_PathRemap.end() && strcasecmp(it->first.c_str(), path.c_str()) == 0;
    if (target.empty())
    {
        if (found)
            m_PathRemap.erase(it);
    }
    else if (!found)
        m_PathRemap.insert(it, std::make_pair(path, target));
}

InstanceID PersistentManager::GetInstanceIDOfPath(const std::string& path, int64_t pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, true);
    if (index == -1)
        return 0;
    SerializedObjectKey key;
    key.serializedFileIndex = index;
    key.pathID = pathID;
    return m_Remapper->KeyToInstanceID(key);
}

int PersistentManager::GetClassIDOfPath(const std::string& path, int64_t pathID)
{
    Mutex::AutoLock lock(m_FileMutex);
    SerializedFile* file = GetSerializedFileForObject(FileIndexOfPath(path, true), pathID);
    return file != nullptr ? file->GetClassID(pathID) : -1;
}

int PersistentManager::GetClassIDOfInstanceID(InstanceID id)
{
    Mutex::AutoLock lock(m_FileMutex);
    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
        return -1;
    SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
    return file != nullptr ? file->GetClassID(key.pathID) : -1;
}

std::string PersistentManager::GetPathOfInstanceID(InstanceID id)
{
    SerializedObjectKey key;
    if (!InstanceIDToObjectKey(id, key))
        return std::string();
    const std::string path = PathOfFileIndex(key.serializedFileIndex);
    return path.empty() ? path : ToAbsolutePath(path);
}

std::string PersistentManager::GetArchiveOfInstanceID(InstanceID id)
{
    const std::string path = GetPathOfInstanceID(id);
    return path.empty() ? path : GetAssetBundleFileSystem().ArchivePathOf(path.c_str());
}

bool PersistentManager::InstanceIDToObjectKey(InstanceID id, SerializedObjectKey& out)
{
    Mutex::AutoLock lock(m_FileMutex);
    return m_Remapper->InstanceIDToKey(id, out);
}

SerializedFile* PersistentManager::GetSerializedFileForObject(int32_t fileIndex, int64_t pathID)
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Streams.size())
        return nullptr;
    StreamEntry& entry = GetStreamEntry(fileIndex);
    if (entry.file == nullptr || !entry.file->HasObject(pathID))
        return nullptr;
    if (entry.destroyedPathIDs != nullptr
        && std::find(entry.destroyedPathIDs->begin(), entry.destroyedPathIDs->end(), pathID) != entry.destroyedPathIDs->end())
        return nullptr;
    return entry.file;
}

void PersistentManager::GetPathIDsAndClassIDsInFile(const std::string& path, dynamic_array<int64_t>& outPathIDs, dynamic_array<int32_t>& outClassIDs)
{
    outPathIDs.clear();
    outClassIDs.clear();
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, true);
    if (index == -1)
        return;
    StreamEntry& entry = GetStreamEntry(index);
    if (entry.file == nullptr)
        return;
    dynamic_array<int64_t> all(kMemTempAlloc);
    entry.file->GetAllFileIDs(all);
    for (int64_t pathID : all)
    {
        if (entry.destroyedPathIDs != nullptr
            && std::find(entry.destroyedPathIDs->begin(), entry.destroyedPathIDs->end(), pathID) != entry.destroyedPathIDs->end())
            continue;
        outPathIDs.push_back(pathID);
        outClassIDs.push_back(entry.file->GetClassID(pathID));
    }
}

void PersistentManager::GetPathIDsInFile(const std::string& path, dynamic_array<int64_t>& outPathIDs)
{
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    GetPathIDsAndClassIDsInFile(path, outPathIDs, classIDs);
}

std::string PersistentManager::GetLoadErrorMessage(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, true);
    int32_t error = kStreamLoadFailed;
    if (index != -1)
        error = GetStreamEntry(index).loadError;
    char text[1200];
    if (error == kStreamLoadNewerVersion)
        std::snprintf(text, sizeof(text), "Failed to load '%s' because its serialized file version is higher than what this version of Vexel supports.", PathForLog(path).c_str());
    else if (error == kStreamLoadMissingFile)
        std::snprintf(text, sizeof(text), "Failed to load '%s' because the file does not exist.", PathForLog(path).c_str());
    else if (error == kStreamLoadFailed)
        std::snprintf(text, sizeof(text), "Unknown error occurred while loading '%s'.", PathForLog(path).c_str());
    else
        text[0] = '\0';
    return text;
}

InstanceID PersistentManager::FileIDToInstanceID(int32_t fileIndex, int32_t fileID, int64_t pathID)
{
    if (pathID == 0)
        return 0;
    Mutex::AutoLock lock(m_FileMutex);
    if (fileIndex < 0 || size_t(fileIndex) >= m_LocalToGlobalFileID.size())
        return 0;
    int32_t global = fileIndex;
    if (fileID != 0 && !FindPair(m_LocalToGlobalFileID[size_t(fileIndex)], fileID, global))
        return 0;
    SerializedObjectKey key;
    key.serializedFileIndex = global;
    key.pathID = pathID;
    return m_Remapper->KeyToInstanceID(key);
}

void PersistentManager::MarkDestroyedInFile(InstanceID id)
{
    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
        return;
    StreamEntry& entry = GetStreamEntry(key.serializedFileIndex);
    if (entry.file == nullptr)
        return;
    if (entry.destroyedPathIDs == nullptr)
        entry.destroyedPathIDs = VEXEL_NEW(dynamic_array<int64_t>, kMemSerialization, kMemSerialization);
    entry.destroyedPathIDs->push_back(key.pathID);
}

void PersistentManager::MakeObjectUnpersistent(InstanceID id, int mode)
{
    Object* object = FindObjectIncludingThreadLoaded(id, 1);
    if (object != nullptr && !object->IsPersistent())
        return;
    {
        Mutex::AutoLock lock(m_FileMutex);
        if (mode == 1)
            MarkDestroyedInFile(id);
        m_Remapper->RemoveInstanceID(id);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

bool PersistentManager::ForgetFileInstanceIDs(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, false);
    if (index == -1)
        return false;
    m_Remapper->RemoveFile(index, nullptr);
    return true;
}

void PersistentManager::CollectLoadedInstanceIDsOfPath(const std::string& path, std::set<InstanceID>& out)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, false);
    if (index != -1)
        m_Remapper->CollectLoadedInstanceIDs(index, out);
}

bool PersistentManager::IsInstanceIDLoadable(InstanceID id)
{
    Mutex::AutoLock lock(m_FileMutex);
    SerializedObjectKey key;
    if (!m_Remapper->InstanceIDToKey(id, key))
        return false;
    SerializedFile* file = GetSerializedFileForObject(key.serializedFileIndex, key.pathID);
    if (file == nullptr)
        return false;
    const ClassInfo* info = Object::FindClassInfo(file->GetClassID(key.pathID));
    return info != nullptr && !info->isAbstract;
}

bool PersistentManager::LoadStream(const std::string& path, const std::string& filePath, uint32_t options, uint32_t offset, int64_t size)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, true);
    if (index == -1)
        return false;
    if (m_Streams[size_t(index)].file != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(filePath))
        return false;
    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    const int result = file->Open(filePath.c_str(), ResourceImageGroup(), kReadBlockSize, 0, options, offset, size);
    m_Streams[size_t(index)].loadError = result;
    if (result != 0)
    {
        file->Release();
        return false;
    }
    m_Streams[size_t(index)].file = file;
    m_Streams[size_t(index)].isStream = true;
    RegisterExternals(index);
    Mutex::AutoLock pathsLock(m_StreamPathsMutex);
    m_StreamPaths.insert(path);
    return true;
}

void PersistentManager::UnloadStream(const std::string& path, bool dropDestroyedList)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, false);
    if (index == -1 || m_Streams[size_t(index)].file == nullptr)
        return;
    UnloadEntry(m_Streams[size_t(index)], dropDestroyedList);
    m_GlobalToLocalFileID[size_t(index)].clear();
    m_LocalToGlobalFileID[size_t(index)].clear();
    Mutex::AutoLock pathsLock(m_StreamPathsMutex);
    m_StreamPaths.erase(path);
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_FileMutex);
    int loaded = 0;
    int unloaded = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamEntry& entry = m_Streams[i];
        if (entry.file == nullptr)
            continue;
        if (entry.isStream || (entry.destroyedPathIDs != nullptr && !entry.destroyedPathIDs->empty()))
        {
            ++loaded;
            continue;
        }
        UnloadEntry(entry, true);
        m_GlobalToLocalFileID[i].clear();
        m_LocalToGlobalFileID[i].clear();
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", unloaded, loaded);
}

bool PersistentManager::IsStreamPath(const std::string& path)
{
    Mutex::AutoLock lock(m_StreamPathsMutex);
    return m_StreamPaths.count(path) != 0;
}

bool PersistentManager::IsFileLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_FileMutex);
    const int32_t index = FileIndexOfPath(path, false);
    return index != -1 && m_Streams[size_t(index)].file != nullptr;
}

SerializedFile* PersistentManager::GetSerializedFileOfPath(const std::string& path)
{
    const int32_t index = FileIndexOfPath(path, true);
    return index == -1 ? nullptr : GetStreamEntry(index).file;
}

void PersistentManager::ReserveLowInstanceIDs()
{
    {
        Mutex::AutoLock lock(m_FileMutex);
        m_Remapper->RaiseHighestInstanceID(10000);
    }
    ReserveRuntimeInstanceIDs();
}

InstanceID PersistentManager::GetHighestInstanceID()
{
    Mutex::AutoLock lock(m_FileMutex);
    return m_Remapper->GetHighestInstanceID();
}

void PersistentManager::Lock() { m_FileMutex.Lock(); }
void PersistentManager::Unlock() { m_FileMutex.Unlock(); }

// The object model's entry points under their names there.

void PersistentManager::InstanceIDToFileID(InstanceID id, LocalIdentifierInFile& out)
{
    out.fileID = 0;
    out.pathID = 0;
    Mutex::AutoLock lock(m_FileMutex);
    SerializedObjectKey key;
    // The player writes no serialized files, so no write file is ever active.
    if (id == 0 || m_ActiveWriteFileIndex == -1 || !m_Remapper->InstanceIDToKey(id, key))
        return;
    int32_t local = 0;
    if (!FindPair(m_GlobalToLocalFileID[size_t(m_ActiveWriteFileIndex)], key.serializedFileIndex, local))
        return;
    out.fileID = local;
    out.pathID = key.pathID;
}
