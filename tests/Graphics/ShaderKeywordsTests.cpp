#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "tests/Foundation/Logging/LogCapture.h"

TEST(ShaderKeywords, BuiltinNamesHaveFixedIndices)
{
    struct Case { const char* name; int32_t index; };
    for (const Case& c : {Case{"SPOT", 0}, Case{"SHADOWS_DEPTH", 6}, Case{"SHADOWS_SCREEN", 7}, Case{"SHADOWS_CUBE", 8},
                          Case{"SHADOWS_NATIVE", 11}, Case{"FOG_EXP2", 22}, Case{"ETC1_EXTERNAL_ALPHA", 31}})
    {
        EXPECT_EQ(ShaderKeywordMap::Create(c.name), c.index) << c.name;
        EXPECT_STREQ(ShaderKeywordMap::GetName(c.index), c.name);
    }
    EXPECT_STREQ(ShaderKeywordMap::GetName(127), "");
    // Case matters.
    EXPECT_GE(ShaderKeywordMap::Create("spot"), 32);
}

TEST(ShaderKeywords, SetsFromAndToText)
{
    ShaderKeywordSet set;
    set.FromString("  FOG_EXP2  SPOT ");
    EXPECT_TRUE(set.IsEnabled(22));
    EXPECT_TRUE(set.IsEnabled(0));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.ToString(), "FOG_EXP2 SPOT");
    set.FromString("");
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.ToString(), "");
}

TEST(ShaderKeywords, SetOperationsIgnoreIndicesOutsideTheSet)
{
    ShaderKeywordSet set;
    for (int32_t index : {-1, 128, -200})
    {
        set.Enable(index);
        EXPECT_FALSE(set.IsEnabled(index)) << index;
        set.Disable(index);
    }
    EXPECT_TRUE(set.IsEmpty());
    set.Enable(127);
    EXPECT_EQ(set.words[1], uint64_t(1) << 63);
    EXPECT_EQ(set.GetNames().size(), 1u);
}

TEST(ShaderKeywords, LongTextsAreSplitLikeShortOnes)
{
    // Past the stack scratch: the names still come apart at every space.
    std::string text(2500, ' ');
    text.replace(100, 4, "SPOT");
    text.replace(2400, 8, "FOG_EXP2");
    ShaderKeywordSet set;
    set.FromString(text.c_str());
    EXPECT_EQ(set.ToString(), "FOG_EXP2 SPOT");
}

namespace
{
// In a child process: a fresh map takes new names from 32 on and fills up to its limit.
void LimitIsLoggedOnceAndTheNameIsIgnored()
{
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
    const bool firstNewIs32 = ShaderKeywordMap::Create("FIRST_NEW_NAME") == 32 && ShaderKeywordMap::GetName(32) == std::string("FIRST_NEW_NAME");
    LogCapture log;
    for (int i = 0; ShaderKeywordMap::GetName(127)[0] == '\0'; ++i)
        ShaderKeywordMap::Create(("KEYWORD_" + std::to_string(i)).c_str());
    std::vector<std::string> names;
    for (int32_t i = 0; i < 128; ++i)
        names.push_back(ShaderKeywordMap::GetName(i));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    std::string listed = "Keywords used in project now:";
    for (const std::string& name : names)
        listed += " " + name;
    const int32_t extra = ShaderKeywordMap::Create("ONE_TOO_MANY");
    const int32_t again = ShaderKeywordMap::Create("ONE_TOO_MANY");
    ShaderKeywordSet set;
    set.FromString("ONE_TOO_MANY SPOT");
    int logged = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.message == "Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                               "You will have to delete some shaders or make them use less keywords.\n" + listed)
            ++logged;
    const bool ignored = extra == -1 && again == -1 && set.Count() == 1 && set.IsEnabled(0) && ShaderKeywordMap::GetName(128)[0] == '\0';
    std::exit(firstNewIs32 && ignored && logged == 1 && log.Messages().size() == 1 ? 0 : 1);
}
}

TEST(ShaderKeywordsDeathTest, LimitIsLoggedOnceAndTheNameIsIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LimitIsLoggedOnceAndTheNameIsIgnored(), ::testing::ExitedWithCode(0), "");
}
