#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include <atomic>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/HandlerChain.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"

namespace
{
std::atomic<FileSystem*> s_FileSystem{nullptr};
Mutex& CreationMutex()
{
    static Mutex mutex;
    return mutex;
}

// Read on every thread that resolves a relative path; written at start-up and clean-up.
Mutex& CurrentDirectoryMutex()
{
    static Mutex mutex;
    return mutex;
}
char s_CurrentDirectory[kFileEntryPathCapacity];
}

std::string GetCurrentDirectory()
{
    Mutex::AutoLock lock(CurrentDirectoryMutex());
    return s_CurrentDirectory;
}

std::string FileSystem::SetDataFolder(const std::string& path)
{
    Mutex::AutoLock lock(CurrentDirectoryMutex());
    std::string previous = s_CurrentDirectory;
    if (path.size() > kMaxFilePathLength)
    {
        ErrorString(FormatString("Data folder path is too long (%zu characters, at most %zu)", path.size(), kMaxFilePathLength).c_str());
        return previous;
    }
    std::memcpy(s_CurrentDirectory, path.c_str(), path.size() + 1);
    return previous;
}

FileSystem::FileSystem() : m_Top(nullptr), m_Local(nullptr), m_Chain(nullptr), m_PlayerDataArchive(nullptr), m_Mounted(kMemFile)
{
    m_Local = VEXEL_NEW(LocalFileSystemiPhone, kMemFile);
    m_Top = m_Local;
}

FileSystem::~FileSystem()
{
    VEXEL_DELETE(m_PlayerDataArchive, kMemFile);
    VEXEL_DELETE(m_Chain, kMemFile);
    VEXEL_DELETE(m_Local, kMemFile);
}

void FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    Mutex::AutoLock lock(m_MountMutex);
    m_Mounted.push_back(handler);
}

void FileSystem::Unmount(FileSystemHandler* handler)
{
    Mutex::AutoLock lock(m_MountMutex);
    size_t kept = 0;
    for (size_t i = 0; i < m_Mounted.size(); ++i)
        if (m_Mounted[i] != handler)
            m_Mounted[kept++] = m_Mounted[i];
    m_Mounted.resize_uninitialized(kept);
}

void FileSystem::SnapshotMounted(MountedSnapshot& out)
{
    Mutex::AutoLock lock(m_MountMutex);
    out.count = m_Mounted.size();
    if (out.count > MountedSnapshot::kInlineMounts)
    {
        out.more.resize_uninitialized(out.count);
        out.handlers = out.more.data();
    }
    for (size_t i = 0; i < out.count; ++i)
        out.handlers[i] = m_Mounted[i];
}

FileSystemHandler* FileSystem::HandlerForPath(const char* path)
{
    // The last mounted is asked first.
    MountedSnapshot mounted;
    SnapshotMounted(mounted);
    for (size_t i = mounted.count; i-- > 0;)
        if (mounted.handlers[i]->HandlesPath(path))
            return mounted.handlers[i];
    return m_Top;
}

void FileSystem::MountPlayerDataArchive(const char* mountPoint, const char* archivePath)
{
    FileEntry archive(archivePath);
    if (archive.GetHandler() == nullptr || !archive.Exists())
        return; // the player runs from loose files
    if (m_Chain != nullptr)
    {
        ConsolePrintf("Player data archive is already mounted!\n");
        return;
    }
    ArchiveFileSystem* archiveFileSystem = VEXEL_NEW(ArchiveFileSystem, kMemFile, mountPoint);
    if (!archiveFileSystem->MountArchive(archivePath, nullptr))
    {
        ConsolePrintf("Failed to install Player data archive: %s!\n", archivePath);
        VEXEL_DELETE(archiveFileSystem, kMemFile);
        return;
    }
    // Paths no mounted handler claims are looked up in the archive first, then on disk; writes
    // fall through to the disk since the archive opens only for reading.
    HandlerChain* chain = VEXEL_NEW(HandlerChain, kMemFile);
    chain->AddHandler(m_Local);
    chain->AddHandler(archiveFileSystem);
    m_PlayerDataArchive = archiveFileSystem;
    m_Chain = chain;
    m_Top = chain;
}

std::string FileSystem::ToAbsolutePath(const char* path)
{
    MountedSnapshot mounted;
    SnapshotMounted(mounted);
    for (size_t i = mounted.count; i-- > 0;)
        if (mounted.handlers[i]->IsAbsolutePath(path))
            return path;
    return m_Local->ToAbsolutePath(path);
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    MountedSnapshot mounted;
    SnapshotMounted(mounted);
    for (size_t i = mounted.count; i-- > 0;)
        if (mounted.handlers[i]->IsAbsolutePath(path))
            return true;
    return m_Local->IsAbsolutePath(path);
}

bool FileSystem::Enumerate(const char* path, FileInfoList& list, bool recursive, uint32_t flags)
{
    FileEntry entry(path);
    if (entry.GetHandler() == nullptr)
        return false;
    uint64_t passThrough = 0;
    return entry.GetHandler()->Enumerate(entry, list, recursive, &passThrough, flags);
}

std::string FileSystem::GetApplicationContentsPath() { return m_Local->GetApplicationContentsPath(); }
std::string FileSystem::GetLastErrorText() { return m_Local->GetLastErrorText(); }
bool FileSystem::GetFreeSpace(const char* path, uint64_t& bytes) { return m_Local->GetFreeSpace(path, bytes); }

FileSystem& GetFileSystem()
{
    FileSystem* fileSystem = s_FileSystem.load(std::memory_order_acquire);
    if (fileSystem == nullptr)
    {
        CreateFileSystem();
        fileSystem = s_FileSystem.load(std::memory_order_acquire);
    }
    return *fileSystem;
}

void CreateFileSystem()
{
    Mutex::AutoLock lock(CreationMutex());
    if (s_FileSystem.load(std::memory_order_relaxed) != nullptr)
        return;
    s_FileSystem.store(VEXEL_NEW(FileSystem, kMemFile), std::memory_order_release);
}

void DestroyFileSystem()
{
    Mutex::AutoLock lock(CreationMutex());
    FileSystem* fileSystem = s_FileSystem.exchange(nullptr, std::memory_order_acq_rel);
    VEXEL_DELETE(fileSystem, kMemFile);
}
