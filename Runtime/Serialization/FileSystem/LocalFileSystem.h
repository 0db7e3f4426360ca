// The handler of the device's own file system: POSIX files and folders (LocalFileSystemPosix),
// with the application folders and backup exclusion of the iOS device (LocalFileSystemiPhone).
// Relative paths resolve against the current directory, "~" against the home folder.
#pragma once
#include <string>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual std::string GetApplicationPath() = 0;
    virtual std::string GetApplicationContentsPath() = 0;
    virtual std::string GetManagedFolder() = 0;
    virtual std::string GetDataFolder() = 0;
    virtual std::string GetCachesFolder() = 0;
    virtual std::string GetUserFolder() = 0;
    virtual std::string GetUserConfigFolder() = 0;
    virtual std::string GetLastErrorText() = 0;
    virtual bool LocalQuery() = 0;
    virtual bool GetFreeSpace(const char* path, uint64_t& bytes) = 0;
};

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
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

    bool HandlesPath(const char*) override { return true; }
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return path != nullptr && path[0] == '/'; }
    const char* Name() const override { return "Local"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool EntryQuery(FileEntry&) override { return false; }
    bool IsSymbolicLink(FileEntry& entry) override;
    FileDateTime GetModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool SetFlags(FileEntry&, uint32_t, uint32_t) override { return true; }
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool ResolveLink(FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int32_t operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    bool EntryCheck(FileEntry& entry, uint32_t flags) override;
    bool Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    std::string GetApplicationPath() override;
    std::string GetApplicationContentsPath() override;
    std::string GetManagedFolder() override;
    std::string GetDataFolder() override;
    std::string GetCachesFolder() override;
    std::string GetUserFolder() override { return GetUserConfigFolder(); }
    std::string GetUserConfigFolder() override;
    std::string GetLastErrorText() override { return std::string(); }
    bool LocalQuery() override { return false; }
    bool GetFreeSpace(const char* path, uint64_t& bytes) override;

protected:
    // The entry's path made absolute.
    std::string AbsolutePathOf(const FileEntry& entry);

private:
    std::string GetHomeFolder();

    Mutex m_HomeMutex;
    std::string m_HomeFolder;
};

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    // Bits 0 and 3 exclude the file from device backups.
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    std::string GetApplicationPath() override;
    std::string GetApplicationContentsPath() override { return GetApplicationPath(); }
    std::string GetCachesFolder() override;
};
