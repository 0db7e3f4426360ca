// The process-wide file system: owns the local handler, keeps the handlers that other parts
// mount, and decides for every path which handler serves it (the last mounted first, else the
// top handler). Also the process-wide data folder that relative paths resolve against.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"

class ArchiveFileSystem;
class HandlerChain;
class LocalFileSystemHandler;

class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Appends handler to the mounted list (twice when mounted twice); null is ignored.
    void Mount(FileSystemHandler* handler);
    // Removes every occurrence of handler.
    void Unmount(FileSystemHandler* handler);
    FileSystemHandler* HandlerForPath(const char* path);
    // Puts the packed player data archive in front of the local disk when the file exists.
    void MountPlayerDataArchive(const char* mountPoint, const char* archivePath);
    bool IsPlayerDataArchiveMounted() const { return m_Chain != nullptr; }

    std::string ToAbsolutePath(const char* path);
    bool IsAbsolutePath(const char* path);
    bool Enumerate(const char* path, FileInfoList& list, bool recursive, uint32_t flags);

    // Sets the data folder that relative paths resolve against ("" clears it) and returns the
    // previous one; a path that does not fit in a file entry is refused (logged) and the folder
    // stays.
    static std::string SetDataFolder(const std::string& folder);

    LocalFileSystemHandler& GetLocalFileSystem() { return *m_Local; }
    FileSystemHandler* GetTopHandler() const { return m_Top; }
    std::string GetApplicationContentsPath();
    std::string GetLastErrorText();
    bool GetFreeSpace(const char* path, uint64_t& bytes);

private:
    // A copy of the whole mounted list, taken under the lock; handlers are then asked without it,
    // so that a handler that resolves paths itself cannot deadlock against a thread that mounts.
    // Up to kInlineMounts live on the stack, more in temporary memory.
    struct MountedSnapshot
    {
        enum { kInlineMounts = 64 };
        FileSystemHandler* inlineHandlers[kInlineMounts];
        dynamic_array<FileSystemHandler*> more{kMemTempAlloc};
        FileSystemHandler** handlers = inlineHandlers;
        size_t count = 0;
    };
    void SnapshotMounted(MountedSnapshot& out);

    FileSystemHandler* m_Top;
    LocalFileSystemHandler* m_Local;
    HandlerChain* m_Chain;
    ArchiveFileSystem* m_PlayerDataArchive;
    dynamic_array<FileSystemHandler*> m_Mounted;
    Mutex m_MountMutex;
};

FileSystem& GetFileSystem();
// The runtime start and clean-up create and destroy the file system; GetFileSystem also
// creates it on first use.
void CreateFileSystem();
void DestroyFileSystem();

// The data folder that relative paths resolve against (FileSystem::SetDataFolder).
std::string GetCurrentDirectory();
