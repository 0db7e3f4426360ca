// The cloud tests' helpers: a temporary archive folder, whole-file reads and writes, a clock set
// by hand, and a handler that makes chosen file operations of the local disk fail.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Network/CloudWebServices/CloudClock.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace CloudTests
{
    inline std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    inline void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // The cloud clock at a time the test sets; restored to the system's at the end of the scope.
    struct ManualCloudClock
    {
        static int64_t& Now()
        {
            static int64_t now = 0;
            return now;
        }
        static int64_t Unix() { return Now(); }
        explicit ManualCloudClock(int64_t now)
        {
            Now() = now;
            const VexelEngine::CloudWebService::CloudClockSource source{&Unix, nullptr};
            VexelEngine::CloudWebService::SetCloudClock(&source);
        }
        ~ManualCloudClock() { VexelEngine::CloudWebService::SetCloudClock(nullptr); }
    };

    // The local disk below prefix, where deletes of paths ending in one of refuseDelete and write opens of
    // paths ending in refuseWriteSuffix fail, and lockedSuffix answers the lock query as locked.
    // Mounted for the scope.
    class FailingDisk : public LocalFileSystemPosix
    {
    public:
        explicit FailingDisk(std::string prefix) : m_Prefix(std::move(prefix)) { GetFileSystem().Mount(this); }
        ~FailingDisk() override { GetFileSystem().Unmount(this); }

        bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Prefix, 0) == 0; }
        const char* Name() const override { return "FailingDisk"; }
        bool Delete(FileEntry& entry, bool recursive) override
        {
            for (const std::string& suffix : refuseDelete)
                if (EndsWith(entry.GetPath(), suffix))
                    return false;
            return LocalFileSystemPosix::Delete(entry, recursive);
        }
        bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override
        {
            if (mode != kFileOpenRead && EndsWith(entry.GetPath(), refuseWriteSuffix))
            {
                entry.SetError(kFileErrorAccessDenied);
                return false;
            }
            return LocalFileSystemPosix::Open(entry, mode, flags);
        }
        bool IsLocked(FileEntry& entry) override { return EndsWith(entry.GetPath(), lockedSuffix); }

        std::vector<std::string> refuseDelete;
        std::string refuseWriteSuffix, lockedSuffix;

    private:
        static bool EndsWith(const std::string& path, const std::string& suffix)
        {
            return !suffix.empty() && path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        std::string m_Prefix;
    };
}
