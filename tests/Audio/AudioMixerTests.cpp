// The mixer runtime on the content builder's test mixer: a source routed to its "Music" group is
// attenuated by the group's volume and follows the snapshot transition; the constant data's reader
// refuses damaged bytes.
#include <cmath>
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioMixerRuntime.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    std::vector<uint8_t> TestMixerBytes()
    {
        std::string contents;
        EXPECT_TRUE(ReadStringFromFile(&contents, std::string(VEXEL_PLAYER_FIXTURES_DIR) + "/audio/Mixer.bytes"));
        return std::vector<uint8_t>(contents.begin(), contents.end());
    }

    class AudioMixerTest : public AudioFixture
    {
    protected:
        void TearDown() override
        {
            for (GameObject* gameObject : m_Objects)
                DestroyObjectHighLevel(gameObject);
            m_Objects.clear();
            AudioFixture::TearDown();
        }
        // A playing source of a constant clip (value / 32768) on the referenced mixer group, placed
        // at the position (2D, so distance does not attenuate it).
        AudioSource& PlayConstant(int16_t value, int32_t mixerGroup, int frames = kRate * 4, const Vector3f& position = Vector3f(0, 0, 0))
        {
            const std::vector<uint8_t> bank = Pcm16Bank(std::vector<int16_t>(size_t(frames), value));
            AudioClip* clip = NewClip(WriteFile("constant" + std::to_string(m_Clips.size()) + ".bank", bank), 0, bank.size(), false);
            clip->AwakeAfterLoad(0);
            const char* speaker[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObject("Speaker", speaker);
            m_Objects.push_back(&gameObject);
            gameObject.GetTransform().SetPosition(position);
            gameObject.SetActive(false);
            AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source.m_PlayOnAwake = false;
            source.m_OutputAudioMixerGroup.instanceID = mixerGroup;
            source.SetAudioClip(clip);
            gameObject.SetActive(true);
            source.Play();
            return source;
        }
        GameObject& Listener(const Vector3f& position = Vector3f(0, 0, 0))
        {
            const char* ear[] = {"Transform", "AudioListener", nullptr};
            GameObject& gameObject = CreateGameObject("Ear", ear);
            gameObject.GetTransform().SetPosition(position);
            m_Objects.push_back(&gameObject);
            return gameObject;
        }
        float Last(int channel = 0) { return Capture().At(Capture().Frames() - 1, channel); }
        // A mixer of a master and the given children of it, each with its own volume parameter
        // (parameter i - 1 for group i) and identity {i}; extra parameters follow them.
        static AudioMixerConstant Mixer(int children, int extraParameters)
        {
            AudioMixerConstant constant;
            constant.parameterCount = children + extraParameters;
            constant.groups.resize(size_t(children) + 1);
            for (int i = 1; i <= children; ++i)
            {
                constant.groups[size_t(i)].parent = 0;
                constant.groups[size_t(i)].volumeParameter = i - 1;
                constant.groups[size_t(i)].identity[0] = uint32_t(i);
                constant.groups[size_t(i)].name = "Group" + std::to_string(i);
            }
            constant.snapshots.resize(1);
            constant.snapshots[0].values.assign(size_t(constant.parameterCount), 0.0f);
            return constant;
        }
        AudioMixer* AddMixer(const AudioMixerConstant& constant, int groups, const AudioMixerSettings& settings = AudioMixerSettings())
        {
            AudioMixer* mixer = m_Manager->AddMixer(constant, settings);
            for (int i = 1; i <= groups; ++i)
                m_Manager->SetMixerGroupReference(int32_t(7000 + i), mixer, constant.groups[size_t(i)].identity);
            return mixer;
        }

        std::vector<GameObject*> m_Objects;
    };
}

TEST_F(AudioMixerTest, ASourceOnAMixerGroupFollowsTheGroupVolumeAndTheSnapshotTransition)
{
    StartManager();
    const std::vector<uint8_t> bytes = TestMixerBytes();
    AudioMixerConstant constant;
    ASSERT_TRUE(ReadAudioMixerConstant(bytes.data(), bytes.size(), constant));
    AudioMixer* asset = m_Manager->AddMixer(constant, AudioMixerSettings());
    AudioMixerInstance* mixer = asset->GetInstanceIfMade();
    ASSERT_NE(mixer, nullptr);
    const int32_t kMusicReference = 9001;
    m_Manager->SetMixerGroupReference(kMusicReference, asset, constant.groups[1].identity);

    const std::vector<uint8_t> bank = Pcm16Bank(std::vector<int16_t>(size_t(kRate * 2), int16_t(16384)));
    AudioClip* clip = NewClip(WriteFile("half.bank", bank), 0, bank.size(), false);
    clip->AwakeAfterLoad(0);
    const char* ear[] = {"Transform", "AudioListener", nullptr};
    const char* speaker[] = {"Transform", nullptr};
    m_Objects.push_back(&CreateGameObject("Ear", ear));
    GameObject& gameObject = CreateGameObject("Speaker", speaker);
    m_Objects.push_back(&gameObject);
    gameObject.SetActive(false);
    AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
    source.m_PlayOnAwake = false;
    source.m_OutputAudioMixerGroup.instanceID = kMusicReference;
    source.SetAudioClip(clip);
    gameObject.SetActive(true);
    source.Play();
    AudioKit::ChannelGroup* parent = nullptr;
    ASSERT_EQ(source.GetWetGroup()->getParentGroup(&parent), AudioKit::kOk);
    EXPECT_EQ(parent, mixer->GetGroupOutput(constant.groups[1].identity));

    Frame();
    Render(kBlock * 2);
    const auto last = [&] { return Capture().At(Capture().Frames() - 1, 0); };
    EXPECT_NEAR(last(), 0.25f, 1e-5f); // the group's -6.0206 dB

    // Halfway through a one-second linear transition to -80 dB.
    mixer->TransitionToSnapshot(1, 1.0f);
    mixer->Update(0.5f);
    const float decibels = -6.0206f + 0.5f * (-80.0f + 6.0206f);
    EXPECT_NEAR(mixer->GetParameter(1), decibels, 1e-4f);
    Render(kBlock);
    EXPECT_NEAR(last(), 0.5f * std::pow(10.0f, decibels / 20.0f), 1e-6f);
    mixer->Update(0.5f);
    Render(kBlock);
    EXPECT_EQ(last(), 0.0f); // -80 dB is silence
    EXPECT_EQ(ErrorCount(), 0);
}

// The fast power and logarithm of the meters and SmoothingFactor built on them.
TEST(AudioMixer, FastPowersLogarithmsAndTheSmoothingFactor)
{
    for (float x : {-10.0f, -3.3f, -0.5f, 0.0f, 0.25f, 1.0f, 7.9f})
        EXPECT_NEAR(FastExp2(x) / std::exp2(x), 1.0f, 6e-3f) << x; // the quadratic is within 0.6%
    EXPECT_EQ(FastExp2(3.0f), 8.0f);
    EXPECT_EQ(FastExp2(-500.0f), std::ldexp(1.0f, -127));
    for (float y : {1e-6f, 0.01f, 0.3f, 1.0f, 3.0f, 1000.0f})
        EXPECT_NEAR(FastLog2(y), std::log2(y), 5e-3f) << y;
    EXPECT_EQ(FastLog2(8.0f), 3.0f);
    struct Case
    {
        float a, b, expected;
    };
    for (const Case& c : {Case{0.5f, 0, 1}, Case{0.5f, -2, 1}, Case{0.5f, 1, 0.5f}, Case{0.99f, 2, 0.9f}, Case{0.75f, 2, 0.5f}, Case{0.1f, 10, 1 - std::pow(0.9f, 0.1f)}})
        EXPECT_NEAR(SmoothingFactor(c.a, c.b), c.expected, 6e-3f) << c.a << " " << c.b;
}

TEST(AudioMixer, TransitionKindsAndDecibels)
{
    struct Case { int kind; float p, expected; } cases[] = {
        {0, 0.25f, 2.5f}, {1, 0.5f, 5.0f}, {2, 0.5f, 2.5f}, {3, 0.25f, 5.0f}, {4, 0.0f, 0.0f}, {4, 0.01f, 10.0f}, {5, 0.99f, 0.0f}, {5, 1.0f, 10.0f}, {9, 0.5f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixerTransition(c.kind, 0.0f, 10.0f, c.p), c.expected, 1e-5f) << c.kind << " " << c.p;
    EXPECT_EQ(AudioMixerDecibelsToGain(-80.0f), 0.0f);
    EXPECT_NEAR(AudioMixerDecibelsToGain(-6.0206f), 0.5f, 1e-5f);
}

TEST(AudioMixer, DamagedConstantDataIsRefused)
{
    AudioMixerConstant constant;
    const std::vector<uint8_t> bytes = TestMixerBytes();
    ASSERT_TRUE(ReadAudioMixerConstant(bytes.data(), bytes.size(), constant));
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(ReadAudioMixerConstant(bytes.data(), cut, constant)) << cut;
    std::vector<uint8_t> huge = bytes;
    huge[4] = 0xFF; // the group count
    huge[7] = 0x7F;
    EXPECT_FALSE(ReadAudioMixerConstant(huge.data(), huge.size(), constant));
    // Many parameters in one snapshot read back whole.
    AudioMixerConstant wide;
    wide.parameterCount = 40;
    wide.groups.resize(1);
    wide.groups[0].volumeParameter = 39;
    wide.snapshots.resize(1);
    wide.snapshots[0].values.assign(40, -3.0f);
    const std::vector<uint8_t> wideBytes = WriteAudioMixerConstant(wide);
    ASSERT_TRUE(ReadAudioMixerConstant(wideBytes.data(), wideBytes.size(), constant));
    EXPECT_EQ(constant.snapshots[0].values.size(), 40u);
    AudioMixerConstant cyclic;
    cyclic.parameterCount = 1;
    cyclic.groups.resize(2);
    cyclic.groups[1].parent = 1; // its own parent
    cyclic.snapshots.resize(1);
    const std::vector<uint8_t> cycle = WriteAudioMixerConstant(cyclic);
    EXPECT_FALSE(ReadAudioMixerConstant(cycle.data(), cycle.size(), constant));
}

// A group soloed under a muted parent plays and its unsoloed sibling is silent; without a solo a
// muted parent silences its children, whose sources go to "MuteGroup".
TEST_F(AudioMixerTest, MuteAndSoloFollowTheGroupTree)
{
    StartManager();
    AudioMixerConstant constant;
    constant.parameterCount = 0;
    constant.groups.resize(4);
    for (int i = 1; i < 4; ++i)
        constant.groups[size_t(i)].identity[0] = uint32_t(i);
    constant.groups[1].parent = 0; // "Parent"
    constant.groups[2].parent = 1; // "Soloed"
    constant.groups[3].parent = 1; // "Sibling"
    constant.groups[1].mute = true;
    constant.snapshots.resize(1);
    AudioMixer* asset = m_Manager->AddMixer(constant, AudioMixerSettings());
    AudioMixerInstance* mixer = asset->GetInstanceIfMade();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->IsGroupMuted(2) && mixer->IsGroupMuted(3));
    asset->SetSolo(2, true);
    EXPECT_FALSE(mixer->IsGroupMuted(2));
    EXPECT_TRUE(mixer->IsGroupMuted(3));
    EXPECT_EQ(mixer->GetGroupOutput(constant.groups[3].identity), mixer->GetGroupOutput(constant.groups[1].identity)); // both "MuteGroup"
    asset->SetSolo(2, false);
    asset->SetMute(1, false);
    EXPECT_FALSE(mixer->IsGroupMuted(1) || mixer->IsGroupMuted(2) || mixer->IsGroupMuted(3));
}

// A source on group 1, silenced there, sends at -6.0206 dB into group 2's receive: heard once, at
// the send level; with group 1 open too, its own sound and the send are each heard once.
TEST_F(AudioMixerTest, ASendIntoAReceiveIsHeardOnceAtTheSendLevel)
{
    StartManager();
    Listener();
    AudioMixerConstant constant = Mixer(2, 1);
    AudioMixerConstant::Effect send;
    send.kind = kMixerEffectSend;
    send.group = 1;
    send.sendTarget = 1;
    send.wetParameter = 2;
    AudioMixerConstant::Effect receive;
    receive.kind = kMixerEffectReceive;
    receive.group = 2;
    constant.effects = {send, receive};
    constant.snapshots[0].values = {-80.0f, 0.0f, -6.0206f};
    constant.snapshots.push_back(constant.snapshots[0]);
    constant.snapshots[1].values[0] = 0.0f;
    AudioMixer* mixer = AddMixer(constant, 2);
    ASSERT_NE(mixer->GetInstanceIfMade(), nullptr);
    PlayConstant(16384, 7001);
    Frame();
    Render(kBlock * 3);
    EXPECT_NEAR(Last(0), 0.25f, 1e-5f);
    EXPECT_NEAR(Last(1), 0.25f, 1e-5f);
    mixer->GetInstance()->TransitionToSnapshot(1, 0);
    Frame();
    Render(kBlock * 2);
    EXPECT_NEAR(Last(0), 0.75f, 1e-5f);
    // Saved and read back, the effects are the same.
    const std::vector<uint8_t> bytes = WriteAudioMixerConstant(constant);
    AudioMixerConstant read;
    ASSERT_TRUE(ReadAudioMixerConstant(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.effects.size(), 2u);
    EXPECT_EQ(read.effects[0].sendTarget, 1);
    EXPECT_EQ(read.effects[0].wetParameter, 2);
    EXPECT_EQ(read.effects[1].kind, int32_t(kMixerEffectReceive));
    EXPECT_EQ(ErrorCount(), 0);
}

namespace
{
    // The Duck Volume gain law per interleaved sample, in double.
    struct DuckReference
    {
        double threshold, ratio, attack, release, makeUp, knee, mix;
        double envelope = 0;
        double Gain(double x, double s, int channels, double rate)
        {
            const auto coefficient = [&](double seconds) { return seconds * channels * rate == 0 ? 1.0 : 1.0 - std::pow(0.00999999, 1.0 / (channels * seconds * rate)); };
            const double u = std::pow(x + (s - x) * mix, 2) + 1e-11;
            envelope += (u - envelope) * (envelope < u ? coefficient(attack) : coefficient(release)) + 1e-16;
            const double level = std::pow(10.0, -0.1 * threshold) * envelope;
            const double kneePower = std::pow(10.0, -0.1 * knee), width = knee == 0 ? 1.0 : knee;
            const double slope = (1.0 / ratio - 1.0) * 0.5;
            double gain = std::pow(10.0, makeUp * 0.05);
            if (level >= kneePower)
            {
                if (level < 1.0 / kneePower)
                {
                    const double w = 10.0 * std::log10(level) + width;
                    gain *= std::pow(10.0, w * w * slope * 0.025 / width);
                }
                else
                    gain *= std::pow(level, slope);
            }
            return gain;
        }
    };
}

// A voice group sends into the Duck Volume effect of a music group: the music follows the gain law
// of its side chain sample by sample, the voice passes unducked.
TEST_F(AudioMixerTest, DuckVolumeLowersAnotherGroupByItsGainLaw)
{
    StartManager();
    Listener();
    AudioMixerConstant constant = Mixer(2, 8);
    AudioMixerConstant::Effect send;
    send.kind = kMixerEffectSend;
    send.group = 1; // the voice, processed before the music
    send.sendTarget = 1;
    send.wetParameter = 2;
    AudioMixerConstant::Effect duck;
    duck.kind = kMixerEffectDuckVolume;
    duck.group = 2;
    duck.parameters = {3, 4, 5, 6, 7, 8, 9};
    constant.effects = {send, duck};
    const float threshold = -20, ratio = 4, attack = 0.01f, release = 0.1f, makeUp = 1.5f, knee = 10, mix = 1;
    constant.snapshots[0].values = {0, 0, 0, threshold, ratio, attack, release, makeUp, knee, mix};
    AddMixer(constant, 2);
    PlayConstant(8192, 7001);  // the voice: 0.25
    PlayConstant(16384, 7002); // the music: 0.5
    Frame();
    Capture().Clear();
    const int blocks = 8;
    Render(kBlock * blocks);
    DuckReference reference{threshold, ratio, attack, release, makeUp, knee, mix};
    double worst = 0;
    for (int f = 0; f < kBlock * blocks; ++f)
    {
        // The send's level rises to 1 over the first block.
        const double sendLevel = f < kBlock ? double(f + 1) / kBlock : 1.0;
        double gainLeft = 0;
        for (int c = 0; c < 2; ++c)
        {
            const double gain = reference.Gain(0.5, 0.25 * sendLevel, 2, kRate);
            if (c == 0)
                gainLeft = gain;
        }
        worst = std::max(worst, std::fabs(double(Capture().At(uint32_t(f), 0)) - (0.25 + 0.5 * gainLeft)));
    }
    EXPECT_LT(worst, 1e-5);
    // The side chain above the threshold ducks: less than the make-up gain alone.
    EXPECT_LT(Last(0), 0.25f + 0.5f * std::pow(10.0f, makeUp * 0.05f) - 0.01f);
    EXPECT_EQ(ErrorCount(), 0);
}

// A built-in effect at a wet level of 0 dB processes the sound; at -80 dB its wet path is silent,
// the dry path carries the sound and the effect is bypassed; back at 0 dB it runs again.
TEST_F(AudioMixerTest, AWetLevelOfMinus80DecibelsBypassesABuiltInEffect)
{
    StartManager();
    Listener();
    AudioMixerConstant constant = Mixer(1, 2);
    AudioMixerConstant::Effect gain;
    gain.kind = AudioKit::kDSPTypeGain;
    gain.group = 1;
    gain.wetParameter = 1;
    gain.parameters = {2};
    constant.effects = {gain};
    constant.snapshots[0].values = {0, 0, 0.5f};
    constant.snapshots.push_back(constant.snapshots[0]);
    constant.snapshots[1].values[1] = -80;
    AudioMixer* mixer = AddMixer(constant, 1);
    AudioMixerInstance* instance = mixer->GetInstance();
    ASSERT_NE(instance->GetEffectDSP(0), nullptr);
    PlayConstant(16384, 7001);
    struct Step
    {
        int snapshot;
        float expected;
        bool bypassed;
    };
    for (const Step& step : {Step{0, 0.25f, false}, Step{1, 0.5f, true}, Step{0, 0.25f, false}})
    {
        instance->TransitionToSnapshot(step.snapshot, 0);
        Frame();
        Render(kBlock * 2);
        EXPECT_NEAR(Last(0), step.expected, 1e-6f) << step.snapshot;
        bool bypass = false;
        ASSERT_EQ(instance->GetEffectDSP(0)->getBypass(&bypass), AudioKit::kOk);
        EXPECT_EQ(bypass, step.bypassed) << step.snapshot;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// A mixer whose channels stop suspends once its master's power has stayed below the threshold for a
// second of samples, resumes when a source plays into it, and after a kit restart is made, routed
// and heard again.
TEST_F(AudioMixerTest, ASilentMixerSuspendsAndResumesAndRoutesAgainAfterARestart)
{
    StartManager();
    Listener();
    AudioMixerConstant constant = Mixer(1, 0);
    AudioMixerSettings settings;
    settings.enableSuspend = true;
    settings.suspendThresholdDecibels = -60;
    AudioMixer* mixer = AddMixer(constant, 1, settings);
    AudioSource& source = PlayConstant(16384, 7001, kRate / 10);
    Frame();
    Render(kBlock * 4);
    EXPECT_NEAR(Last(0), 0.5f, 1e-6f);
    EXPECT_GT(mixer->GetInstance()->GetGroupMeter(0).peakMax.load(), 0.4f);
    // Played for 0.1 s, then silent: suspended after the countdown of one second and the decay.
    int blocksToSuspend = -1;
    for (int block = 4; block < 4 * kRate / kBlock && blocksToSuspend < 0; ++block)
    {
        Render(kBlock);
        Frame();
        if (mixer->GetInstance()->IsSuspended())
            blocksToSuspend = block + 1;
    }
    ASSERT_GT(blocksToSuspend, 0);
    // A second of samples after the last update that saw the source playing, not before.
    EXPECT_GE(blocksToSuspend * kBlock, kRate / 10 - kBlock + kRate);
    EXPECT_LT(blocksToSuspend * kBlock, kRate / 10 + 2 * kRate);
    source.Play();
    EXPECT_FALSE(mixer->GetInstance()->IsSuspended());
    Frame();
    Render(kBlock * 2);
    EXPECT_NEAR(Last(0), 0.5f, 1e-6f);

    m_Manager->RestartKit();
    EXPECT_EQ(mixer->GetInstanceIfMade(), nullptr);
    AudioSource& again = PlayConstant(16384, 7001);
    Frame();
    ASSERT_NE(mixer->GetInstanceIfMade(), nullptr);
    AudioKit::ChannelGroup* parent = nullptr;
    ASSERT_EQ(mixer->GetInstanceIfMade()->GetMasterGroup()->getParentGroup(&parent), AudioKit::kOk);
    EXPECT_EQ(parent, m_Manager->GetChannelGroup_FX_UseVolume());
    Render(kBlock * 2);
    EXPECT_NEAR(Last(0), 0.5f, 1e-6f);
    EXPECT_TRUE(again.IsPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

// A reverb zone's reverb hears a source's full send within its minimum distance of the listener,
// none beyond its maximum and a linear share between, scaled by its preset's room level.
TEST_F(AudioMixerTest, AReverbZonesMixFollowsTheListenersDistance)
{
    StartManager();
    GameObject& ear = Listener();
    AudioReverbZone zone;
    zone.m_MinDistance = 1;
    zone.m_MaxDistance = 11;
    zone.m_Preset = 1; // room -1000
    m_Manager->AddReverbZone(zone);
    ASSERT_NE(zone.GetKitReverb(), nullptr);
    // Re-routed from the output into the master group's sum, below the master unit.
    AudioKit::DSP* head = nullptr;
    AudioKit::DSP* masterUnit = nullptr;
    AudioKit::DSP* masterSum = nullptr;
    AudioKit::DSP* reverbOutput = nullptr;
    ASSERT_EQ(m_Manager->GetMasterGroup()->getDSPHead(&head), AudioKit::kOk);
    ASSERT_EQ(head->getInput(0, &masterUnit, nullptr), AudioKit::kOk);
    ASSERT_EQ(masterUnit->getInput(0, &masterSum, nullptr), AudioKit::kOk);
    ASSERT_EQ(zone.GetKitReverb()->m_Unit->getOutput(0, &reverbOutput, nullptr), AudioKit::kOk);
    EXPECT_EQ(reverbOutput, masterSum);
    int outputs = 0;
    zone.GetKitReverb()->m_Unit->getNumOutputs(&outputs);
    EXPECT_EQ(outputs, 1);
    AudioSource& source = PlayConstant(16384, 0);
    const float room = std::pow(10.0f, -1000.0f / 2000.0f);
    struct Case
    {
        float distance, mix;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{6, 0.5f}, Case{8.5f, 0.25f}, Case{11, 0}, Case{30, 0}})
    {
        ear.GetTransform().SetPosition(Vector3f(c.distance, 0, 0));
        source.GetGameObject().GetTransform().SetPosition(Vector3f(c.distance, 0, 0));
        Frame();
        Render(kBlock * 2);
        EXPECT_NEAR(Last(0), 0.5f + 0.5f * c.mix * room, 1e-5f) << c.distance;
    }
    m_Manager->RemoveReverbZone(zone);
    EXPECT_EQ(zone.GetKitReverb(), nullptr);
    EXPECT_EQ(ErrorCount(), 0);
}
