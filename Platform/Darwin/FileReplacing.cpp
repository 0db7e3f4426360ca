#include "Platform/Darwin/FileReplacing.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The empty path names the current folder.
const char* NativePath(const std::string& path) { return path.empty() ? "." : path.c_str(); }

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable: the folder's entry, not only the file's bytes, reaches the disk.
// The replacement has happened whatever this answers; a file system that cannot sync a folder
// (EINVAL) keeps it as it does any other metadata.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    while (fsync(descriptor) != 0 && errno == EINTR)
    {
    }
    close(descriptor);
}
}

bool WriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string* error)
{
    // A name of this process's own beside the target: the rename stays within one file system,
    // and two writers of one target never share a temporary file.
    static std::atomic<uint32_t> s_Serial{0};
    std::string temporary;
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt)
    {
        char suffix[48];
        std::snprintf(suffix, sizeof(suffix), ".%d-%u.tmp", int(getpid()), unsigned(s_Serial.fetch_add(1)));
        temporary = path + suffix;
        file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    int failure = file < 0 ? errno : 0;
    const char* data = static_cast<const char*>(bytes);
    for (size_t written = 0; failure == 0 && written < size;)
    {
        const ssize_t result = write(file, data + written, size - written);
        if (result > 0)
            written += size_t(result);
        else if (result == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
    if (failure == 0 && fsync(file) != 0)
        failure = errno;
    if (file >= 0 && close(file) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure == 0)
    {
        SyncFolder(FolderOf(path));
        return true;
    }
    if (file >= 0)
        unlink(temporary.c_str());
    if (error != nullptr)
        *error = strerror(failure);
    return false;
}

namespace
{
// The process id of a name "<target>.<pid>-<serial>.tmp", or 0 when the name is not of that form.
pid_t ReplacingFileOwner(const std::string& name)
{
    static const char kSuffix[] = ".tmp";
    const size_t suffixLength = sizeof(kSuffix) - 1;
    if (name.size() <= suffixLength || name.compare(name.size() - suffixLength, suffixLength, kSuffix) != 0)
        return 0;
    const size_t end = name.size() - suffixLength;
    const size_t dot = name.rfind('.', end - 1);
    const size_t dash = name.find('-', dot == std::string::npos ? 0 : dot);
    if (dot == std::string::npos || dash == std::string::npos || dash >= end || dash == dot + 1 || dash + 1 == end)
        return 0;
    const std::string pid = name.substr(dot + 1, dash - dot - 1), serial = name.substr(dash + 1, end - dash - 1);
    if (pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos || serial.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return pid_t(std::strtol(pid.c_str(), nullptr, 10));
}

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// When the process that now has the id started, in seconds since the epoch; 0 when it cannot be
// told. The system gives the start in clock ticks after boot and the boot in whole seconds.
double ProcessStartTime(pid_t pid)
{
    char path[48];
    std::snprintf(path, sizeof(path), "/proc/%d/stat", int(pid));
    char text[1024] = {};
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return 0.0;
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[length] = '\0';
    // The command name (in parentheses) may hold anything; the start is the 20th field after it.
    const char* field = std::strrchr(text, ')');
    for (int i = 0; field != nullptr && i < 20; ++i)
        field = std::strchr(field + 1, ' ');
    if (field == nullptr)
        return 0.0;
    const unsigned long long ticks = std::strtoull(field + 1, nullptr, 10);
    unsigned long long boot = 0;
    if (FILE* stat = std::fopen("/proc/stat", "r"))
    {
        char line[256];
        while (boot == 0 && std::fgets(line, sizeof(line), stat) != nullptr)
            if (std::strncmp(line, "btime ", 6) == 0)
                boot = std::strtoull(line + 6, nullptr, 10);
        std::fclose(stat);
    }
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (boot == 0 || perSecond <= 0)
        return 0.0;
    return double(boot) + double(ticks) / double(perSecond);
}

// Whether a temporary file was left by a writer that is gone: its process no longer runs, or the
// process with its id started after the file was last written (the id was reused, or is this
// process's own from an earlier run).
bool IsLeftBehind(pid_t owner, const struct stat& info)
{
    if (!ProcessRuns(owner))
        return true;
    const double started = ProcessStartTime(owner);
    // Two seconds for the boot time's rounding.
    return started > 0.0 && double(info.st_mtime) + 2.0 < started;
}
}

int RemoveStaleReplacingFiles(const std::string& folder, const std::string& namePrefix)
{
    DIR* directory = opendir(NativePath(folder));
    if (directory == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* item = readdir(directory))
    {
        const std::string name = item->d_name;
        if (name.compare(0, namePrefix.size(), namePrefix) != 0)
            continue;
        const pid_t owner = ReplacingFileOwner(name);
        if (owner <= 0)
            continue;
        const std::string path = folder.empty() ? name : (folder.back() == '/' ? folder + name : folder + "/" + name);
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsLeftBehind(owner, info) && unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(directory);
    return removed;
}

bool MoveFileAside(const std::string& path, const std::string& suffix, std::string* aside, std::string* error)
{
    int failure = EEXIST;
    for (int number = 1; number <= kMaxAsideNames && failure == EEXIST; ++number)
    {
        const std::string name = path + suffix + (number == 1 ? std::string() : "." + std::to_string(number));
        // link() fails on an existing name, where rename() would replace it.
        if (link(path.c_str(), name.c_str()) != 0)
        {
            failure = errno;
            continue;
        }
        if (unlink(path.c_str()) != 0)
        {
            failure = errno;
            unlink(name.c_str());
            break;
        }
        SyncFolder(FolderOf(path));
        if (aside != nullptr)
            *aside = name;
        return true;
    }
    if (error != nullptr)
        *error = failure == EEXIST ? "every name for it is taken" : strerror(failure);
    return false;
}
