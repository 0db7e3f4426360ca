#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"

namespace
{
const uint32_t kCacheBlockSize = 131072;
const size_t kCRCPiece = 32768;
const uint32_t kStreamFileOptions = 256;

const char* ResultText(int32_t code)
{
    switch (code)
    {
        case kAssetBundleLoadCancelled: return "Cancelled loading AssetBundle '%s'.";
        case kAssetBundleLoadInvalidCRC: return "AssetBundle '%s' has invalid crc!";
        case kAssetBundleLoadCacheFailed: return "Failed to initialize cache for the AssetBundle '%s'.";
        case kAssetBundleLoadNotValidAssetBundle: return "The '%s' file is not a valid AssetBundle.";
        case kAssetBundleLoadNoSerializedData: return "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.";
        case kAssetBundleLoadNotCompatible:
            return "The AssetBundle '%s' can't be loaded because it was not built with the right version or build target.";
        case kAssetBundleLoadAlreadyLoaded:
            return "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already loaded.";
        case kAssetBundleLoadReadFailed: return "Failed to read data for the AssetBundle '%s'.";
        case kAssetBundleLoadDecompressFailed: return "Failed to decompress data for the AssetBundle '%s'.";
        default: return "The AssetBundle '%s' can't be loaded because of internal error.";
    }
}

struct PersistentLock
{
    explicit PersistentLock(PersistentManager& manager) : m_Manager(&manager) { m_Manager->Lock(); }
    ~PersistentLock() { Unlock(); }
    void Unlock()
    {
        if (m_Manager != nullptr)
            m_Manager->Unlock();
        m_Manager = nullptr;
    }
    PersistentManager* m_Manager;
};
}

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const std::string& bundleName) : m_BundleName(bundleName) {}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    ReleaseReader();
    if (!m_WorkingPath.empty())
    {
        if (m_WorkingPathIsCacheEntry)
            GetCachingManager().ReleaseCachedEntry(m_WorkingPath);
        else
            DeleteFileOrDirectory(m_WorkingPath, true);
    }
}

void AssetBundleLoadFromAsyncOperation::ReleaseReader()
{
    if (m_Reader != nullptr)
        m_Reader->Release();
    m_Reader = nullptr;
}

void AssetBundleLoadFromAsyncOperation::SetWorkingPath(const std::string& path, bool isCacheEntry)
{
    m_WorkingPath = path;
    m_WorkingPathIsCacheEntry = isCacheEntry;
}

void AssetBundleLoadFromAsyncOperation::SetResult(int32_t code, const char* message)
{
    int32_t expected = 0;
    if (GetResult() != 0 || code == 0)
        return;
    if (!m_Result.compare_exchange_strong(expected, code, std::memory_order_acq_rel))
        return;
    Mutex::AutoLock lock(m_MessageMutex);
    m_ResultMessage = message != nullptr ? std::string(message) : FormatString(ResultText(code), EscapeForLog(m_BundleName).c_str());
}

std::string AssetBundleLoadFromAsyncOperation::GetResultMessage()
{
    Mutex::AutoLock lock(m_MessageMutex);
    return m_ResultMessage;
}

std::string AssetBundleLoadFromAsyncOperation::GetLoadedBundleName()
{
    if (m_Reader == nullptr || m_Reader->GetNodes().empty())
        return std::string();
    return m_Reader->GetNodes()[0].path;
}

AssetBundle* AssetBundleLoadFromAsyncOperation::GetResultBundle() { return dynamic_pptr_cast<AssetBundle>(IDToPointer(GetResultBundleID())); }

int AssetBundleLoadFromAsyncOperation::LoadArchive(const std::string& path)
{
    ReleaseReader();
    m_Reader = new ArchiveStorageReader();
    if (m_Reader->Open(path.c_str()) != 0)
    {
        ReleaseReader();
        return -1;
    }
    if (m_Reader->IsDirectoryComplete() && !m_Reader->HasStreamedCompressedBlocks())
    {
        if (!CheckCRC())
        {
            ReleaseReader();
            return -1;
        }
        m_Reader->EndUse();
        return 0;
    }
    ReleaseReader();
    return 1;
}

bool AssetBundleLoadFromAsyncOperation::CheckCRC()
{
    const uint32_t expected = ExpectedCRC();
    if (expected == 0 || m_Reader == nullptr)
        return true;
    uint64_t total = 0;
    for (const ArchiveBlock& block : m_Reader->GetBlocks())
        total += block.uncompressedSize;
    ScopedTempBuffer buffer;
    uint8_t* piece = static_cast<uint8_t*>(buffer.Allocate(kCRCPiece));
    if (piece == nullptr)
        return false;
    uint32_t crc = CRC32Init();
    uint64_t offset = 0;
    while (offset < total)
    {
        const uint64_t want = total - offset < kCRCPiece ? total - offset : kCRCPiece;
        uint64_t got = 0;
        if (!m_Reader->Read(offset, want, piece, &got) || got == 0)
            break;
        crc = CRC32Update(crc, piece, size_t(got));
        offset += got;
    }
    crc = CRC32Finalize(crc);
    if (crc == expected)
        return true;
    SetResult(kAssetBundleLoadInvalidCRC,
              FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", expected, crc, EscapeForLog(m_BundleName).c_str()).c_str());
    return false;
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    if (m_Integrated)
        return;
    if (!Integrate())
    {
        const int32_t code = GetResult();
        if (code != 0 && code != kAssetBundleLoadCancelled)
            ErrorString(GetResultMessage().c_str());
    }
}

bool AssetBundleLoadFromAsyncOperation::Integrate()
{
    if (m_Integrated)
        return GetResultBundleID() != 0;
    m_Integrated = true;
    if (GetResult() != 0)
    {
        ReleaseReader();
        return false;
    }
    PersistentManager* manager = GetPersistentManager();
    if (m_Reader == nullptr || manager == nullptr)
        return false;
    const ArchiveNodeList& nodes = m_Reader->GetNodes();
    const std::string firstNode = nodes.empty() ? std::string() : nodes[0].path;
    m_Reader->SetMountPrefix(GetArchivePrefix(firstNode));
    const std::string mountPath = GetArchiveMountPath(firstNode);
    std::vector<std::string> paths;
    for (const ArchiveNode& node : nodes)
        if ((node.flags & ArchiveNodeFlags::SerializedFile) != 0)
            paths.push_back(JoinPath(mountPath, node.path));
    if (paths.empty())
    {
        SetResult(kAssetBundleLoadNoSerializedData, nullptr);
        ReleaseReader();
        return false;
    }
    PersistentLock lock(*manager);
    for (const std::string& path : paths)
        if (manager->IsStreamPath(path))
        {
            lock.Unlock();
            SetResult(kAssetBundleLoadAlreadyLoaded, nullptr);
            ReleaseReader();
            return false;
        }
    AssetBundleFileSystem& fileSystem = GetAssetBundleFileSystem();
    fileSystem.MountReader(m_Reader);
    auto undo = [&](int32_t code, const char* message) {
        lock.Unlock();
        SetResult(code, message);
        UnloadBundleStreams(paths);
        fileSystem.UnmountReader(m_Reader);
        ReleaseReader();
        return false;
    };
    for (const std::string& path : paths)
        if (!manager->LoadStream(path, path, kStreamFileOptions, 0, -1))
            return undo(kAssetBundleLoadNotCompatible, nullptr);
    if (m_CompatibilityChecks)
        for (const std::string& path : paths)
        {
            std::string message;
            if (!CheckTypeCompatibility(path, m_BundleName, message))
                return undo(kAssetBundleLoadNotCompatible, message.c_str());
        }
    lock.Unlock();
    return CreateAssetBundle(paths[0]);
}

bool AssetBundleLoadFromAsyncOperation::CreateAssetBundle(const std::string& firstFilePath)
{
    PersistentManager* manager = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    int64_t localID = 0;
    if (manager->GetClassIDOfPath(firstFilePath, 1) == kClassID_AssetBundle)
        localID = 1;
    else if (manager->GetClassIDOfPath(firstFilePath, 2) == kClassID_AssetBundle)
        localID = 2;
    if (localID != 0)
        bundle = dynamic_pptr_cast<AssetBundle>(FindOrLoadObject(manager->GetInstanceIDOfPath(firstFilePath, localID)));
    if (bundle == nullptr)
    {
        // An archive without a table of contents: an empty bundle of no known runtime.
        bundle = static_cast<AssetBundle*>(Object::Produce(kClassID_AssetBundle, 0, kMemBaseObject, kRegisterLocking));
        if (bundle == nullptr)
        {
            SetResult(-1, nullptr);
            return false;
        }
        bundle->SetDefaultValues();
        bundle->AwakeAfterLoad(4);
        bundle->m_RuntimeCompatibility = 0;
    }
    bundle->SetArchiveReader(m_Reader);
    m_Reader = nullptr;
    bundle->SetStorage(m_WorkingPath, m_WorkingPathIsCacheEntry);
    m_WorkingPath.clear();
    std::string message;
    if (m_CompatibilityChecks && !CheckRuntimeCompatibility(*bundle, m_BundleName, message))
    {
        SetResult(kAssetBundleLoadNotCompatible, message.c_str());
        UnloadAssetBundle(*bundle, true);
        return false;
    }
    GetAssetBundleManager().RegisterBundle(*bundle);
    m_ResultBundle.store(bundle->GetInstanceID(), std::memory_order_release);
    SetStatus(kDone);
    return true;
}

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName)
    : AssetBundleLoadFromAsyncOperation(bundleName)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    ReleaseConverter();
    m_LockFile.Close();
}

void AssetBundleLoadFromStreamAsyncOperation::ReleaseConverter()
{
    delete m_Converter;
    m_Converter = nullptr;
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() { return m_Converter != nullptr ? m_Converter->GetProgress(0.0f) : 0.0f; }

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int priority)
{
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    if (m_Converter != nullptr)
        m_Converter->SetPriority(priority);
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetExpectedSize() { return m_ArchiveSize.load(std::memory_order_acquire); }

bool AssetBundleLoadFromStreamAsyncOperation::FeedData(const void* bytes, size_t count)
{
    if (GetResult() != 0 || m_Reader != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        m_Converter = new ArchiveStorageConverter(this, m_ThreadedConversion);
        m_Converter->SetPriority(GetPriority());
    }
    if (bytes != nullptr && count != 0)
    {
        if (m_Converter->Feed(bytes, count) < 0)
        {
            SetResult(kAssetBundleLoadDecompressFailed, nullptr);
            return false;
        }
        if (m_ArchiveSize.load(std::memory_order_relaxed) == 0)
            m_ArchiveSize.store(m_Converter->GetArchiveSize(), std::memory_order_release);
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderReady(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    m_ArchiveSize.store(converter.GetArchiveSize(), std::memory_order_release);
    if (!PrepareCacheFolder() && !PrepareMemoryFolder())
    {
        SetResult(kAssetBundleLoadCacheFailed, nullptr);
        return false;
    }
    SetFileFlags(GetWorkingPath(), 3, 3);
    if (!m_LockFile.Open(JoinPath(GetWorkingPath(), "__lock").c_str(), kFileOpenWrite))
    {
        SetResult(kAssetBundleLoadCacheFailed, nullptr);
        return false;
    }
    m_LockFile.Lock(2);
    const CompressionType compression = GetCachingManager().GetLoaderFlag() ? kCompressionLz4 : kCompressionNone;
    if (!converter.OpenOutput(JoinPath(GetWorkingPath(), "__data").c_str(), compression, kCacheBlockSize))
    {
        SetResult(kAssetBundleLoadDecompressFailed, nullptr);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheFolder()
{
    const std::string& entryName = GetCacheTarget();
    Cache* cache = GetCachingManager().GetCurrentCache();
    if (entryName.empty() || cache == nullptr || m_Converter == nullptr)
        return false;
    const std::string finalFolder = cache->GetCachePath(entryName, false);
    if (!finalFolder.empty() && PathExists(finalFolder) && !DeleteFileOrDirectory(finalFolder, true))
    {
        WarningString(FormatString("Couldn't remove existing cached file '%s'.", finalFolder.c_str()).c_str());
        return false;
    }
    const uint64_t needed = m_Converter->GetConvertedSize();
    if (cache->GetAvailableSpace() < needed && !cache->MakeSpace(needed))
    {
        WarningString("Not enough space in cache to write file.");
        return false;
    }
    const std::string temporary = GetCachingTempFolder();
    if (temporary.empty() || (!DirectoryExists(temporary) && !CreateDirectory(temporary)))
    {
        WarningString(FormatString("Couldn't create temporary cache directory '%s'!", temporary.c_str()).c_str());
        return false;
    }
    // Not an entry of the cache until it is committed: a failed download deletes its folder.
    SetWorkingPath(temporary, false);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryFolder()
{
    SetCacheTarget(std::string());
    AcquireMemoryFileSystem();
    const ArchiveNodeList* directory = m_Converter != nullptr ? m_Converter->GetDirectory() : nullptr;
    std::string name = directory != nullptr && !directory->empty() ? (*directory)[0].path : std::string("VexelAssetBundle");
    if (!IsSafeArchiveNodePath(name))
        name = "VexelAssetBundle";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string path = JoinPath("mem:/", attempt == 0 ? name : name + "-" + std::to_string(attempt));
        if (PathExists(path))
            continue;
        if (!CreateDirectoryRecursive(path))
            return false;
        SetWorkingPath(path, false);
        return true;
    }
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryReady(ArchiveStorageConverter&, ArchiveStorageReader& reader)
{
    for (const ArchiveNode& node : reader.GetNodes())
        if ((node.flags & ArchiveNodeFlags::SerializedFile) != 0)
            return true;
    SetResult(kAssetBundleLoadNotValidAssetBundle, nullptr);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishStream()
{
    if (GetResult() != 0 || m_Reader != nullptr || m_Converter == nullptr)
    {
        SetResult(kAssetBundleLoadDecompressFailed, nullptr);
        return false;
    }
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(&crc);
    ReleaseConverter();
    m_LockFile.Close();
    bool ok = finished;
    if (ok && ExpectedCRC() != 0 && crc != 0)
    {
        if (crc != ExpectedCRC())
        {
            SetResult(kAssetBundleLoadInvalidCRC,
                      FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", ExpectedCRC(), crc,
                                   GetBundleName().c_str())
                          .c_str());
            ok = false;
        }
        else
            SetCRC(0);
    }
    ok = ok && !GetWorkingPath().empty() && CommitToCache();
    if (ok && LoadArchive(JoinPath(GetWorkingPath(), "__data")) != 0)
    {
        ok = false;
        // A committed entry whose data does not hold does not stay in the cache.
        if (m_Committed)
            if (Cache* cache = GetCachingManager().GetCurrentCache())
            {
                cache->RemoveEntry(GetWorkingPath());
                SetWorkingPath(std::string(), false);
                m_Committed = false;
            }
    }
    if (!ok)
        SetResult(kAssetBundleLoadDecompressFailed, nullptr);
    return ok;
}

bool AssetBundleLoadFromStreamAsyncOperation::CommitToCache()
{
    const std::string entryName = GetCacheTarget();
    if (entryName.empty())
        return true;
    Cache* cache = GetCachingManager().GetCurrentCache();
    const std::string working = GetWorkingPath();
    const size_t infoSize = WriteCacheEntryInfo(working, std::vector<std::string>{"__data"});
    if (infoSize == 0 || cache == nullptr)
    {
        SetResult(kAssetBundleLoadCacheFailed,
                  FormatString("Couldn't write cache header file when caching AssetBundle '%s'.", GetBundleName().c_str()).c_str());
        return false;
    }
    const uint64_t dataSize = GetFileLength(JoinPath(working, "__data"));
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(working, "__lock"), false);
    if (cache->GetCachePath(std::string(), true).empty())
    {
        SetResult(kAssetBundleLoadCacheFailed,
                  FormatString("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", working.c_str(), GetBundleName().c_str()).c_str());
        return false;
    }
    const std::string destination = cache->GetCachePath(entryName, false);
    if (!MoveCacheFolder(working, destination))
    {
        SetResult(kAssetBundleLoadCacheFailed, FormatString("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.", working.c_str(),
                                                            destination.c_str(), GetBundleName().c_str())
                                                   .c_str());
        return false;
    }
    ShellSetNoBackupFlag(JoinPath(destination, "__data").c_str(), 1);
    cache->MarkInUse(destination);
    cache->AddEntry(destination, uint64_t(infoSize) + dataSize);
    SetWorkingPath(destination, true);
    m_Committed = true;
    return true;
}

AssetBundleStreamOperation* CreateAssetBundleStreamOperation(const char* url) { return new AssetBundleLoadFromStreamAsyncOperation(url != nullptr ? url : ""); }

void InstallAssetBundleLoading() { SetAssetBundleStreamOperationFactory(&CreateAssetBundleStreamOperation); }

AssetBundle* LoadAssetBundleFromFile(const char* path, uint32_t crc, std::string* error)
{
    AssetBundleLoadFromAsyncOperation* operation = new AssetBundleLoadFromAsyncOperation(path != nullptr ? path : "");
    operation->SetCRC(crc);
    AssetBundle* bundle = nullptr;
    if (operation->LoadArchive(path != nullptr ? path : "") != 0)
        operation->SetResult(operation->GetResult() != 0 ? operation->GetResult() : kAssetBundleLoadNotValidAssetBundle, nullptr);
    else if (operation->Integrate())
        bundle = operation->GetResultBundle();
    if (bundle == nullptr && error != nullptr)
        *error = operation->GetResultMessage();
    operation->Release();
    return bundle;
}

AssetBundle* LoadAssetBundleFromMemory(const void* bytes, size_t size, uint32_t crc, std::string* error)
{
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation("memory");
    operation->SetCRC(crc);
    operation->SetThreadedConversion(false);
    AssetBundle* bundle = nullptr;
    if (operation->FeedData(bytes, size) && operation->FinishStream() && operation->Integrate())
        bundle = operation->GetResultBundle();
    if (bundle == nullptr && error != nullptr)
    {
        *error = operation->GetResultMessage();
        if (error->empty())
            *error = FormatString(ResultText(kAssetBundleLoadNotValidAssetBundle), "memory");
    }
    operation->Release();
    return bundle;
}
