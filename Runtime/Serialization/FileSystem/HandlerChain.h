// A file system made of other file systems, asked from the last added to the first: the first
// member that can open a file serves it (the player data archive in front of the local disk).
#pragma once
#include <vector>
#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"

class HandlerChain : public FileSystemHandler
{
public:
    // Members are not owned.
    void AddHandler(FileSystemHandler* handler);
    const std::vector<FileSystemHandler*>& GetHandlers() const { return m_Handlers; }

    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t*) override { return false; }
    bool Read(FileEntry&, uint64_t, void*, uint64_t*) override { return false; }
    bool WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileEntry&) override { return true; }
    bool Seek(FileEntry&, int64_t, FileSeekOrigin) override { return false; }
    uint64_t Position(FileEntry&) override { return 0; }
    bool SetLength(FileEntry&, uint64_t) override { return false; }
    uint64_t Size(FileEntry& entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void ReleaseEntry(FileEntry&) override {}
    const char* Name() const override { return "Chain"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool EntryQuery(FileEntry& entry) override;
    bool IsSymbolicLink(FileEntry& entry) override;
    FileDateTime GetModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool EntryUpdate(FileEntry& entry, int32_t value) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry& entry) override { return Delete(entry, true); }
    bool ResolveLink(FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int32_t operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    std::pair<uint64_t, uint64_t> PairQuery(FileEntry& entry) override;
    bool EntryCheck(FileEntry& entry, uint32_t flags) override;
    bool Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags) override;
    bool EntryAction(FileEntry&) override { return false; }
    bool Exists(FileEntry& entry) override;

private:
    // The first member, last added first, for which test is true.
    template<class Test>
    bool AnyMember(Test test)
    {
        for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
            if (test(**it))
                return true;
        return false;
    }
    FileSystemHandler* FirstWhereExists(FileEntry& entry);

    std::vector<FileSystemHandler*> m_Handlers;
};
