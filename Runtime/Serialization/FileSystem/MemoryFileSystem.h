// Files kept in memory: IFile (an open file with a position), MemoryFile over a shared
// MemoryFileData store, and MemoryFileSystem, the handler of named memory files and folders
// under the root "mem:".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/MemoryFileData.h"

// An open file object with its own position; used by one thread at a time.
class IFile
{
public:
    IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;
    virtual ~IFile() {}

    virtual bool IsValid() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t* bytesWritten) = 0;
    virtual bool Write(uint64_t size, const void* buffer, uint64_t* bytesWritten) = 0;
    virtual bool Seek(int64_t offset, FileSeekOrigin origin) = 0;
    virtual uint64_t Position() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
    // Whether the file's bytes may be read from any position (true for every file here).
    virtual bool IsSeekable() { return true; }
};

class MemoryFile : public IFile
{
public:
    // Takes a reference on data; without data, makes its own multi-block store (8192-byte blocks).
    MemoryFile(MemoryLabel label, MemoryFileData* data, FileOpenMode mode);
    ~MemoryFile() override;

    bool IsValid() override { return m_Data != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    bool Write(uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    bool Seek(int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override;

    MemoryFileData* GetData() const { return m_Data; }

private:
    MemoryFileData* m_Data;
    FileOpenMode m_Mode;
    // Kept as given; the file allocates nothing of its own.
    [[maybe_unused]] MemoryLabel m_Label;
    uint64_t m_Position = 0;
};

// Wraps bytes in a single-block store and returns an entry (no path, no handler) whose accessor
// opens a memory file on them once. takeOwnership hands the bytes (allocated under label) over.
FileEntry CreateMemoryFileEntry(MemoryLabel label, FileOpenMode mode, void* bytes, uint64_t size, bool takeOwnership);

class MemoryFileSystem : public FileSystemHandler
{
public:
    // One trailing "/" of root is removed ("mem:/" is kept as "mem:").
    explicit MemoryFileSystem(const char* root);
    ~MemoryFileSystem() override;

    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(FileEntry& entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    const char* Name() const override { return "Memory"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool EntryQuery(FileEntry&) override { return false; }
    bool IsSymbolicLink(FileEntry&) override { return false; }
    FileDateTime GetModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool EntryUpdate(FileEntry&, int32_t) override { return false; }
    bool SetFlags(FileEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry&) override { return false; }
    bool ResolveLink(FileEntry&, FileEntry&) override { return false; }
    bool Lock(FileEntry&, int32_t) override { return false; }
    bool Copy(FileEntry&, FileEntry&) override { return false; }
    bool Move(FileEntry& from, FileEntry& to) override;
    std::pair<uint64_t, uint64_t> PairQuery(FileEntry&) override { return {0, 0}; }
    bool EntryCheck(FileEntry&, uint32_t) override { return false; }
    bool Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags) override;
    bool EntryAction(FileEntry&) override { return false; }
    bool Exists(FileEntry& entry) override;

    const std::string& GetRoot() const { return m_Root; }
    // The node key of a path: relative to the root, without leading and one trailing "/", in
    // small letters.
    std::string KeyOf(const char* path) const;

private:
    enum NodeState : int32_t { kNodeOpenForReading = 1, kNodeOpenForWriting = 2, kNodeIdle = 8 };
    struct Node
    {
        MemoryFileData* data; // null for a folder
        FileDateTime modificationTime;
        int32_t state;
    };
    typedef std::map<std::string, Node*, std::less<std::string>, StlLabelAllocator<std::pair<const std::string, Node*>, kMemFile> > NodeMap;

    Node* FindNode(const std::string& key);
    Node* CreateNode(const std::string& key, bool folder);
    void DestroyNode(NodeMap::iterator it);
    MemoryFile* OpenFileOf(FileEntry& entry) { return static_cast<MemoryFile*>(entry.GetOpenFile()); }

    NodeMap m_Nodes;
    Mutex m_Mutex;
    std::string m_Root;
};

// The process-wide memory file system ("mem:/"), mounted with the file system on first request.
MemoryFileSystem& AcquireMemoryFileSystem();
