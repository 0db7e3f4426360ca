#include "Runtime/Serialization/FileSystem/HandlerChain.h"
#include <cstring>
#include "Runtime/Serialization/FileSystem/FileEntry.h"

void HandlerChain::AddHandler(FileSystemHandler* handler)
{
    if (handler != nullptr)
        m_Handlers.push_back(handler);
}

FileSystemHandler* HandlerChain::FirstWhereExists(FileEntry& entry)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        if ((*it)->Exists(entry))
            return *it;
    return nullptr;
}

bool HandlerChain::Open(FileEntry& entry, FileOpenMode mode, uint32_t flags)
{
    // The member that opens the file rebinds the entry to itself, so that later calls on the
    // open file go straight to it.
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        entry.Bind(this, this);
        if ((*it)->Open(entry, mode, flags))
            return true;
    }
    entry.Bind(this, this);
    return false;
}

uint64_t HandlerChain::Size(FileEntry& entry)
{
    FileSystemHandler* member = FirstWhereExists(entry);
    return member != nullptr ? member->Size(entry) : 0;
}

bool HandlerChain::IsDirectory(FileEntry& entry)
{
    FileSystemHandler* member = FirstWhereExists(entry);
    return member != nullptr && member->IsDirectory(entry);
}

bool HandlerChain::EntryQuery(FileEntry& entry)
{
    FileSystemHandler* member = FirstWhereExists(entry);
    return member != nullptr && member->EntryQuery(entry);
}

bool HandlerChain::IsSymbolicLink(FileEntry& entry)
{
    FileSystemHandler* member = FirstWhereExists(entry);
    return member != nullptr && member->IsSymbolicLink(entry);
}

FileDateTime HandlerChain::GetModificationTime(FileEntry& entry)
{
    FileSystemHandler* member = FirstWhereExists(entry);
    return member != nullptr ? member->GetModificationTime(entry) : FileDateTime();
}

const char* HandlerChain::GetLastPathComponent(const char* path)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        if (const char* component = (*it)->GetLastPathComponent(path))
            return component;
    return nullptr;
}

std::string HandlerChain::ToAbsolutePath(const char* path)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        std::string absolute = (*it)->ToAbsolutePath(path);
        if (absolute != path)
            return absolute;
    }
    return path;
}

std::pair<uint64_t, uint64_t> HandlerChain::PairQuery(FileEntry& entry)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        std::pair<uint64_t, uint64_t> answer = (*it)->PairQuery(entry);
        if (answer.first != 0 || answer.second != 0)
            return answer;
    }
    return {0, 0};
}

bool HandlerChain::Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags)
{
    bool any = false;
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        any = (*it)->Enumerate(folder, list, recursive, passThrough, flags) || any;
    return any;
}

bool HandlerChain::HandlesPath(const char* path) { return AnyMember([&](FileSystemHandler& h) { return h.HandlesPath(path); }); }
bool HandlerChain::IsAbsolutePath(const char* path) { return AnyMember([&](FileSystemHandler& h) { return h.IsAbsolutePath(path); }); }
bool HandlerChain::GetParentPath(const char* path, std::string& parent) { return AnyMember([&](FileSystemHandler& h) { return h.GetParentPath(path, parent); }); }
bool HandlerChain::IsLocked(FileEntry& entry) { return AnyMember([&](FileSystemHandler& h) { return h.IsLocked(entry); }); }
bool HandlerChain::EntryUpdate(FileEntry& entry, int32_t value) { return AnyMember([&](FileSystemHandler& h) { return h.EntryUpdate(entry, value); }); }
bool HandlerChain::SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) { return AnyMember([&](FileSystemHandler& h) { return h.SetFlags(entry, mask, values); }); }
bool HandlerChain::CreateFile(FileEntry& entry) { return AnyMember([&](FileSystemHandler& h) { return h.CreateFile(entry); }); }
bool HandlerChain::CreateDirectory(FileEntry& entry) { return AnyMember([&](FileSystemHandler& h) { return h.CreateDirectory(entry); }); }
bool HandlerChain::Delete(FileEntry& entry, bool recursive) { return AnyMember([&](FileSystemHandler& h) { return h.Delete(entry, recursive); }); }
bool HandlerChain::ResolveLink(FileEntry& entry, FileEntry& target) { return AnyMember([&](FileSystemHandler& h) { return h.ResolveLink(entry, target); }); }
bool HandlerChain::Lock(FileEntry& entry, int32_t operation) { return AnyMember([&](FileSystemHandler& h) { return h.Lock(entry, operation); }); }
bool HandlerChain::Copy(FileEntry& from, FileEntry& to) { return AnyMember([&](FileSystemHandler& h) { return h.Copy(from, to); }); }
bool HandlerChain::Move(FileEntry& from, FileEntry& to) { return AnyMember([&](FileSystemHandler& h) { return h.Move(from, to); }); }
bool HandlerChain::EntryCheck(FileEntry& entry, uint32_t flags) { return AnyMember([&](FileSystemHandler& h) { return h.EntryCheck(entry, flags); }); }
bool HandlerChain::Exists(FileEntry& entry) { return AnyMember([&](FileSystemHandler& h) { return h.Exists(entry); }); }
