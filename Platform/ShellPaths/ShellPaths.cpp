#include "Platform/ShellPaths/ShellPaths.h"
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace
{
struct ShellPathState
{
    std::mutex mutex;
    bool computed = false;
    std::string bundle, caches, documents;
    std::set<std::string> noBackup;
};

ShellPathState& State()
{
    static ShellPathState state;
    return state;
}

// The application sandbox: HOME holds Documents and Library/Caches; the bundle is the folder of
// the running executable.
void ComputeLocked(ShellPathState& state)
{
    if (state.computed)
        return;
    state.computed = true;
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length > 0)
    {
        std::string path(exe, size_t(length));
        const size_t slash = path.rfind('/');
        state.bundle = slash == std::string::npos ? path : path.substr(0, slash == 0 ? 1 : slash);
    }
    const char* home = getenv("HOME");
    if (home != nullptr && *home != 0)
    {
        state.documents = std::string(home) + "/Documents";
        state.caches = std::string(home) + "/Library/Caches";
    }
}

const char* Get(std::string ShellPathState::*member)
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ComputeLocked(state);
    return (state.*member).c_str();
}
}

const char* ShellGetBundlePath() { return Get(&ShellPathState::bundle); }
const char* ShellGetCachesPath() { return Get(&ShellPathState::caches); }
const char* ShellGetDocumentsPath() { return Get(&ShellPathState::documents); }

bool ShellSetNoBackupFlag(const char* path, int flag)
{
    if (path == nullptr || access(path, F_OK) != 0)
        return false;
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (flag)
        state.noBackup.insert(path);
    else
        state.noBackup.erase(path);
    return true;
}

void ShellPathsOverride(const char* bundlePath, const char* cachesPath, const char* documentsPath)
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ComputeLocked(state);
    if (bundlePath != nullptr)
        state.bundle = bundlePath;
    if (cachesPath != nullptr)
        state.caches = cachesPath;
    if (documentsPath != nullptr)
        state.documents = documentsPath;
}

bool ShellHasNoBackupFlag(const char* path)
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.noBackup.count(path) != 0;
}
