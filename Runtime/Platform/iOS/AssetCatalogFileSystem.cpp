#include "Runtime/Platform/iOS/AssetCatalogFileSystem.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "Platform/UIKit/DataAsset.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"

namespace
{
// The handler record of an open entry.
struct OpenAsset
{
    std::shared_ptr<const DataAsset> asset;
    uint64_t length;
    uint64_t position;
};

OpenAsset* OpenAssetOf(FileEntry& entry) { return static_cast<OpenAsset*>(entry.GetOpenFile()); }

std::shared_ptr<const DataAsset> LoadAsset(const std::string& name)
{
    if (!DataAsset::IsClassAvailable())
    {
        ConsolePrintf("Asset catalog file system is since iOS9 (path: \"%s\")\n", PathForLog(name).c_str());
        return nullptr;
    }
    return DataAsset::Named(name);
}

bool NotSupported(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* root) : m_Root(root != nullptr ? root : "") {}

std::string AssetCatalogFileSystemHandler::AssetNameOf(const char* path) const
{
    const char* at = path;
    for (size_t i = 0; i < m_Root.size() && *at != '\0' && *at == m_Root[i]; ++i)
        ++at;
    while (*at == '/')
        ++at;
    return at;
}

bool AssetCatalogFileSystemHandler::Open(FileEntry& entry, FileOpenMode mode, uint32_t)
{
    if (mode != kFileOpenRead)
        return false;
    std::shared_ptr<const DataAsset> asset = LoadAsset(AssetNameOf(entry.GetPath()));
    if (asset == nullptr)
        return false;
    if (entry.GetHandler() == this)
        Close(entry); // an entry opened again lets go of its old asset
    entry.SetOpenFile(VEXEL_NEW(OpenAsset, kMemFile, OpenAsset{asset, uint64_t(asset->Data().size()), 0}));
    entry.Bind(this, this);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    OpenAsset* open = OpenAssetOf(entry);
    if (open == nullptr || open->asset == nullptr)
        return false;
    const uint64_t count = offset > open->length ? 0 : std::min(size, open->length - offset);
    if (count > 0)
        std::memcpy(buffer, open->asset->Data().data() + offset, size_t(count));
    if (bytesRead != nullptr)
        *bytesRead = count;
    open->position = offset + count;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    OpenAsset* open = OpenAssetOf(entry);
    return open != nullptr && ReadAt(entry, open->position, size, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Close(FileEntry& entry)
{
    OpenAsset* open = OpenAssetOf(entry);
    if (open == nullptr)
        return false;
    VEXEL_DELETE(open, kMemFile);
    entry.SetOpenFile(nullptr);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    OpenAsset* open = OpenAssetOf(entry);
    if (open == nullptr)
        return false;
    uint64_t target;
    switch (origin)
    {
        case kFileSeekBegin: target = uint64_t(offset); break;
        case kFileSeekCurrent: target = open->position + uint64_t(offset); break;
        case kFileSeekEnd: target = open->length - uint64_t(offset); break;
        default:
            open->position = 0;
            return true;
    }
    // Compared unsigned: a target before the start wraps past the length and fails too.
    if (target > open->length)
        return false;
    open->position = target;
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Position(FileEntry& entry)
{
    const OpenAsset* open = OpenAssetOf(entry);
    return open != nullptr ? open->position : 0;
}

uint64_t AssetCatalogFileSystemHandler::Size(FileEntry& entry)
{
    if (const OpenAsset* open = OpenAssetOf(entry))
        return open->length;
    const std::shared_ptr<const DataAsset> asset = LoadAsset(AssetNameOf(entry.GetPath()));
    return asset != nullptr ? uint64_t(asset->Data().size()) : 0;
}

bool AssetCatalogFileSystemHandler::HandlesPath(const char* path)
{
    return path != nullptr && !m_Root.empty() && std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

std::string AssetCatalogFileSystemHandler::ToAbsolutePath(const char* path) { return JoinPath(m_Root, path); }

bool AssetCatalogFileSystemHandler::IsLocked(FileEntry& entry) { return NotSupported(entry); }
bool AssetCatalogFileSystemHandler::Copy(FileEntry& from, FileEntry&) { return NotSupported(from); }
bool AssetCatalogFileSystemHandler::Move(FileEntry& from, FileEntry&) { return NotSupported(from); }

bool AssetCatalogFileSystemHandler::Exists(FileEntry& entry) { return LoadAsset(AssetNameOf(entry.GetPath())) != nullptr; }
