#include <cstring>
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    class AudioManagerTest : public AudioFixture {};

    struct ClampCase
    {
        const char* what;
        void (*set)(AudioManager&);
        int32_t (*get)(const AudioManager&);
        int32_t expected;
    };
}

TEST_F(AudioManagerTest, SettingsAreClampedOnLoad)
{
    const ClampCase kCases[] = {
        {"speaker mode 0", [](AudioManager& m) { m.m_SpeakerMode = 0; }, [](const AudioManager& m) { return m.m_SpeakerMode; }, 1},
        {"speaker mode 9", [](AudioManager& m) { m.m_SpeakerMode = 9; }, [](const AudioManager& m) { return m.m_SpeakerMode; }, 7},
        {"sample rate 200000", [](AudioManager& m) { m.m_SampleRate = 200000; }, [](const AudioManager& m) { return m.m_SampleRate; }, 96000},
        {"5000 virtual voices", [](AudioManager& m) { m.m_VirtualVoiceCount = 5000; }, [](const AudioManager& m) { return m.m_VirtualVoiceCount; }, 4095},
        {"0 real voices", [](AudioManager& m) { m.m_RealVoiceCount = 0; }, [](const AudioManager& m) { return m.m_RealVoiceCount; }, 1},
        {"DSP buffer 10000", [](AudioManager& m) { m.m_DSPBufferSize = 10000; }, [](const AudioManager& m) { return m.m_DSPBufferSize; }, 8192},
    };
    for (const ClampCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        AudioManager* manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
        manager->SetDefaultValues();
        c.set(*manager);
        manager->CheckConsistency();
        EXPECT_EQ(c.get(*manager), c.expected);
        Object::DeleteObject(manager);
    }
}

TEST_F(AudioManagerTest, DriverSpeakerModeLimitsAllButFoldedSurround)
{
    // The kit's driver reports stereo (2).
    const struct { int32_t configured, active; } kCases[] = {{5, 2}, {7, 7}, {1, 1}, {2, 2}};
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(100, 1, 1));
    StreamedResource resource;
    resource.m_Source = EngineString(WriteFile("tone.bank", bank).c_str());
    resource.m_Size = bank.size();
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.configured);
        static int32_t s_Mode;
        s_Mode = c.configured;
        StartManager([](AudioManager& m) { m.m_SpeakerMode = s_Mode; });
        ASSERT_NE(m_Manager->GetKitSystem(), nullptr);
        EXPECT_EQ(m_Manager->GetActiveSpeakerMode(), c.active);
        int mode = 0;
        m_Manager->GetKitSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(mode, c.active);
        // Loading the same settings again restarts nothing: an open sound stays.
        SoundHandle sound = m_Manager->GetSoundManager()->GetHandle(resource, 0, AudioKit::kModeCreateSample, 0, nullptr, false);
        ASSERT_NE(sound.Get(), nullptr);
        m_Manager->AwakeAfterLoad(0);
        EXPECT_NE(sound.Get(), nullptr);
        sound.Release();
        StopManager();
    }
}

TEST_F(AudioManagerTest, NormalStartBuildsTheRoutingTreeAndLogsNoError)
{
    StartManager();
    ASSERT_NE(m_Manager->GetSoundManager(), nullptr);
    EXPECT_EQ(ErrorCount(), 0);
    AudioKit::OutputType output;
    m_Manager->GetKitSystem()->getOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputCapture);
    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format;
    AudioKit::Resampler resampler;
    m_Manager->GetKitSystem()->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits);
    EXPECT_EQ(rate, kRate);
    uint32_t length = 0;
    int buffers = 0;
    m_Manager->GetKitSystem()->getDSPBufferSize(&length, &buffers);
    EXPECT_EQ(length, uint32_t(kBlock));

    const struct { AudioKit::ChannelGroup* group; const char* name; AudioKit::ChannelGroup* parent; } kGroups[] = {
        {m_Manager->GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", m_Manager->GetMasterGroup()},
        {m_Manager->GetChannelGroup_FX_UseVolume(), "FX_UseVol", m_Manager->GetChannelGroup_FX_IgnoreVolume()},
        {m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", m_Manager->GetMasterGroup()},
        {m_Manager->GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", m_Manager->GetChannelGroup_NoFX_IgnoreVolume()}};
    for (const auto& g : kGroups)
    {
        SCOPED_TRACE(g.name);
        ASSERT_NE(g.group, nullptr);
        char name[64] = {};
        g.group->getName(name, int(sizeof(name)));
        EXPECT_STREQ(name, g.name);
        AudioKit::ChannelGroup* parent = nullptr;
        g.group->getParentGroup(&parent);
        EXPECT_EQ(parent, g.parent);
    }
}

TEST_F(AudioManagerTest, ZeroDriversStartOnTheNoSoundOutputAndClipsStillPlay)
{
    NextKitControls().noDrivers = true;
    StartManager();
    ASSERT_NE(m_Manager->GetSoundManager(), nullptr);
    AudioKit::OutputType output;
    m_Manager->GetKitSystem()->getOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputNoSound);
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(4800, 100, 1));
    AudioClip* clip = NewClip(WriteFile("tone.bank", bank), 0, bank.size());
    clip->AwakeAfterLoad(0);
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsAlive());
    EXPECT_NE(channel->GetKitChannel(), nullptr);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AudioManagerTest, FailingOutputFallsBackToTheNullOutputWithItsMessage)
{
    NextKitControls().initResult = AudioKit::kErrOutputInit;
    StartManager();
    ASSERT_NE(m_Manager->GetSoundManager(), nullptr);
    EXPECT_TRUE(Logged("failed to initialize the output device, attempting to initialize the null output.", kLogTypeError));
    AudioKit::OutputType output;
    m_Manager->GetKitSystem()->getOutput(&output);
    EXPECT_EQ(output, AudioKit::kOutputNoSound);
}

TEST_F(AudioManagerTest, AFailedConfigurationDisablesAudioForTheRun)
{
    NextKitControls().speakerModeResult = AudioKit::kErrInvalidParam; // the stereo fall-back fails too
    StartManager();
    EXPECT_TRUE(Logged("could not set speaker mode", kLogTypeWarning));
    EXPECT_TRUE(Logged("failed to set speaker mode ... ", kLogTypeError));
    EXPECT_EQ(m_Manager->GetKitSystem(), nullptr);
    EXPECT_TRUE(m_Manager->m_DisableAudio);
    EXPECT_EQ(GetSoundManager(), nullptr);
    // Every operation answers its neutral value.
    EXPECT_EQ(m_Manager->GetDSPClock(), 0u);
    m_Manager->ApplySettings();
    EXPECT_EQ(m_Manager->GetKitSystem(), nullptr);
    AudioClip* clip = NewClip("missing.bank", 0, 0);
    EXPECT_FALSE(clip->CreateChannel(false).IsSet());
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateNone);
}

TEST_F(AudioManagerTest, VolumeAloneAppliesWithoutRestartWhileSampleRateRestartsAndReloadsClips)
{
    StartManager();
    const std::vector<uint8_t> bank = Pcm16Bank(Ramp(480, 100, 1));
    AudioClip* clip = NewClip(WriteFile("tone.bank", bank), 0, bank.size());
    clip->AwakeAfterLoad(0);
    SoundHandle before = clip->GetSound();
    ASSERT_NE(before.Get(), nullptr);
    AudioKit::System* system = m_Manager->GetKitSystem();
    SoundManager* sounds = m_Manager->GetSoundManager();

    m_Manager->m_Volume = 0.25f;
    m_Manager->AwakeAfterLoad(0);
    EXPECT_EQ(m_Manager->GetSoundManager(), sounds);
    EXPECT_EQ(clip->GetSound().Get(), before.Get());
    float volume = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    m_Manager->GetChannelGroup_NoFX_UseVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    m_Manager->GetChannelGroup_FX_IgnoreVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0f);

    m_Manager->m_SampleRate = 44100;
    m_Manager->AwakeAfterLoad(0);
    EXPECT_EQ(m_Manager->GetKitSystem(), system); // the same system, closed and started again
    EXPECT_NE(m_Manager->GetSoundManager(), nullptr);
    int rate = 0, outChannels = 0, inChannels = 0, bits = 0;
    AudioKit::SoundFormat format;
    AudioKit::Resampler resampler;
    system->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampler, &bits);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(before.Get(), nullptr); // the old sound went with the old sound manager
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_TRUE(clip->CreateChannel(false).IsAlive());
    // The master volume survives the restart.
    m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AudioManagerTest, TwoSecondsOfPauseAddExactlyTheirClocks)
{
    StartManager();
    Render(kBlock * 4);
    m_Manager->SetApplicationPause(true);
    m_Manager->SetPause(true); // a second pause state changes nothing
    Render(2 * kRate);
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(m_Manager->GetPausedDSPClockTotal(), 0u); // the listener pause still holds
    EXPECT_TRUE(m_Manager->IsPausedFor(false));
    EXPECT_FALSE(m_Manager->IsPausedFor(true));
    m_Manager->SetPause(false);
    EXPECT_EQ(m_Manager->GetPausedDSPClockTotal(), 2u * kRate);
    Render(kBlock);
    EXPECT_EQ(m_Manager->GetPausedDSPClockTotal(), 2u * kRate);
    // The master unit counts every mixed frame.
    EXPECT_EQ(GetDSPTimingState().dspClock.load(), m_Manager->GetDSPClock());
}

TEST_F(AudioManagerTest, ConfigurationCallbacksNestAtMostTwice)
{
    StartManager();
    static int s_Calls;
    static AudioManager* s_Manager;
    s_Calls = 0;
    s_Manager = m_Manager;
    auto again = [](bool) {
        ++s_Calls;
        // Each callback changes the configuration again.
        s_Manager->SetOutputDriverByGUID(nullptr);
        s_Manager->GetKitSystem()->testControls().deviceListChanged = true;
        s_Manager->Update();
    };
    GetEngineEventCallbacks().audioConfigurationChanged.Register(again);
    m_Manager->GetKitSystem()->testControls().deviceListChanged = true;
    m_Manager->Update();
    GetEngineEventCallbacks().audioConfigurationChanged.Unregister(again);
    EXPECT_EQ(s_Calls, 2);
    EXPECT_TRUE(Logged("OnAudioConfigurationChanged is being called recursively", kLogTypeError));
}
