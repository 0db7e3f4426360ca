#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/WWW/IFileAdapter.h"

// ---------------------------------------------------------------------------------------------
MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, FileOpenMode mode)
    : m_Data(data), m_Mode(mode), m_Label(label)
{
    if (m_Data != nullptr)
        m_Data->Retain();
    else
        m_Data = VEXEL_NEW(MultiBlocksMemoryFileData, label, label, 8192);
}

MemoryFile::~MemoryFile() { Close(); }

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
        m_Data->Release();
    m_Data = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (m_Data == nullptr || m_Mode == kFileOpenWrite || m_Mode == kFileOpenAppend)
        return false;
    if (position >= m_Data->GetDataLength())
        return true;
    const uint64_t got = m_Data->ReadData(position, size, buffer);
    m_Position = position + got;
    if (bytesRead != nullptr)
        *bytesRead = got;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t* bytesRead) { return ReadAt(m_Position, size, buffer, bytesRead); }

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    const uint64_t written = m_Data->WriteData(position, size, buffer);
    m_Position = position + written;
    if (bytesWritten != nullptr)
        *bytesWritten = written;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* buffer, uint64_t* bytesWritten) { return WriteAt(m_Position, size, buffer, bytesWritten); }

bool MemoryFile::Seek(int64_t offset, FileSeekOrigin origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t length = m_Data->GetDataLength();
    int64_t target;
    if (origin == kFileSeekEnd)
        target = int64_t(length) - offset;
    else if (origin == kFileSeekCurrent)
        target = int64_t(m_Position) + offset;
    else
        target = offset;
    if (target < 0 || uint64_t(target) > length)
        return false;
    m_Position = uint64_t(target);
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    m_Data->SetDataLength(length);
    return true;
}

uint64_t MemoryFile::Size() { return m_Data != nullptr ? m_Data->GetDataLength() : 0; }

FileEntry CreateMemoryFileEntry(MemoryLabel label, FileOpenMode mode, void* bytes, uint64_t size, bool takeOwnership)
{
    SingleBlockMemoryFileData* data = VEXEL_NEW(SingleBlockMemoryFileData, label, label, bytes, size, takeOwnership);
    MemoryFile* file = VEXEL_NEW(MemoryFile, label, label, data, mode);
    data->Release();
    return MakeFileEntryForFile(label, file, true);
}

// ---------------------------------------------------------------------------------------------
MemoryFileSystem::MemoryFileSystem(const char* root) : m_Root(root != nullptr ? root : "")
{
    if (!m_Root.empty() && m_Root.back() == '/')
        m_Root.pop_back();
    CreateNode(std::string(), true);
}

MemoryFileSystem::~MemoryFileSystem()
{
    while (!m_Nodes.empty())
        DestroyNode(m_Nodes.begin());
}

std::string MemoryFileSystem::KeyOf(const char* path) const
{
    const char* at = path;
    if (!m_Root.empty())
    {
        const char* found = std::strstr(path, m_Root.c_str());
        if (found != nullptr)
            at = found + m_Root.size();
    }
    while (*at == '/')
        ++at;
    std::string key(at);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNode(const std::string& key)
{
    NodeMap::iterator it = m_Nodes.find(key);
    return it != m_Nodes.end() ? it->second : nullptr;
}

MemoryFileSystem::Node* MemoryFileSystem::CreateNode(const std::string& key, bool folder)
{
    Node* node = VEXEL_NEW(Node, kMemFile);
    node->data = folder ? nullptr : VEXEL_NEW(MultiBlocksMemoryFileData, kMemFile, kMemFile, 8192);
    node->state = kNodeIdle;
    m_Nodes[key] = node;
    return node;
}

void MemoryFileSystem::DestroyNode(NodeMap::iterator it)
{
    Node* node = it->second;
    if (node->data != nullptr)
        node->data->Release();
    VEXEL_DELETE(node, kMemFile);
    m_Nodes.erase(it);
}

bool MemoryFileSystem::Open(FileEntry& entry, FileOpenMode mode, uint32_t)
{
    if (int32_t(mode) < 0 || mode > kFileOpenAppend)
        return false;
    const std::string key = KeyOf(entry.GetPath());
    MemoryFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        Node* node = FindNode(key);
        if (mode == kFileOpenRead)
        {
            if (node == nullptr || (node->data != nullptr && node->state == kNodeOpenForWriting))
                return false;
            node->state = kNodeOpenForReading;
            file = VEXEL_NEW(MemoryFile, kMemFile, kMemFile, node->data, mode);
        }
        else
        {
            if (node == nullptr)
                node = CreateNode(key, false);
            if (node->data == nullptr || node->state == kNodeOpenForWriting)
                return false;
            node->state = kNodeOpenForWriting;
            file = VEXEL_NEW(MemoryFile, kMemFile, kMemFile, node->data, mode);
            if (mode == kFileOpenWrite)
                file->SetLength(0);
            else if (mode == kFileOpenAppend && !file->Seek(0, kFileSeekEnd))
                file->Close();
            if (!file->IsValid())
                node->state = kNodeIdle;
        }
    }
    if (file->IsValid())
    {
        entry.Bind(this, this);
        entry.SetOpenFile(file);
        return true;
    }
    VEXEL_DELETE(file, kMemFile);
    entry.SetError(kFileErrorOther);
    return false;
}

bool MemoryFileSystem::ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->ReadAt(offset, size, buffer, bytesRead);
}

bool MemoryFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

bool MemoryFileSystem::WriteAt(FileEntry& entry, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->WriteAt(offset, size, buffer, bytesWritten);
}

bool MemoryFileSystem::Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(size, buffer, bytesWritten);
}

bool MemoryFileSystem::Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t MemoryFileSystem::Position(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

bool MemoryFileSystem::SetLength(FileEntry& entry, uint64_t length)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->SetLength(length);
}

bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    VEXEL_DELETE(file, kMemFile);
    entry.SetOpenFile(nullptr);
    entry.SetError(kFileErrorNone);
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyOf(entry.GetPath()));
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->state = kNodeIdle;
    return true;
}

uint64_t MemoryFileSystem::Size(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file != nullptr)
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyOf(entry.GetPath()));
    return node != nullptr && node->data != nullptr ? node->data->GetDataLength() : 0;
}

bool MemoryFileSystem::HandlesPath(const char* path)
{
    // Only paths below the root: a path that merely contains "mem:" is someone else's.
    return path != nullptr && !m_Root.empty() && std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

std::string MemoryFileSystem::ToAbsolutePath(const char* path) { return JoinPath(m_Root, path); }

bool MemoryFileSystem::IsAbsolutePath(const char* path) { return HandlesPath(path); }

bool MemoryFileSystem::GetParentPath(const char* path, std::string& parent)
{
    parent = ParentPath(path);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(KeyOf(parent.c_str())) != nullptr;
}

const char* MemoryFileSystem::GetLastPathComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

bool MemoryFileSystem::IsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyOf(entry.GetPath()));
    return node != nullptr && node->data == nullptr;
}

FileDateTime MemoryFileSystem::GetModificationTime(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyOf(entry.GetPath()));
    return node != nullptr ? node->modificationTime : FileDateTime();
}

bool MemoryFileSystem::IsLocked(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyOf(entry.GetPath()));
    return node != nullptr && node->data != nullptr && node->state == kNodeOpenForWriting;
}

bool MemoryFileSystem::CreateFile(FileEntry& entry)
{
    const std::string key = KeyOf(entry.GetPath());
    Mutex::AutoLock lock(m_Mutex);
    if (FindNode(key) != nullptr)
        return false;
    CreateNode(key, false);
    return true;
}

bool MemoryFileSystem::CreateDirectory(FileEntry& entry)
{
    const std::string key = KeyOf(RemoveLeadingSlash(entry.GetPath()).c_str());
    Mutex::AutoLock lock(m_Mutex);
    if (FindNode(key) != nullptr)
        return false;
    CreateNode(key, true);
    return true;
}

bool MemoryFileSystem::Delete(FileEntry& entry, bool recursive)
{
    const std::string key = KeyOf(entry.GetPath());
    if (key.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator it = m_Nodes.find(key);
    if (it == m_Nodes.end())
        return false;
    if (it->second->data != nullptr)
    {
        DestroyNode(it);
        return true;
    }
    const std::string prefix = key + "/";
    NodeMap::iterator first = m_Nodes.lower_bound(prefix);
    NodeMap::iterator last = first;
    while (last != m_Nodes.end() && last->first.compare(0, prefix.size(), prefix) == 0)
        ++last;
    if (first != last && !recursive)
        return false;
    while (first != last)
        DestroyNode(first++);
    DestroyNode(m_Nodes.find(key));
    return true;
}

bool MemoryFileSystem::Move(FileEntry& from, FileEntry& to)
{
    const std::string fromKey = KeyOf(from.GetPath());
    const std::string toKey = KeyOf(to.GetPath());
    if (fromKey.empty() || toKey.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator source = m_Nodes.find(fromKey);
    if (source == m_Nodes.end() || source->second->data == nullptr)
        return false;
    Node* destination = FindNode(toKey);
    if (destination != nullptr)
    {
        if (destination == source->second || destination->data == nullptr || destination->state == kNodeOpenForWriting)
            return false;
        destination->data->Release();
        destination->data = nullptr;
    }
    else
    {
        destination = CreateNode(toKey, true);
    }
    destination->data = source->second->data;
    destination->state = kNodeIdle;
    source->second->data = nullptr;
    DestroyNode(source);
    return true;
}

bool MemoryFileSystem::Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t*, uint32_t flags)
{
    const std::string key = KeyOf(folder.GetPath());
    const bool absolute = IsAbsolutePath(folder.GetPath());
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator it = m_Nodes.find(key);
    if (it == m_Nodes.end())
        return false;
    const std::string prefix = key.empty() ? std::string() : key + "/";
    for (++it; it != m_Nodes.end() && it->first.compare(0, key.size(), key) == 0; ++it)
    {
        const std::string& name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!recursive && name.find('/', prefix.size()) != std::string::npos)
            continue;
        const std::string path = absolute ? m_Root + "/" + name : name;
        if (path.size() > kMaxFilePathLength)
            continue;
        const bool isDirectory = it->second->data == nullptr;
        if (IsFilteredOutByEnumerationFlags(GetLastPathComponent(path.c_str()), isDirectory, false, flags))
            continue;
        FileInfo& info = list.emplace_back();
        std::memcpy(info.path, path.c_str(), path.size() + 1);
        info.modificationTime = it->second->modificationTime;
        info.isDirectory = isDirectory;
        info.isSymbolicLink = false;
        info.hidden = false;
    }
    return true;
}

bool MemoryFileSystem::Exists(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(KeyOf(entry.GetPath())) != nullptr;
}

// ---------------------------------------------------------------------------------------------
namespace
{
std::atomic<MemoryFileSystem*> s_MemoryFileSystem{nullptr};
Mutex& MemoryFileSystemMutex()
{
    static Mutex mutex;
    return mutex;
}

void DestroyMemoryFileSystem(void*)
{
    Mutex::AutoLock lock(MemoryFileSystemMutex());
    MemoryFileSystem* fileSystem = s_MemoryFileSystem.exchange(nullptr, std::memory_order_acq_rel);
    if (fileSystem == nullptr)
        return;
    GetFileSystem().Unmount(fileSystem);
    VEXEL_DELETE(fileSystem, kMemFile);
}

StaticCallbackRegistrar s_MemoryFileSystemCleanup(nullptr, DestroyMemoryFileSystem, 0);
}

MemoryFileSystem& AcquireMemoryFileSystem()
{
    MemoryFileSystem* fileSystem = s_MemoryFileSystem.load(std::memory_order_acquire);
    if (fileSystem != nullptr)
        return *fileSystem;
    Mutex::AutoLock lock(MemoryFileSystemMutex());
    fileSystem = s_MemoryFileSystem.load(std::memory_order_relaxed);
    if (fileSystem == nullptr)
    {
        fileSystem = VEXEL_NEW(MemoryFileSystem, kMemFile, "mem:/");
        GetFileSystem().Mount(fileSystem);
        s_MemoryFileSystem.store(fileSystem, std::memory_order_release);
    }
    return *fileSystem;
}
