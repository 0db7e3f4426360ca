#include "Tools/VexelPlayer/PlayerFolders.h"
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include "Runtime/Foundation/Logging/LogText.h"

namespace fs = std::filesystem;

namespace
{
    // Bundle folders are "vexel-player-<pid>-XXXXXX" (mkdtemp's six characters last).
    const char kBundlePrefix[] = "vexel-player-";

    // The process id in a bundle folder's name, or 0 when the name is not one.
    pid_t BundleOwner(const std::string& name)
    {
        const size_t prefix = sizeof(kBundlePrefix) - 1;
        if (name.compare(0, prefix, kBundlePrefix) != 0)
            return 0;
        const size_t dash = name.find('-', prefix);
        if (dash == std::string::npos || dash == prefix || dash - prefix > 9 || name.size() != dash + 7)
            return 0;
        const std::string pid = name.substr(prefix, dash - prefix);
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return pid_t(std::strtol(pid.c_str(), nullptr, 10));
    }
}

fs::path DefaultPlayerSandbox(std::string& error)
{
    fs::path dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        dataHome = fs::path(home) / ".local" / "share";
    else
    {
        error = "neither XDG_DATA_HOME nor HOME names a folder for the sandbox; give -sandbox <path>";
        return {};
    }
    return dataHome / "vexel-player" / "Sandbox";
}

bool PreparePlayerSandbox(const fs::path& sandbox, std::string& error)
{
    std::error_code failed;
    for (const char* folder : {"Documents", "Library/Caches", "Library/Preferences"})
    {
        fs::create_directories(sandbox / folder, failed);
        if (failed)
        {
            error = "cannot prepare the sandbox " + sandbox.string() + ": " + failed.message();
            return false;
        }
    }
    return true;
}

int RemoveStalePlayerBundles()
{
    std::error_code failed;
    const fs::path temporary = fs::temp_directory_path(failed);
    if (failed)
        return 0;
    int removed = 0;
    fs::directory_iterator it(temporary, failed);
    for (; !failed && it != fs::directory_iterator(); it.increment(failed))
    {
        const pid_t owner = BundleOwner(it->path().filename().string());
        if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
        {
            // Symbolic links (the bundle's "Data") are removed, never followed.
            fs::remove_all(it->path(), ignored);
            removed += ignored ? 0 : 1;
        }
    }
    return removed;
}

bool MakePlayerBundle(const fs::path& dataFolder, fs::path& bundle, std::string& error)
{
    std::error_code failed;
    const fs::path temporary = fs::temp_directory_path(failed);
    if (failed)
    {
        error = "cannot find the temporary folder for the bundle: " + failed.message();
        return false;
    }
    std::string pattern = (temporary / (kBundlePrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        error = "cannot create the bundle folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    bundle = pattern;
    fs::create_directory_symlink(dataFolder, bundle / "Data", failed);
    if (failed)
    {
        error = "cannot prepare the bundle folder " + bundle.string() + ": " + failed.message();
        return false;
    }
    // The engine reads the data through the bundle; its messages name the folder the user gave.
    SetLogPathAlias((bundle / "Data").string(), dataFolder.string());
    return true;
}
