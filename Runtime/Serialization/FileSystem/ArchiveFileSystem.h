// Read-only file systems over archive containers: ArchiveFileSystem serves the nodes of mounted
// ArchiveStorageReaders below its root as ArchiveReadFiles; AssetBundleFileSystem is the single
// "archive:/" handler for loaded asset bundles, registered while any bundle is mounted.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"

class ArchiveStorageReader;

// One node of an archive opened for reading; holds a reference and a use of its reader.
class ArchiveReadFile : public IFile
{
public:
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node);
    ~ArchiveReadFile() override;

    bool IsValid() override { return m_Reader != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(uint64_t, const void*, uint64_t*) override { return false; }
    bool Seek(int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t Size() override { return m_Size; }

private:
    ArchiveStorageReader* m_Reader;
    uint64_t m_Offset;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

class ArchiveFileSystem : public FileSystemHandler
{
public:
    // One trailing "/" of root is removed.
    explicit ArchiveFileSystem(const char* root);
    ~ArchiveFileSystem() override;

    // Opens the archive at archivePath itself and adds its nodes under mountPrefix; false when it
    // cannot be opened or that path is mounted already. No file stays open afterwards.
    bool MountArchive(const char* archivePath, const char* mountPrefix);
    // Adds a reader that someone else opened and owns.
    bool MountReader(ArchiveStorageReader* reader);
    // Removes the reader's node keys (whichever reader they map to now) and the reader.
    bool UnmountReader(ArchiveStorageReader* reader);
    bool HasReaders();

    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry&, uint64_t) override { return false; }
    uint64_t Size(FileEntry& entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    const char* Name() const override { return "Archive"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override { return path; }
    bool IsDirectory(FileEntry& entry) override;
    bool EntryQuery(FileEntry&) override { return false; }
    bool IsSymbolicLink(FileEntry&) override { return false; }
    FileDateTime GetModificationTime(FileEntry&) override { return FileDateTime(); }
    bool IsLocked(FileEntry&) override { return false; }
    bool CreateFile(FileEntry&) override { return false; }
    bool CreateDirectory(FileEntry&) override { return false; }
    bool Delete(FileEntry&, bool) override { return false; }
    bool DeleteRecursive(FileEntry&) override { return false; }
    bool ResolveLink(FileEntry&, FileEntry&) override { return false; }
    bool Lock(FileEntry&, int32_t) override { return false; }
    bool Copy(FileEntry&, FileEntry&) override { return false; }
    bool EntryCheck(FileEntry&, uint32_t) override { return false; }
    bool Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags) override;
    bool EntryAction(FileEntry&) override { return false; }
    bool Exists(FileEntry& entry) override;

    const std::string& GetRoot() const { return m_Root; }
    // The path the archive holding the node at `path` was opened from; empty for no node.
    std::string ArchivePathOf(const char* path);

private:
    struct NodeRef
    {
        ArchiveStorageReader* reader;
        ArchiveNode node; // offset, size and flags; the path is the key
    };
    typedef std::map<std::string, NodeRef> NodeMap;

    std::string RelativePath(const char* path) const;
    // The caller holds the mutex.
    const NodeRef* FindNode(const char* path) const;
    void AddReader(ArchiveStorageReader* reader);
    IFile* OpenFileOf(FileEntry& entry) { return static_cast<IFile*>(entry.GetOpenFile()); }

    std::string m_Root;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    // Readers this handler opened itself (MountArchive), released with the handler.
    std::unordered_map<std::string, ArchiveStorageReader*> m_MountedArchives;
    NodeMap m_Nodes;
    Mutex m_Mutex;
};

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    AssetBundleFileSystem();
    ~AssetBundleFileSystem() override;

    // Registers the handler with the file system when needed and adds the reader.
    bool MountReader(ArchiveStorageReader* reader);
    // Removes the reader; unregisters the handler when no bundle is left.
    void UnmountReader(ArchiveStorageReader* reader);
    ArchiveFileSystem* GetArchiveFileSystem() const { return m_Archives; }
    // The file of the loaded bundle that holds the node at `path`; empty when none does.
    std::string ArchivePathOf(const char* path) { return HandlesPath(path) && m_Archives != nullptr ? m_Archives->ArchivePathOf(path) : std::string(); }
    bool IsRegistered() const { return m_Registered; }

    bool Open(FileEntry&, FileOpenMode, uint32_t) override { return false; }
    bool ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t*) override { return false; }
    bool Read(FileEntry&, uint64_t, void*, uint64_t*) override { return false; }
    bool WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileEntry&) override { return false; }
    bool Seek(FileEntry&, int64_t, FileSeekOrigin) override { return false; }
    uint64_t Position(FileEntry&) override { return 0; }
    bool SetLength(FileEntry&, uint64_t) override { return false; }
    uint64_t Size(FileEntry&) override { return 0; }

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    // Hands the entry to the archive file system, so later operations reach it directly.
    void AttachEntry(FileEntry& entry) override;
    const char* Name() const override { return "ArchiveRedirect"; }
    bool IsDirectory(FileEntry&) override { return false; }
    bool EntryUpdate(FileEntry&, int32_t) override { return false; }
    bool SetFlags(FileEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileEntry&) override { return false; }
    bool CreateDirectory(FileEntry&) override { return false; }
    bool Delete(FileEntry&, bool) override { return false; }
    bool Lock(FileEntry& entry, int32_t) override
    {
        entry.SetError(kFileErrorNotSupported);
        return false;
    }
    bool Enumerate(FileEntry&, FileInfoList&, bool, uint64_t*, uint32_t) override { return false; }
    bool Exists(FileEntry&) override { return false; }

private:
    void UnregisterWhenEmpty();

    ArchiveFileSystem* m_Archives = nullptr;
    bool m_Registered = false;
};

// The process-wide asset-bundle file system, made on first use and deleted at shutdown.
AssetBundleFileSystem& GetAssetBundleFileSystem();
