#include <algorithm>
#include <thread>
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    class ClipPlaybackTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            StartManager();
        }
        // A bank of the samples at an offset inside a file of other bytes.
        AudioClip* ClipInsideFile(const std::vector<int16_t>& samples, bool background)
        {
            const std::vector<uint8_t> bank = Pcm16Bank(samples);
            std::vector<uint8_t> file(112 + bank.size() + 64, 0xCD);
            std::fill(file.begin(), file.begin() + 112, uint8_t(0xAB));
            std::copy(bank.begin(), bank.end(), file.begin() + 112);
            return NewClip(WriteFile("banks.resource", file), 112, bank.size(), background);
        }
        // Expects the capture to hold samples x gain from its first sounding frame on.
        void ExpectCaptured(const std::vector<int16_t>& samples, float gain)
        {
            const int first = FirstSoundFrame();
            ASSERT_GE(first, 0);
            ASSERT_GE(Capture().Frames(), uint32_t(first) + samples.size());
            for (size_t i = 0; i < samples.size(); ++i)
                for (int c = 0; c < 2; ++c)
                    ASSERT_FLOAT_EQ(Capture().At(uint32_t(first) + uint32_t(i), c), gain * float(samples[i]) / 32768.0f) << "frame " << i;
            EXPECT_EQ(Capture().At(uint32_t(first) + uint32_t(samples.size()), 0), 0.0f);
        }
    };
}

TEST_F(ClipPlaybackTest, ClipAtAnOffsetInsideABankPlaysItsPCMExactly)
{
    const std::vector<int16_t> samples = Ramp(700, 1000, 7);
    AudioClip* clip = ClipInsideFile(samples, false);
    clip->AwakeAfterLoad(0);
    ASSERT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_EQ(clip->GetSound().GetLengthMS(), 14u);
    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    channel->set3DPanLevel(0); // plain 2D: gain 1 on both sides
    channel->SetLoop(false);   // clips open looping; the source chooses
    Frame();
    Render(kBlock * 4);
    ExpectCaptured(samples, 1.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ClipPlaybackTest, PlayBeforeANonBlockingLoadBindsWhenItCompletesWithEverythingSetMeanwhile)
{
    const std::vector<int16_t> samples = Ramp(600, 2000, -3);
    AudioClip* clip = ClipInsideFile(samples, true);
    m_Manager->GetKitSystem()->testControls().holdNonBlockingOpens = true;
    clip->AwakeAfterLoad(0);
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateContainerOpening);

    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    EXPECT_EQ(channel->GetKitChannel(), nullptr);
    channel->set3DPanLevel(0);
    channel->SetLoop(false);
    channel->setPriority(7);
    channel->setPan(0);
    channel->m_SourceVolume = 0.5f;
    channel->UpdateVolume();
    bool isVirtual = false, playing = true;
    channel->isVirtual(&isVirtual);
    channel->isPlaying(&playing);
    EXPECT_TRUE(isVirtual);
    EXPECT_FALSE(playing);
    Frame();
    Render(kBlock * 2);
    EXPECT_EQ(FirstSoundFrame(), -1); // nothing audible while it waits
    EXPECT_NE(channel->GetBuffer().pendingOther, 0);

    m_Manager->GetKitSystem()->testControls().holdNonBlockingOpens = false;
    Frame(); // the kit completes the open
    Frame(); // the sound manager sees it and binds the channel
    ASSERT_TRUE(channel.IsAlive());
    ASSERT_NE(channel->GetKitChannel(), nullptr);
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_EQ(channel->GetBuffer().pendingOther, 0);
    EXPECT_EQ(channel->GetBuffer().pending3D, 0);
    int priority = 0;
    channel->GetKitChannel()->getPriority(&priority);
    EXPECT_EQ(priority, 7);
    Capture().Clear();
    Render(kBlock * 4);
    ExpectCaptured(samples, 0.5f);
}

TEST_F(ClipPlaybackTest, ChannelStoppedBeforeTheLoadIsNeverBoundAndTheNextPlayOpensAgain)
{
    AudioClip* clip = ClipInsideFile(Ramp(300, 500, 1), true);
    m_Manager->GetKitSystem()->testControls().holdNonBlockingOpens = true;
    clip->AwakeAfterLoad(0);
    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    channel->Stop();
    m_Manager->GetKitSystem()->testControls().holdNonBlockingOpens = false;
    Frame();
    Frame();
    EXPECT_FALSE(channel.IsAlive());
    // The sound was disposed: the clip's handle is dead, and nothing of it is left loaded.
    EXPECT_EQ(clip->GetSound().Get(), nullptr);
    Frame();
    EXPECT_EQ(m_Manager->GetSoundManager()->GetLoadedCount(), 0u);
    EXPECT_EQ(m_Manager->GetSoundManager()->GetDisposalCount(), 0u);
    Render(kBlock * 2);
    EXPECT_EQ(FirstSoundFrame(), -1);

    // A dead handle counts as no sound: the next play opens it again.
    SoundChannel again = clip->CreateChannel(false);
    ASSERT_TRUE(again.IsAlive());
    Frame();
    Frame();
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_NE(again->GetKitChannel(), nullptr);
}

TEST_F(ClipPlaybackTest, AllVirtualVoicesBusyGivesAnEmptyChannelWithTheWarning)
{
    StopManager();
    StartManager([](AudioManager& m) { m.m_VirtualVoiceCount = 2; });
    AudioClip* clip = ClipInsideFile(Ramp(4800, 100, 0), false);
    clip->AwakeAfterLoad(0);
    SoundChannel a = clip->CreateChannel(false), b = clip->CreateChannel(false);
    EXPECT_TRUE(a.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    ClearLog();
    SoundChannel c = clip->CreateChannel(false);
    EXPECT_FALSE(c.IsAlive());
    EXPECT_TRUE(Logged("Ran out of virtual channels. Sound will not be played.", kLogTypeWarning));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ClipPlaybackTest, BadBytesLogTheOpenFailureAndLeaveTheClipEmpty)
{
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(400, 1, 1));
    const struct { const char* what; std::vector<uint8_t> bytes; uint64_t size; } kCases[] = {
        {"cut", std::vector<uint8_t>(bank.begin(), bank.begin() + long(bank.size() / 2)), bank.size() / 2},
        {"not audio", std::vector<uint8_t>(256, 0x5A), 256},
        {"beyond the file", bank, bank.size() + 4096},
    };
    int index = 0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ClearLog();
        AudioClip* clip = NewClip(WriteFile("bad" + std::to_string(index++), c.bytes), 0, c.size);
        clip->AwakeAfterLoad(0);
        EXPECT_TRUE(Logged("Error: Cannot create audio kit sound instance for resource", kLogTypeError));
        EXPECT_FALSE(clip->GetSound().IsSet());
        EXPECT_FALSE(clip->CreateChannel(false).IsSet());
    }
    ClearLog();
    AudioClip* missing = NewClip(m_Folder + "/absent.resource", 0, 100);
    missing->AwakeAfterLoad(0);
    EXPECT_TRUE(Logged("File not found", kLogTypeError) || Logged("absent.resource", kLogTypeError));
}

TEST_F(ClipPlaybackTest, TheEndOfAVoiceKillsItsChannel)
{
    AudioClip* clip = ClipInsideFile(Ramp(200, 100, 1), false);
    clip->AwakeAfterLoad(0);
    SoundChannel channel = clip->CreateChannel(false);
    channel->SetLoop(false);
    SoundChannel copy = channel;
    ASSERT_TRUE(copy.IsAlive());
    Frame();
    Render(kBlock * 2); // 200 frames play out
    Frame();            // the kit delivers the end
    EXPECT_FALSE(channel.IsAlive());
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_EQ(m_Manager->GetSoundManager()->GetChannelCount(), 0u);
    // The clip keeps its loaded sound for the next play.
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
}

TEST_F(ClipPlaybackTest, ScheduledStartDelaysTheVoiceToItsDSPClock)
{
    const std::vector<int16_t> samples = Ramp(100, 3000, 1);
    AudioClip* clip = ClipInsideFile(samples, false);
    clip->AwakeAfterLoad(0);
    const uint64_t start = m_Manager->GetDSPClock() + 1000;
    SoundChannel channel = clip->CreateChannel(false, start);
    ASSERT_TRUE(channel.IsAlive());
    channel->set3DPanLevel(0);
    uint32_t high = 1, low = 0;
    channel->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ((uint64_t(high) << 32) | low, start);
    Frame();
    Render(kBlock * 8);
    EXPECT_EQ(Capture().FirstFrameClock() + uint64_t(FirstSoundFrame()), start);
}

TEST_F(ClipPlaybackTest, SoundOpenedOnTheLoadingThreadIsTakenOverByTheMainThreadAwake)
{
    const std::vector<int16_t> samples = Ramp(300, 1500, 2);
    AudioClip* clip = ClipInsideFile(samples, false);
    std::thread loading([clip] { clip->AwakeAfterLoadThreaded(); });
    loading.join();
    EXPECT_FALSE(clip->GetSound().IsSet());
    const int kLoadedOnTheLoadingThread = 3;
    clip->AwakeAfterLoad(kLoadedOnTheLoadingThread);
    ASSERT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_EQ(m_Manager->GetSoundManager()->GetLoadedCount(), 1u);
    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    channel->set3DPanLevel(0);
    channel->SetLoop(false);
    Frame();
    Render(kBlock * 2);
    ExpectCaptured(samples, 1.0f);
}

TEST_F(ClipPlaybackTest, AStreamedClipPlayedTwiceOpensASecondSoundAndLetsItGoWhenItEnds)
{
    AudioClip* clip = ClipInsideFile(Ramp(24000, 100, 0), false);
    clip->m_LoadType = SampleClip::kStreaming;
    clip->m_Length = 0.5f;
    ASSERT_NE(clip->CalculateKitMode() & AudioKit::kModeCreateStream, 0u);
    SoundChannel first = clip->CreateChannel(false);
    ASSERT_TRUE(first.IsAlive());
    SoundHandle::Instance* firstSound = clip->GetSound().Get();
    SoundChannel second = clip->CreateChannel(false);
    ASSERT_TRUE(second.IsAlive());
    // Both play, each on its own kit sound; the clip refers to the newer one.
    EXPECT_NE(clip->GetSound().Get(), firstSound);
    EXPECT_EQ(second->GetSound().Get(), clip->GetSound().Get());
    EXPECT_EQ(first->GetSound().Get(), firstSound);
    EXPECT_EQ(m_Manager->GetSoundManager()->GetLoadedCount(), 2u);
    for (SoundChannel* channel : {&first, &second})
    {
        (*channel)->SetLoop(false);
        bool playing = false;
        (*channel)->isPlaying(&playing);
        EXPECT_TRUE(playing);
    }
    Frame();
    Render(24000 + kBlock * 2);
    Frame();
    Frame();
    // A finished stream is released at once: the clip no longer holds the one it played last.
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    EXPECT_FALSE(clip->GetSound().IsSet());
    Frame();
    EXPECT_EQ(m_Manager->GetSoundManager()->GetLoadedCount(), 0u);
    EXPECT_EQ(ErrorCount(), 0);
}
