// The cloud services' files: every file they write is created when missing, marked excluded
// from device backups and written from its start, so it holds exactly what was written last.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Serialization/FileSystem/PlatformFileFlags.h"

class FileAccessor;

namespace VexelEngine
{
namespace CloudWebService
{
    // The file-flag mask and value of the cloud's files: bit 3 is kFileFlagExcludeFromBackup.
    constexpr uint32_t kCloudFileFlags = 10;
    static_assert((kCloudFileFlags & kFileFlagExcludeFromBackup) != 0, "the cloud's files stay out of backups");

    // Creates the file when missing, marks it and opens it truncated; false when any step fails.
    bool OpenCloudFileForWriting(const std::string& path, FileAccessor& file);
    // The whole of bytes as the file's content; false when the file could not be written whole.
    bool WriteCloudFile(const std::string& path, const void* bytes, uint64_t length);
}
}
