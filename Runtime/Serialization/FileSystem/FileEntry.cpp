#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"

FileEntry::FileEntry() : m_Handler(nullptr), m_Accessor(nullptr), m_OpenFile(nullptr), m_Error(kFileErrorNone)
{
    m_Path[0] = 0;
}

FileEntry::FileEntry(const char* path) : FileEntry()
{
    SetPath(path);
}

FileEntry::FileEntry(const FileEntry& other) : FileEntry()
{
    CopyFrom(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FileEntry::~FileEntry()
{
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
}

void FileEntry::CopyFrom(const FileEntry& other)
{
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
    std::memcpy(m_Path, other.m_Path, kFileEntryPathCapacity); // always terminated within the buffer
    m_Handler = other.m_Handler;
    m_Accessor = other.m_Accessor;
    m_OpenFile = nullptr;
    m_Error = kFileErrorNone;
    if (m_Handler != nullptr)
        m_Handler->AttachEntry(*this);
}

void FileEntry::Clear()
{
    m_Path[0] = 0;
    m_Handler = nullptr;
    m_Accessor = nullptr;
    m_OpenFile = nullptr;
    m_Error = kFileErrorNone;
}

bool FileEntry::SetPath(const char* path)
{
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
    Clear();
    if (path == nullptr)
        return false;
    const size_t length = std::strlen(path);
    if (length > kMaxFilePathLength)
    {
        ErrorString(FormatString("File path is too long (%zu characters, at most %zu): '%.64s...'",
                                 length, kMaxFilePathLength, path).c_str());
        m_Error = kFileErrorOther;
        return false;
    }
    for (size_t i = 0; i <= length; ++i)
        m_Path[i] = path[i] == '\\' ? '/' : path[i];
    FileSystemHandler* handler = GetFileSystem().HandlerForPath(path);
    if (handler != nullptr)
        handler->AttachEntry(*this);
    return true;
}

const char* FileEntry::GetLastPathComponent() const
{
    const char* slash = std::strrchr(m_Path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(m_Path, '\\');
    return backslash != nullptr ? backslash + 1 : m_Path;
}

bool FileEntry::Exists() { return m_Handler != nullptr && m_Handler->Exists(*this); }
bool FileEntry::IsDirectory() { return m_Handler != nullptr && m_Handler->IsDirectory(*this); }
bool FileEntry::IsLocked() { return m_Handler != nullptr && m_Handler->IsLocked(*this); }
bool FileEntry::CreateFile() { return m_Handler != nullptr && m_Handler->CreateFile(*this); }
bool FileEntry::CreateDirectory() { return m_Handler != nullptr && m_Handler->CreateDirectory(*this); }
bool FileEntry::Delete(bool recursive) { return m_Handler != nullptr && m_Handler->Delete(*this, recursive); }
bool FileEntry::SetFlags(uint32_t mask, uint32_t values) { return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, values); }
uint64_t FileEntry::Size() { return m_Accessor != nullptr ? m_Accessor->Size(*this) : 0; }

bool FileEntry::Lock(int32_t operation, FileAccessor* accessor)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, operation))
        return false;
    if (accessor != nullptr)
        accessor->ShareOpenFile(*this);
    return true;
}

bool FileEntry::Copy(FileEntry& to, uint32_t flags)
{
    if (m_Handler == nullptr || to.m_Handler == nullptr)
        return false;
    if (flags & kFileCopyReplaceDestination)
        to.Delete(true);
    if (IsDirectory())
    {
        to.CreateDirectory();
        FileInfoList items(kMemFile);
        uint64_t passThrough = 0;
        // A listing that is not complete must not pass for a complete copy: a move would then
        // delete the source with items that were never copied.
        if (!m_Handler->Enumerate(*this, items, false, &passThrough, 0))
            return false;
        for (const FileInfo& item : items)
        {
            FileEntry source(item.path);
            FileEntry target(JoinPath(to.GetPath(), source.GetLastPathComponent()));
            if (!source.Copy(target, kFileCopyReplaceDestination))
                return false;
        }
        return true;
    }
    if (SharesHandlerWith(to))
        return m_Handler->Copy(*this, to);
    return CopyFileContents(*this, to);
}

bool FileEntry::Move(FileEntry& to, uint32_t flags)
{
    if (m_Handler == nullptr || to.m_Handler == nullptr)
    {
        m_Error = kFileErrorOther;
        return false;
    }
    if (SharesHandlerWith(to))
    {
        if (m_Handler->Move(*this, to))
            return true;
        if (m_Error != kFileErrorDifferentFileSystem && m_Error != kFileErrorNotSupported)
            return false;
    }
    else
        m_Error = kFileErrorDifferentFileSystem;

    FileEntry backup;
    bool haveBackup = false;
    if ((flags & 3) == kFileMoveKeepBackup && to.Exists())
    {
        if (!backup.SetPath(AppendExtension(to.GetPath(), "bak").c_str()) || !backup.SharesHandlerWith(to))
        {
            to.SetError(kFileErrorDifferentFileSystem);
            return false;
        }
        if (!to.m_Handler->Move(to, backup))
            return false;
        backup.SetFlags(11, 3);
        haveBackup = true;
    }

    if (MoveByCopy(to, flags))
    {
        if (haveBackup && !backup.Delete(true))
            ErrorString(FormatString("Unable to delete backup after file move operation from '%s' to '%s'.", GetPath(), to.GetPath()).c_str());
        return true;
    }
    if (haveBackup)
    {
        if (backup.SharesHandlerWith(to))
        {
            if (backup.m_Handler->Move(backup, to))
                return false;
        }
        else
            backup.SetError(kFileErrorDifferentFileSystem);
        ErrorString(FormatString("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                                 GetPath(), to.GetPath(), backup.GetPath()).c_str());
    }
    return false;
}

bool FileEntry::MoveByCopy(FileEntry& to, uint32_t flags)
{
    const auto cleanUp = [&]()
    {
        if (!to.Delete(true))
            ErrorString(FormatString("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", GetPath(), to.GetPath()).c_str());
    };
    if (!Copy(to, flags))
    {
        cleanUp();
        return false;
    }
    if (m_Handler != nullptr)
    {
        if (!IsDirectory())
        {
            if (Delete(false))
                return true;
        }
        else
        {
            FileEntry renamed;
            FileEntry* victim = this;
            if (renamed.SetPath(AppendExtension(GetPath(), "tmp").c_str()) && renamed.SharesHandlerWith(*this))
            {
                if (m_Handler->Move(*this, renamed))
                    victim = &renamed;
                else if (m_Error != kFileErrorDifferentFileSystem && m_Error != kFileErrorNotSupported)
                {
                    cleanUp();
                    return false;
                }
            }
            else
                m_Error = kFileErrorDifferentFileSystem;
            if (victim->Delete(true))
                return true;
            m_Error = victim->GetError();
            if (!to.Copy(*this, 0))
                ErrorString(FormatString("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                                         GetPath(), to.GetPath(), to.GetPath()).c_str());
            return false;
        }
    }
    if (!to.Delete(false))
        ErrorString(FormatString("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", GetPath(), to.GetPath()).c_str());
    return false;
}

bool DeletePath(const char* path, bool recursive)
{
    FileEntry entry(path);
    return entry.Delete(recursive);
}
