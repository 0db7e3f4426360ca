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
