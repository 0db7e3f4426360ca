#include <gtest/gtest.h>
#include <string>
#include "Platform/ShellPaths/ShellPaths.h"

// A path text a caller still holds (a cache's index thread reading the caches folder) stays
// readable when an override or a reset replaces the folders.
TEST(ShellPaths, AHandedOutPathOutlivesTheOverridesAndResetsThatReplaceIt)
{
    ShellPathsOverride("/bundle/first", "/sandbox/first/Library/Caches", "/sandbox/first/Documents");
    const char* caches = ShellGetCachesPath();
    const char* library = ShellGetLibraryPath();
    const char* documents = ShellGetDocumentsPath();
    EXPECT_STREQ(library, "/sandbox/first/Library");
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i);
        ShellPathsOverride(("/bundle/" + n).c_str(), ("/sandbox/" + n + "/Library/Caches").c_str(), ("/sandbox/" + n + "/Documents").c_str());
        EXPECT_EQ(std::string(ShellGetCachesPath()), "/sandbox/" + n + "/Library/Caches");
        ShellPathsReset();
    }
    EXPECT_STREQ(caches, "/sandbox/first/Library/Caches");
    EXPECT_STREQ(library, "/sandbox/first/Library");
    EXPECT_STREQ(documents, "/sandbox/first/Documents");
    // The same folder asked again is the same text.
    ShellPathsOverride(nullptr, "/sandbox/first/Library/Caches", nullptr);
    EXPECT_EQ(ShellGetCachesPath(), caches);
    ShellPathsReset();
}
