#include "Tools/BuildPaths/BuildPaths.h"
#include <deque>
#include <mutex>
#include <string>

namespace
{
    // Every joined path is kept, so the pointers handed out stay valid; callers ask for a few
    // fixed names only.
    const char* JoinAndKeep(const char* root, const char* relative)
    {
        static std::mutex s_Lock;
        static std::deque<std::string> s_Paths;
        std::string path = root;
        if (relative != nullptr && relative[0] != '\0')
            path.append("/").append(relative);
        std::lock_guard<std::mutex> lock(s_Lock);
        for (const std::string& kept : s_Paths)
            if (kept == path)
                return kept.c_str();
        return s_Paths.emplace_back(std::move(path)).c_str();
    }
}

const char* VexelCheckoutPath(const char* relative) { return JoinAndKeep(VEXEL_CHECKOUT_FOLDER, relative); }
const char* VexelBuildTreePath(const char* relative) { return JoinAndKeep(VEXEL_BUILD_TREE_FOLDER, relative); }
