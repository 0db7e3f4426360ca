#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Platform/Darwin/FileReplacing.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

namespace
{
const char kInfoFileName[] = "__info";
// Hidden from backups and marked as cache data.
const uint32_t kInfoFileFlags = 10;
// An info file is a few lines; anything larger is not one of ours.
const uint64_t kMaxInfoFileBytes = 1 << 20;

bool ReadInfoLines(const std::string& folder, std::vector<std::string>& lines)
{
    const std::string path = JoinPath(folder, kInfoFileName);
    if (!FileExists(path) || GetFileLength(path) > kMaxInfoFileBytes)
        return false;
    std::string text;
    if (!ReadStringFromFile(&text, path))
        return false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// A whole decimal number, in 64 bits; false for anything else.
bool ParseSigned(const std::string& text, int64_t& value)
{
    errno = 0;
    char* end = nullptr;
    const long long parsed = strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    value = int64_t(parsed);
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& value)
{
    if (text.empty() || text[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    value = uint64_t(parsed);
    return true;
}

// Replaces the file whole, so a write cut short (or a reader on the index thread) never sees
// half an info file.
bool WriteInfoText(const std::string& folder, const std::string& text)
{
    const std::string path = JoinPath(folder, kInfoFileName);
    if (!WriteFileReplacing(path, text.data(), text.size(), nullptr))
        return false;
    SetFileFlags(path, kInfoFileFlags, kInfoFileFlags);
    return true;
}
}

bool WriteCacheInfo(const std::string& folder, uint64_t expiration, uint64_t oldestTime)
{
    return WriteInfoText(folder, FormatString("%" PRIu64 "\n%d\n%" PRIu64 "\n", expiration, 1, oldestTime));
}

bool ReadCacheInfo(const std::string& folder, uint64_t* expiration, uint64_t* oldestTime)
{
    std::vector<std::string> lines;
    if (!ReadInfoLines(folder, lines))
        return false;
    uint64_t readExpiration = 0;
    uint64_t readOldest = 0;
    if (lines.size() == 1)
    {
        if (!ParseUnsigned(lines[0], readExpiration))
            return false;
    }
    else if (lines.size() == 3)
    {
        int64_t format = 0;
        if (!ParseUnsigned(lines[0], readExpiration) || !ParseSigned(lines[1], format) || format <= 0 ||
            !ParseUnsigned(lines[2], readOldest))
            return false;
    }
    else
        return false;
    if (expiration != nullptr)
        *expiration = readExpiration;
    if (oldestTime != nullptr && lines.size() == 3)
        *oldestTime = readOldest;
    return true;
}

bool ReadCacheEntryInfo(const std::string& folder, uint64_t* time, std::vector<std::string>* names)
{
    std::vector<std::string> lines;
    if (!ReadInfoLines(folder, lines) || lines.size() < 3)
        return false;
    int64_t marker = 0;
    if (!ParseSigned(lines[0], marker) || (marker & 0x80000000ll) == 0)
        return false;
    uint64_t readTime = 0;
    int64_t count = 0;
    if (!ParseUnsigned(lines[1], readTime) || !ParseSigned(lines[2], count) || count < 0)
        return false;
    if (names != nullptr)
    {
        if (uint64_t(count) != lines.size() - 3)
            return false;
        names->assign(lines.begin() + 3, lines.end());
    }
    if (time != nullptr)
        *time = readTime;
    return true;
}

size_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, uint64_t time)
{
    std::string text = FormatString("%d\n%" PRIu64 "\n%zu\n", -1, time, names.size());
    for (const std::string& name : names)
    {
        // A name with a line break would shift every line after it.
        if (name.empty() || name.find('\n') != std::string::npos)
        {
            ErrorString(FormatString("Invalid cache entry file name in '%s'", folder.c_str()).c_str());
            return 0;
        }
        text += name;
        text += '\n';
    }
    return WriteInfoText(folder, text) ? text.size() : 0;
}

size_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names)
{
    return WriteCacheEntryInfo(folder, names, CacheNow());
}
