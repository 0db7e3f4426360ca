#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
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

namespace
{
// In a child process: the map fills up to its limit.
void LimitIsLoggedOnceAndKeepsIndicesInTheSet()
{
    LogCapture log;
    for (int i = 0; ShaderKeywordMap::GetName(127)[0] == '\0'; ++i)
        ShaderKeywordMap::Create(("KEYWORD_" + std::to_string(i)).c_str());
    const int32_t extra = ShaderKeywordMap::Create("ONE_TOO_MANY");
    ShaderKeywordMap::Create("ONE_TOO_MANY");
    int logged = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.message.find("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY") == 0 &&
            message.message.find("Keywords used in project now: DIRECTIONAL") != std::string::npos)
            ++logged;
    std::exit(extra >= 0 && extra < 128 && logged == 1 ? 0 : 1);
}
}

TEST(ShaderKeywordsDeathTest, LimitIsLoggedOnceAndKeepsIndicesInTheSet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LimitIsLoggedOnceAndKeepsIndicesInTheSet(), ::testing::ExitedWithCode(0), "");
}
