#include <thread>
#include "Runtime/Audio/AudioKitError.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

TEST(AudioReporting, FailedKitCallsLogOneLineWithSourceLineCallAndKitText)
{
    const struct { AudioKit::Result result; const char* expected; } kCases[] = {
        {AudioKit::kOk, nullptr},
        {AudioKit::kErrInvalidParam, "Runtime/Audio/AudioSource(42) : Error executing channel->stop() (A parameter is missing or does not fit the call.)"},
        {AudioKit::Result(200), "Runtime/Audio/AudioSource(42) : Error executing channel->stop() (Unknown error.)"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(int(c.result));
        ClearLog();
        EXPECT_EQ(ReportAudioKitError(c.result, "Runtime/Audio/AudioSource", 42, "channel->stop()"), c.result);
        if (c.expected == nullptr)
            EXPECT_TRUE(Log().empty());
        else
        {
            ASSERT_EQ(Log().size(), 1u);
            EXPECT_EQ(Log()[0].text, c.expected);
            EXPECT_EQ(Log()[0].type, kLogTypeError);
        }
    }
}

TEST(AudioReportingDeathTest, SoundObjectsStopTheProgramOffTheMainThread)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            std::thread other([] { AudioMainThreadCheck("void SoundChannelInstance::UpdateVolume()"); });
            other.join();
        },
        "");
    AudioMainThreadCheck("void SoundChannelInstance::UpdateVolume()"); // the main thread passes
}
