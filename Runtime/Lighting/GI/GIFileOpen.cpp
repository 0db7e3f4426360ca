#include "Runtime/Lighting/GI/GIFileOpen.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

std::string GetGIFilePath(const std::string& folder, const std::string& relativeName)
{
    const std::string joined = JoinPath(folder, relativeName);
    return GetFileSystem().IsAbsolutePath(folder.c_str()) ? joined : ToAbsolutePath(joined);
}

bool GetGIRetryFolder(const std::string& folder, std::string& retry)
{
    if (folder.compare(0, 9, "archive:/") != 0)
        return false;
    retry = JoinPath(ParentPath(ParentPath(folder)), "Lightmaps");
    return true;
}

bool OpenGIFile(FileAccessor& file, const std::string& folder, const std::string& relativeName, uint32_t flags)
{
    {
        FileEntry entry(GetGIFilePath(folder, relativeName).c_str());
        if (file.Open(entry, kFileOpenRead, 0))
            return true;
    }
    std::string retry;
    if (GetGIRetryFolder(folder, retry))
    {
        FileEntry entry(GetGIFilePath(retry, relativeName).c_str());
        if (file.Open(entry, kFileOpenRead, 0))
            return true;
    }
    if ((flags & kGIFileOpenQuiet) == 0)
        ErrorString(FormatString("Failed opening GI file: '%s'.\n", relativeName.c_str()).c_str());
    return false;
}
