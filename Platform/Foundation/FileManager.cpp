#include "Platform/Foundation/FileManager.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/ShellPaths/ShellPaths.h"

namespace
{
    void SetError(std::string* error, const std::string& what, int number)
    {
        if (error != nullptr)
            *error = what + ": " + strerror(number);
    }

    bool IsDirectory(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
}

std::vector<std::string> SearchPathForDirectoriesInDomains(SearchPathDirectory directory)
{
    const char* path = directory == kDocumentDirectory ? ShellGetDocumentsPath()
                     : directory == kLibraryDirectory ? ShellGetLibraryPath()
                                                       : ShellGetCachesPath();
    if (path == nullptr || *path == 0)
        return {};
    return {path};
}

bool FileManagerCreateDirectory(const std::string& path, bool intermediates, std::string* error)
{
    if (path.empty())
    {
        SetError(error, "The folder name is empty", EINVAL);
        return false;
    }
    if (IsDirectory(path))
        return true;
    if (intermediates)
    {
        const size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !FileManagerCreateDirectory(path.substr(0, slash), true, error))
            return false;
    }
    if (mkdir(path.c_str(), 0755) != 0 && !(errno == EEXIST && IsDirectory(path)))
    {
        SetError(error, "The folder \"" + path + "\" could not be created", errno);
        return false;
    }
    return true;
}

bool FileManagerWriteAtomically(const std::string& path, const void* data, size_t size, std::string* error)
{
    std::string reason;
    if (WriteFileReplacing(path, data, size, &reason))
        return true;
    if (error != nullptr)
        *error = "The file \"" + path + "\" could not be written: " + reason;
    return false;
}

std::vector<std::string> FileManagerContentsOfDirectory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return names;
    while (dirent* entry = readdir(folder))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}
