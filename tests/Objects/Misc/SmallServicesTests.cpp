#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Objects/Misc/CommonString.h"
#include "Runtime/Objects/Misc/ConstantString.h"
#include "Runtime/Objects/Misc/RandomState.h"
#include "Runtime/Objects/Misc/SystemLanguage.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Foundation/Utilities/UTFConversion.h"

TEST(CommonString, OffsetsAreTheStoredFormat)
{
    struct Case { const char* name; size_t offset; };
    const Case cases[] = {{"AABB", 0}, {"Array", 49}, {"bool", 76}, {"data", 106}, {"float", 161}, {"int", 222},
                          {"m_Name", 427}, {"PPtr<Object>", 633}, {"size", 795}, {"SInt64", 814}, {"string", 840},
                          {"TypelessData", 894}, {"UInt8", 928}, {"unsigned int", 934}, {"vector", 981},
                          {"m_ScriptingClassIdentifier", 1015}, {"", 1042}};
    for (const Case& c : cases)
    {
        std::string copy(c.name); // a pointer outside the buffer
        const char* found = CommonString::Find(copy.c_str());
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(size_t(found - CommonString::GetBuffer()), c.offset) << c.name;
        EXPECT_EQ(CommonString::Find(found), found);
    }
    EXPECT_EQ(CommonString::Find("NotCommon"), nullptr);
    EXPECT_EQ(CommonString::Find(nullptr), nullptr);
    const char* array = CommonString::Find("Array");
    EXPECT_TRUE(CommonStringEqual(array, "Array"));
    EXPECT_FALSE(CommonStringEqual(array, CommonString::Find("data")));
    EXPECT_FALSE(CommonStringEqual(array, nullptr));
}

TEST(ConstantString, CopiesShareAndTheLastReleaseFrees)
{
    ConstantString a("not a common name", kMemString);
    ConstantString b("not a common name", kMemString);
    EXPECT_NE(a.c_str(), b.c_str()); // set from text: each allocates
    EXPECT_EQ(a.GetRefCount(), 1);
    {
        ConstantString c(a);
        EXPECT_EQ(c.c_str(), a.c_str());
        EXPECT_EQ(a.GetRefCount(), 2);
    }
    EXPECT_EQ(a.GetRefCount(), 1);
    b = a;
    EXPECT_EQ(a.GetRefCount(), 2);
    a.Set("other", kMemString);
    EXPECT_EQ(b.GetRefCount(), 1);
    EXPECT_STREQ(b.c_str(), "not a common name");

    ConstantString common("m_Name", kMemString);
    EXPECT_TRUE(common.IsCommon());
    EXPECT_EQ(common.GetRefCount(), 0);
    ConstantString empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(empty.IsCommon());
}

TEST(ConstantString, CopiedAndReleasedOnManyThreads)
{
    ConstantString shared("shared between loading threads", kMemString);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 1000; ++i)
            {
                ConstantString copy(shared);
                ASSERT_STREQ(copy.c_str(), "shared between loading threads");
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.GetRefCount(), 1);
}

TEST(SmallServices, LanguageCodesAndPlatform)
{
    EXPECT_STREQ(SystemLanguageToISOCode(0), "af");
    EXPECT_STREQ(SystemLanguageToISOCode(10), "en");
    EXPECT_STREQ(SystemLanguageToISOCode(31), "hr");
    EXPECT_STREQ(SystemLanguageToISOCode(39), "vi");
    EXPECT_STREQ(SystemLanguageToISOCode(40), "");
    EXPECT_STREQ(SystemLanguageToISOCode(-1), "");
    EXPECT_EQ(GetRuntimePlatform(), 8);
}

TEST(SmallServices, RandomSeedAndTargetFrameRate)
{
    RandomState state;
    state.Seed(1);
    EXPECT_EQ(state.x, 1u);
    EXPECT_EQ(state.y, 1812433254u);
    EXPECT_EQ(state.z, 1812433254u * 1812433253u + 1u);
    EXPECT_NE(GetRandomState().x, 0u); // seeded from the clock at start-up

    static int notified = 0;
    EXPECT_EQ(GetTargetFrameRate(), -1);
    SetTargetFrameRateListener([](int32_t rate) { notified = rate; });
    SetTargetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(notified, 30);
    SetTargetFrameRateListener(nullptr);
    SetTargetFrameRate(-1);
}

TEST(SmallServices, UTF16ToUTF8CombinesPairsAndKeepsLoneSurrogates)
{
    struct Case { std::vector<uint16_t> in; std::string out; };
    const Case cases[] = {
        {{'A', 0x00E9}, "A\xC3\xA9"},
        {{0x20AC}, "\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // U+1F600 from its pair
        {{0xD83D, 'x'}, "\xED\xA0\xBD" "x"},    // a lone high surrogate as it stands
        {{}, ""}};
    for (const Case& c : cases)
    {
        std::vector<char> buffer(4 * c.in.size() + 1);
        size_t length = 99;
        EXPECT_TRUE(ConvertUTF16toUTF8(c.in.data(), c.in.size(), buffer.data(), &length));
        EXPECT_EQ(std::string(buffer.data(), length), c.out);
    }
}
