#include "Runtime/Serialization/FileSystem/ArchiveFileSystem.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"

// ---------------------------------------------------------------------------------------------
ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node)
    : m_Reader(reader), m_Offset(node.offset), m_Size(node.size)
{
    m_Reader->Retain();
    if (!m_Reader->BeginUse())
    {
        // BeginUse keeps its count raised on failure; EndUse balances it.
        m_Reader->EndUse();
        m_Reader->Release();
        m_Reader = nullptr;
    }
}

ArchiveReadFile::~ArchiveReadFile() { Close(); }

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->EndUse();
        m_Reader->Release();
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (m_Reader == nullptr || position > m_Size)
        return false;
    if (size > m_Size - position)
        size = m_Size - position;
    if (size == 0)
    {
        m_Position = position;
        return true;
    }
    uint64_t got = 0;
    const bool ok = m_Reader->Read(m_Offset + position, size, buffer, &got);
    m_Position = ok ? position + got : position;
    if (bytesRead != nullptr)
        *bytesRead = ok ? got : 0;
    return ok;
}

bool ArchiveReadFile::Read(uint64_t size, void* buffer, uint64_t* bytesRead) { return ReadAt(m_Position, size, buffer, bytesRead); }

bool ArchiveReadFile::Seek(int64_t offset, FileSeekOrigin origin)
{
    int64_t target;
    if (origin == kFileSeekEnd)
        target = int64_t(m_Size) - offset;
    else if (origin == kFileSeekCurrent)
        target = int64_t(m_Position) + offset;
    else
        target = offset;
    if (target < 0 || uint64_t(target) >= m_Size)
        return false;
    m_Position = uint64_t(target);
    return true;
}

// ---------------------------------------------------------------------------------------------
ArchiveFileSystem::ArchiveFileSystem(const char* root) : m_Root(root != nullptr ? root : ""), m_Readers(kMemFile)
{
    if (!m_Root.empty() && m_Root.back() == '/')
        m_Root.pop_back();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    for (auto& mounted : m_MountedArchives)
        mounted.second->Release();
}

std::string ArchiveFileSystem::RelativePath(const char* path) const
{
    const char* at = path;
    if (!m_Root.empty() && std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0)
        at += m_Root.size();
    if (*at == '/')
        ++at;
    return at;
}

const ArchiveFileSystem::NodeRef* ArchiveFileSystem::FindNode(const char* path) const
{
    NodeMap::const_iterator it = m_Nodes.find(RelativePath(path));
    return it != m_Nodes.end() ? &it->second : nullptr;
}

void ArchiveFileSystem::AddReader(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    for (const ArchiveNode& node : reader->GetNodes())
    {
        NodeRef& ref = m_Nodes[reader->GetMountPrefix() + node.path];
        ref.reader = reader;
        ref.node.offset = node.offset;
        ref.node.size = node.size;
        ref.node.flags = node.flags;
    }
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* mountPrefix)
{
    // Empty and "<>" are reserved keys of the mounted-archives table in the stored format.
    if (archivePath == nullptr || archivePath[0] == 0 || std::strcmp(archivePath, "<>") == 0)
        return false;
    ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
    if (reader->Open(archivePath) != kArchiveReadOk)
    {
        reader->Release();
        return false;
    }
    reader->SetMountPrefix(mountPrefix != nullptr ? mountPrefix : "");
    Mutex::AutoLock lock(m_Mutex);
    if (m_MountedArchives.find(archivePath) != m_MountedArchives.end())
    {
        reader->EndUse();
        reader->Release();
        return false;
    }
    m_MountedArchives[archivePath] = reader;
    AddReader(reader);
    reader->EndUse();
    return true;
}

bool ArchiveFileSystem::MountReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    AddReader(reader);
    return true;
}

bool ArchiveFileSystem::UnmountReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    size_t kept = 0;
    bool found = false;
    for (size_t i = 0; i < m_Readers.size(); ++i)
    {
        if (m_Readers[i] == reader)
            found = true;
        else
            m_Readers[kept++] = m_Readers[i];
    }
    if (!found)
        return true;
    m_Readers.resize_uninitialized(kept);
    for (const ArchiveNode& node : reader->GetNodes())
        m_Nodes.erase(reader->GetMountPrefix() + node.path);
    return true;
}

bool ArchiveFileSystem::HasReaders()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Readers.empty();
}

bool ArchiveFileSystem::Open(FileEntry& entry, FileOpenMode mode, uint32_t)
{
    if (mode != kFileOpenRead)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    const NodeRef* ref = FindNode(entry.GetPath());
    if (ref == nullptr)
        return false;
    ArchiveReadFile* file = VEXEL_NEW(ArchiveReadFile, kMemFile, ref->reader, ref->node);
    if (!file->IsValid())
    {
        VEXEL_DELETE(file, kMemFile);
        entry.SetError(kFileErrorOther);
        return false;
    }
    entry.Bind(this, this);
    entry.SetOpenFile(static_cast<IFile*>(file));
    return true;
}

bool ArchiveFileSystem::ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    IFile* file = OpenFileOf(entry);
    return file != nullptr && file->ReadAt(offset, size, buffer, bytesRead);
}

bool ArchiveFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    IFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

bool ArchiveFileSystem::Close(FileEntry& entry)
{
    IFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    VEXEL_DELETE(file, kMemFile);
    entry.SetError(kFileErrorNone);
    entry.SetOpenFile(nullptr);
    return true;
}

bool ArchiveFileSystem::Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    IFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t ArchiveFileSystem::Position(FileEntry& entry)
{
    IFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

uint64_t ArchiveFileSystem::Size(FileEntry& entry)
{
    IFile* file = OpenFileOf(entry);
    if (file != nullptr)
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    const NodeRef* ref = FindNode(entry.GetPath());
    return ref != nullptr ? ref->node.size : 0;
}

std::string ArchiveFileSystem::ArchivePathOf(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    const NodeRef* ref = FindNode(path);
    return ref != nullptr ? ref->reader->GetPath() : std::string();
}

bool ArchiveFileSystem::HandlesPath(const char* path)
{
    // Only paths below the root, never a path that merely contains it.
    return path != nullptr && !m_Root.empty() && std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0 &&
           (path[m_Root.size()] == 0 || path[m_Root.size()] == '/' || m_Root.back() == ':');
}

std::string ArchiveFileSystem::ToAbsolutePath(const char* path) { return JoinPath(m_Root, path); }

bool ArchiveFileSystem::IsAbsolutePath(const char* path) { return HandlesPath(path); }

bool ArchiveFileSystem::GetParentPath(const char* path, std::string& parent)
{
    parent = ParentPath(path);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(parent.c_str()) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const NodeRef* ref = FindNode(entry.GetPath());
    return ref != nullptr && (ref->node.flags & ArchiveNodeFlags::Directory) != 0;
}

bool ArchiveFileSystem::Exists(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(entry.GetPath()) != nullptr;
}

bool ArchiveFileSystem::Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t*, uint32_t flags)
{
    std::string relative = RelativePath(folder.GetPath());
    if (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    const bool absolute = !m_Root.empty() && std::strncmp(folder.GetPath(), m_Root.c_str(), m_Root.size()) == 0;
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::const_iterator it;
    if (relative.empty())
    {
        it = m_Nodes.begin();
    }
    else
    {
        it = m_Nodes.find(relative);
        if (it == m_Nodes.end())
            return false;
        ++it;
    }
    const std::string prefix = relative.empty() ? std::string() : relative + "/";
    for (; it != m_Nodes.end() && it->first.compare(0, relative.size(), relative) == 0; ++it)
    {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!recursive && key.find('/', prefix.size()) != std::string::npos)
            continue;
        const std::string path = absolute ? m_Root + "/" + key : key;
        if (path.size() > kMaxFilePathLength)
            continue;
        const bool isDirectory = (it->second.node.flags & ArchiveNodeFlags::Directory) != 0;
        const size_t slash = path.rfind('/');
        if (IsFilteredOutByEnumerationFlags(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), isDirectory, false, flags))
            continue;
        FileInfo& info = list.emplace_back();
        std::memcpy(info.path, path.c_str(), path.size() + 1);
        info.modificationTime = FileDateTime();
        info.isDirectory = isDirectory;
        info.isSymbolicLink = false;
        info.hidden = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
namespace
{
const char* const kAssetBundleRoot = "archive:/";
}

AssetBundleFileSystem::AssetBundleFileSystem() {}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    if (m_Registered)
        GetFileSystem().Unmount(this);
    VEXEL_DELETE(m_Archives, kMemFile);
}

bool AssetBundleFileSystem::MountReader(ArchiveStorageReader* reader)
{
    if (!m_Registered)
    {
        GetFileSystem().Mount(this);
        m_Registered = true;
    }
    if (m_Archives == nullptr)
        m_Archives = VEXEL_NEW(ArchiveFileSystem, kMemFile, kAssetBundleRoot);
    const bool mounted = m_Archives->MountReader(reader);
    if (!mounted)
        UnregisterWhenEmpty();
    return mounted;
}

void AssetBundleFileSystem::UnmountReader(ArchiveStorageReader* reader)
{
    if (m_Archives == nullptr)
        return;
    m_Archives->UnmountReader(reader);
    UnregisterWhenEmpty();
}

void AssetBundleFileSystem::UnregisterWhenEmpty()
{
    if (m_Registered && m_Archives != nullptr && !m_Archives->HasReaders())
    {
        GetFileSystem().Unmount(this);
        m_Registered = false;
    }
}

bool AssetBundleFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && std::strncmp(path, kAssetBundleRoot, std::strlen(kAssetBundleRoot)) == 0;
}

std::string AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    return HandlesPath(path) ? std::string(path) : JoinPath(kAssetBundleRoot, path);
}

void AssetBundleFileSystem::AttachEntry(FileEntry& entry)
{
    if (m_Archives != nullptr)
        m_Archives->AttachEntry(entry);
    else
        GetFileSystem().GetLocalFileSystem().AttachEntry(entry);
}

namespace
{
std::atomic<AssetBundleFileSystem*> s_AssetBundleFileSystem{nullptr};
Mutex& AssetBundleFileSystemMutex()
{
    static Mutex mutex;
    return mutex;
}

void DestroyAssetBundleFileSystem(void*)
{
    Mutex::AutoLock lock(AssetBundleFileSystemMutex());
    AssetBundleFileSystem* fileSystem = s_AssetBundleFileSystem.exchange(nullptr, std::memory_order_acq_rel);
    VEXEL_DELETE(fileSystem, kMemFile);
}

StaticCallbackRegistrar s_AssetBundleFileSystemCleanup(nullptr, DestroyAssetBundleFileSystem, 0);
}

AssetBundleFileSystem& GetAssetBundleFileSystem()
{
    AssetBundleFileSystem* fileSystem = s_AssetBundleFileSystem.load(std::memory_order_acquire);
    if (fileSystem != nullptr)
        return *fileSystem;
    Mutex::AutoLock lock(AssetBundleFileSystemMutex());
    fileSystem = s_AssetBundleFileSystem.load(std::memory_order_relaxed);
    if (fileSystem == nullptr)
    {
        fileSystem = VEXEL_NEW(AssetBundleFileSystem, kMemFile);
        s_AssetBundleFileSystem.store(fileSystem, std::memory_order_release);
    }
    return *fileSystem;
}
