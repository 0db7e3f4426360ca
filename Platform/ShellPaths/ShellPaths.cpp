#include "Platform/ShellPaths/ShellPaths.h"
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include "Platform/Darwin/DeviceProfile.h"

namespace
{
struct ShellPathState
{
    std::mutex mutex;
    bool computed = false;
    std::string bundle, documents, library, caches;
    // Every text handed out, kept for the life of the process: a caller (a cache's index thread)
    // may still read a path after an override or reset has replaced it.
    std::set<std::string> handedOut;
};

ShellPathState& State()
{
    static ShellPathState state;
    return state;
}

std::string ExecutableFolder()
{
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0)
        return std::string();
    std::string path(exe, size_t(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash == 0 ? 1 : slash);
}

// The application sandbox holds Documents and Library/Caches.
void ComputeLocked(ShellPathState& state)
{
    if (state.computed)
        return;
    state.computed = true;
    const DeviceProfile& profile = GetDeviceProfile();
    state.bundle = profile.bundlePath.empty() ? ExecutableFolder() : profile.bundlePath;
    std::string sandbox = profile.sandboxPath;
    if (sandbox.empty())
    {
        const char* home = getenv("HOME");
        if (home != nullptr)
            sandbox = home;
    }
    if (sandbox.empty())
    {
        state.documents.clear();
        state.library.clear();
        state.caches.clear();
        return;
    }
    state.documents = sandbox + "/Documents";
    state.library = sandbox + "/Library";
    state.caches = sandbox + "/Library/Caches";
}

const char* Get(std::string ShellPathState::*member)
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ComputeLocked(state);
    return state.handedOut.insert(state.*member).first->c_str();
}
}

const char* ShellGetBundlePath() { return Get(&ShellPathState::bundle); }
const char* ShellGetDocumentsPath() { return Get(&ShellPathState::documents); }
const char* ShellGetLibraryPath() { return Get(&ShellPathState::library); }
const char* ShellGetCachesPath() { return Get(&ShellPathState::caches); }

bool ShellSetNoBackupFlag(const char* path, int flag)
{
    if (path == nullptr || *path == 0)
        return false;
    if (flag)
    {
        const unsigned char value = 1;
        return setxattr(path, kShellNoBackupAttributeName, &value, 1, 0) == 0;
    }
    return removexattr(path, kShellNoBackupAttributeName) == 0;
}

void ShellPathsOverride(const char* bundlePath, const char* cachesPath, const char* documentsPath)
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    ComputeLocked(state);
    if (bundlePath != nullptr)
        state.bundle = bundlePath;
    if (cachesPath != nullptr)
    {
        state.caches = cachesPath;
        const size_t slash = state.caches.rfind('/');
        state.library = slash == std::string::npos || slash == 0 ? state.caches : state.caches.substr(0, slash);
    }
    if (documentsPath != nullptr)
        state.documents = documentsPath;
}

void ShellPathsReset()
{
    ShellPathState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.computed = false;
}

bool ShellHasNoBackupFlag(const char* path)
{
    if (path == nullptr)
        return false;
    unsigned char value = 0;
    return getxattr(path, kShellNoBackupAttributeName, &value, 1) == 1 && value == 1;
}
