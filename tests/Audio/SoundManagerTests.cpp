#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    class SoundManagerTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            StartManager();
            const std::vector<uint8_t> bank = Pcm16Bank(Ramp(960, 10, 2));
            m_Resource.m_Source = EngineString(WriteFile("sound.bank", bank).c_str());
            m_Resource.m_Size = bank.size();
        }
        SoundManager& Sounds() { return *m_Manager->GetSoundManager(); }
        static const AudioKit::Mode kMode = AudioKit::kModeSoftware | AudioKit::kModeCreateSample | AudioKit::kModeLoopOff;
        StreamedResource m_Resource;
    };

    int s_Waits = 0;
    AudioKit::System* s_System = nullptr;
    // Stands for the time a pending open takes: the first wait lets the kit finish it.
    void WaitThenFinishOpens(double seconds)
    {
        EXPECT_DOUBLE_EQ(seconds, 0.01);
        if (++s_Waits == 1)
            s_System->testControls().holdNonBlockingOpens = false;
    }
}

TEST_F(SoundManagerTest, SharedRequestsGetOneSoundAndReleasingTheLastHandleDisposesIt)
{
    SoundHandle first = Sounds().GetHandle(m_Resource, 0, kMode, SoundHandle::kFlagShareable, nullptr, false);
    SoundHandle second = Sounds().GetHandle(m_Resource, 0, kMode, SoundHandle::kFlagShareable, nullptr, false);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Get()->m_Sound, second.Get()->m_Sound);
    EXPECT_EQ(Sounds().GetLoadedCount(), 1u);
    // Without the share bit, or with another sub-sound or mode, a request opens its own sound.
    SoundHandle own = Sounds().GetHandle(m_Resource, 0, kMode, 0, nullptr, false);
    SoundHandle looping = Sounds().GetHandle(m_Resource, 0, kMode | AudioKit::kModeLoopNormal, SoundHandle::kFlagShareable, nullptr, false);
    EXPECT_NE(own.Get(), first.Get());
    EXPECT_NE(looping.Get(), first.Get());
    EXPECT_EQ(Sounds().GetLoadedCount(), 3u);

    first.Release();
    Sounds().Update();
    EXPECT_NE(second.Get(), nullptr); // still held
    EXPECT_EQ(second.GetLoadState(), SoundHandle::kLoadStateLoaded);
    SoundHandle copy = second;
    second.Release();
    Sounds().Update();
    EXPECT_NE(copy.Get(), nullptr);
    copy.Release();
    EXPECT_EQ(Sounds().GetDisposalCount(), 1u);
    Sounds().Update();
    EXPECT_EQ(Sounds().GetDisposalCount(), 0u);
    EXPECT_EQ(Sounds().GetLoadedCount(), 2u);
    EXPECT_EQ(copy.GetLoadState(), SoundHandle::kLoadStateNone);
    EXPECT_EQ(copy.GetLengthMS(), 0u);
}

TEST_F(SoundManagerTest, AChannelKeepsItsSoundUntilTheVoiceEnds)
{
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, kMode, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    handle.Release();
    Sounds().Update();
    EXPECT_EQ(Sounds().GetLoadedCount(), 1u); // the channel holds it
    channel->Stop();
    Frame(); // the end callback kills the channel, which lets go of the sound
    EXPECT_FALSE(channel.IsAlive());
    Sounds().Update();
    EXPECT_EQ(Sounds().GetLoadedCount(), 0u);
    EXPECT_EQ(Sounds().GetDisposalCount(), 0u);
}

TEST_F(SoundManagerTest, ASoundDisposedWhileOpeningIsReleasedOnceItsOpenCompletes)
{
    AudioKit::System* system = m_Manager->GetKitSystem();
    system->testControls().holdNonBlockingOpens = true;
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, kMode | AudioKit::kModeNonBlocking, 0, nullptr, false);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(handle.GetLoadState(), SoundHandle::kLoadStateContainerOpening);
    handle.Get()->Dispose();
    EXPECT_EQ(handle.Get(), nullptr);
    Sounds().Update();
    Sounds().Update();
    // Kept queued, not released while the kit opens it.
    EXPECT_EQ(Sounds().GetDisposalCount(), 1u);
    EXPECT_EQ(Sounds().m_StatDisposedLoading, 1u);

    // The flush waits between passes until the open is done, then releases it.
    s_Waits = 0;
    s_System = system;
    SoundManager::SetDisposalWait(&WaitThenFinishOpens);
    Sounds().FlushDisposedSounds();
    EXPECT_EQ(s_Waits, 2); // one pass for the kit to finish the open, the next releases it
    EXPECT_EQ(Sounds().GetDisposalCount(), 0u);
    EXPECT_EQ(Sounds().GetLoadingCount(), 0u);
    EXPECT_EQ(Sounds().GetLoadedCount(), 0u);
}

TEST_F(SoundManagerTest, AnUnreferencedNonBlockingSoundIsDisposedOnceLoaded)
{
    {
        SoundHandle handle = Sounds().GetHandle(m_Resource, 0, kMode | AudioKit::kModeNonBlocking, 0, nullptr, false);
        EXPECT_EQ(Sounds().GetLoadingCount(), 1u);
    }
    Frame();
    Frame();
    Sounds().Update();
    EXPECT_EQ(Sounds().GetLoadingCount(), 0u);
    EXPECT_EQ(Sounds().GetLoadedCount(), 0u);
    EXPECT_EQ(Sounds().GetDisposalCount(), 0u);
}

TEST_F(SoundManagerTest, BufferedParametersApplyOnceInOrderWhenBound)
{
    AudioKit::System* system = m_Manager->GetKitSystem();
    system->testControls().holdNonBlockingOpens = true;
    SoundHandle handle = Sounds().GetHandle(m_Resource, 0, kMode | AudioKit::kModeNonBlocking, 0, nullptr, false);
    SoundChannel channel = handle.CreateChannel(true);
    ASSERT_TRUE(channel.IsAlive());
    const AudioKit::Vector position{1, 2, 3}, velocity{0, 0, 4};
    const AudioKit::ReverbChannelProperties reverb{1, -500, 0, 0};
    channel->setMute(true);
    channel->SetLoop(true);
    channel->setPriority(3);
    channel->setPan(-0.5f);
    channel->setDelay(AudioKit::kDelayTypeDSPClockStart, 0, 4096);
    channel->set3DAttributes(&position, &velocity);
    channel->set3DMinMaxDistance(2, 50);
    channel->set3DPanLevel(1.5f);
    channel->set3DSpread(90);
    channel->setReverbProperties(&reverb);
    channel->SetPositionPCM(10);
    channel->setChannelGroup(m_Manager->GetChannelGroup_FX_UseVolume());
    EXPECT_NE(channel->GetBuffer().pendingOther & SoundChannelInstance::kAnyPending, 0);
    uint32_t high = 9, low = 9;
    channel->getDelay(AudioKit::kDelayTypeDSPClockEnd, &high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 0u);

    system->testControls().holdNonBlockingOpens = false;
    Frame();
    Frame();
    AudioKit::Channel* kit = channel->GetKitChannel();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(channel->GetBuffer().pendingOther, 0);
    EXPECT_EQ(channel->GetBuffer().pending3D, 0);
    bool mute = false;
    kit->getMute(&mute);
    EXPECT_TRUE(mute);
    AudioKit::Mode mode = 0;
    kit->getMode(&mode);
    EXPECT_NE(mode & AudioKit::kModeLoopNormal, 0u);
    int priority = 0;
    kit->getPriority(&priority);
    EXPECT_EQ(priority, 3);
    float pan = 0;
    kit->getPan(&pan);
    EXPECT_FLOAT_EQ(pan, -0.5f);
    kit->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(low, 4096u);
    AudioKit::Vector gotPosition{}, gotVelocity{};
    kit->get3DAttributes(&gotPosition, &gotVelocity);
    EXPECT_FLOAT_EQ(gotPosition.y, 2);
    EXPECT_FLOAT_EQ(gotVelocity.z, 4);
    float minDistance = 0, maxDistance = 0;
    kit->get3DMinMaxDistance(&minDistance, &maxDistance);
    EXPECT_FLOAT_EQ(minDistance, 2);
    EXPECT_FLOAT_EQ(maxDistance, 50);
    AudioKit::ReverbChannelProperties gotReverb{};
    channel->getReverbProperties(&gotReverb);
    EXPECT_EQ(gotReverb.room, -500);
    uint32_t position_pcm = 0;
    kit->getPosition(&position_pcm, AudioKit::kTimeUnitPCM);
    EXPECT_EQ(position_pcm, 10u);
    AudioKit::ChannelGroup* group = nullptr;
    kit->getChannelGroup(&group);
    EXPECT_EQ(group, m_Manager->GetChannelGroup_FX_UseVolume());
    bool paused = false;
    kit->getPaused(&paused);
    EXPECT_TRUE(paused);

    // Bound: the buffer keeps the raw value, the kit gets the clamped one.
    EXPECT_EQ(channel->set3DPanLevel(1.5f), AudioKit::kOk);
    EXPECT_FLOAT_EQ(channel->GetBuffer().panLevel, 1.5f);
    EXPECT_FLOAT_EQ(kit->m_PanLevel3D, 1.0f);
    channel->setDelay(AudioKit::kDelayTypeDSPClockEnd, 1, 2);
    channel->getDelay(AudioKit::kDelayTypeDSPClockEnd, &high, &low);
    EXPECT_EQ(high, 1u);
    EXPECT_EQ(low, 2u);
}
