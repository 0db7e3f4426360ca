#include "Runtime/Network/CloudWebServices/CloudFiles.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

namespace VexelEngine
{
namespace CloudWebService
{
    bool OpenCloudFileForWriting(const std::string& path, FileAccessor& file)
    {
        if (!CreateFileIfMissing(path))
            return false;
        SetFileFlags(path, kCloudFileFlags, kCloudFileFlags);
        return file.OpenPath(path.c_str(), kFileOpenWrite, 0);
    }

    bool WriteCloudFile(const std::string& path, const void* bytes, uint64_t length)
    {
        FileAccessor file;
        if (!OpenCloudFileForWriting(path, file))
            return false;
        uint64_t written = 0;
        const bool wrote = length == 0 || (file.Write(length, bytes, &written) && written == length);
        return file.Close() && wrote;
    }
}
}
