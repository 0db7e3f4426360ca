// The asset catalog's data assets as read-only files of the engine's file system: a path that
// begins with the root ("res:") names the data asset after the root and the slashes that follow
// it ("res:levels/first" and "res:/levels/first" both name "levels/first"). The shell mounts one
// handler before the engine's no-graphics start. Everything that would change a file fails.
#pragma once
#include <string>
#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"

class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* root);

    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    // True when the entry was open.
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry&, uint64_t) override { return false; }
    // The open asset's length; for an entry not open, that of the named asset (0 when none).
    uint64_t Size(FileEntry& entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    const char* Name() const override { return "AssetCatalog"; }
    bool IsDirectory(FileEntry&) override { return false; }
    bool IsLocked(FileEntry& entry) override;
    bool SetFlags(FileEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileEntry&) override { return false; }
    bool CreateDirectory(FileEntry&) override { return false; }
    bool Delete(FileEntry&, bool) override { return false; }
    // Nothing here is ever written, so there is nothing to lock against.
    bool Lock(FileEntry&, int32_t) override { return true; }
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    bool Enumerate(FileEntry&, FileInfoList&, bool, uint64_t*, uint32_t) override { return false; }
    // True when an asset of the path's name exists.
    bool Exists(FileEntry& entry) override;

    // The asset name of a path under the root.
    std::string AssetNameOf(const char* path) const;

private:
    std::string m_Root;
};
