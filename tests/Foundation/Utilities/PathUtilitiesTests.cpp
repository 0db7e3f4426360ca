#include <gtest/gtest.h>
#include "Runtime/Foundation/Utilities/PathUtilities.h"

TEST(PathUtilities, JoinPath)
{
    struct Case { const char* a; const char* b; const char* joined; } cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"},
        {"a//", "b", "a//b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"/", "/", "/"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
        std::string out = "old";
        AppendPathName(c.a, c.b, out);
        EXPECT_EQ(out, c.joined);
    }
}

TEST(PathUtilities, Extensions)
{
    EXPECT_EQ(AppendExtension("x", ""), "x");
    EXPECT_EQ(AppendExtension("x", "png"), "x.png");
    struct Case { const char* path; const char* extension; const char* without; } cases[] = {
        {"dir.old/file", "", "dir.old/file"},
        {"a/b.tar.gz", "gz", "a/b.tar"},
        {"name.", "", "name"},
        {".hidden", "hidden", ""},
        {"plain", "", "plain"},
        {"a/b/c.txt", "txt", "a/b/c"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemoveExtension(c.path), c.without) << c.path;
    }
}

TEST(PathUtilities, ParentPath)
{
    struct Case { const char* path; const char* parent; } cases[] = {
        {"a/b/c", "a/b"}, {"a/b/", "a"}, {"/a", "/"}, {"a", ""}, {"a//b", "a"},
        {"/", ""}, {"", ""}, {"///", ""}, {"/a/b", "/a"}, {"//a", "/"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
        EXPECT_EQ(ParentPath(c.path, "//"), c.parent) << c.path;
    }
}

TEST(PathUtilities, Components)
{
    EXPECT_EQ(LastPathComponent("a/b/c.txt"), "c.txt");
    EXPECT_EQ(LastPathComponent("file"), "file");
    EXPECT_EQ(LastPathComponent("dir/"), "");
    EXPECT_EQ(PathAfterFirstComponent("a/b/c"), "b/c");
    EXPECT_EQ(PathAfterFirstComponent("abc"), "");
    EXPECT_EQ(RemoveLeadingSlash("/a/b"), "a/b");
    EXPECT_EQ(RemoveLeadingSlash("/"), "/");
    EXPECT_EQ(RemoveLeadingSlash("//a"), "//a");
    EXPECT_EQ(RemoveLeadingSlash("a"), "a");

    char path[] = "C:\\dir\\file.txt";
    ConvertBackslashesToSlashes(path);
    EXPECT_STREQ(path, "C:/dir/file.txt");
}

TEST(PathUtilities, SkipPathPrefix)
{
    const char* text = "/root//assets/x";
    EXPECT_STREQ(SkipPathPrefix(text, "/root", 5, true), "assets/x");
    // Slashes after the (possibly absent) prefix are skipped either way.
    EXPECT_STREQ(SkipPathPrefix(text, "root", 4, true), "root//assets/x");
    EXPECT_STREQ(SkipPathPrefix(text, "assets", 6, false), "x");
    EXPECT_STREQ(SkipPathPrefix(text, "missing", 7, false), "root//assets/x");
    EXPECT_STREQ(SkipPathPrefix("a/b", "missing", 7, false), "a/b");
    EXPECT_STREQ(SkipPathPrefix("mem:/a", "mem:", 4, true), "a");
}
