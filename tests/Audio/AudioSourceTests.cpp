#include <cmath>
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    const float kHalfSample = 16384.0f / 32768.0f;

    class AudioSourceTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            StartManager([](AudioManager& manager) { manager.m_Volume = 0.5f; });
        }
        void TearDown() override
        {
            for (GameObject* gameObject : m_Objects)
                DestroyObjectHighLevel(gameObject);
            m_Objects.clear();
            AudioFixture::TearDown();
        }
        // A clip of constant 0.5 samples.
        AudioClip* HalfClip(int frames = kRate * 4)
        {
            const std::vector<uint8_t> bank = Pcm16Bank(std::vector<int16_t>(size_t(frames), int16_t(16384)));
            AudioClip* clip = NewClip(WriteFile("half" + std::to_string(m_Clips.size()) + ".bank", bank), 0, bank.size(), false);
            clip->AwakeAfterLoad(0);
            return clip;
        }
        GameObject& NewObject(const char* name, const char* component, const Vector3f& position = Vector3f())
        {
            const char* names[] = {"Transform", component, nullptr};
            GameObject& gameObject = CreateGameObject(name, names);
            gameObject.GetTransform().SetPosition(position);
            m_Objects.push_back(&gameObject);
            return gameObject;
        }
        AudioListener& NewListener(const Vector3f& position = Vector3f())
        {
            return *NewObject("Ear", "AudioListener", position).QueryComponent<AudioListener>();
        }
        // A source that waits to be played (play on awake off), optionally with a clip.
        AudioSource& NewSource(AudioClip* clip, const Vector3f& position = Vector3f())
        {
            const char* names[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObject("Speaker", names);
            gameObject.GetTransform().SetPosition(position);
            m_Objects.push_back(&gameObject);
            gameObject.SetActive(false);
            AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source.m_PlayOnAwake = false;
            source.SetAudioClip(clip);
            gameObject.SetActive(true);
            return source;
        }
        float Last(int channel) { return Capture().At(Capture().Frames() - 1, channel); }

        std::vector<GameObject*> m_Objects;
    };
}

TEST_F(AudioSourceTest, PlayReachesTheCaptureAtSourceTimesListenerVolumeAndStopSilencesAtOnce)
{
    NewListener();
    AudioSource& source = NewSource(HalfClip());
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()); // before the next audio update
    Frame();
    Render(kBlock * 2);
    EXPECT_FLOAT_EQ(Capture().At(0, 0), 0.125f);
    EXPECT_FLOAT_EQ(Capture().At(0, 1), 0.125f);

    source.SetIgnoreListenerVolume(true);
    Frame();
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), 0.25f);

    SoundChannel voice = source.GetMainChannel();
    source.Stop(true);
    EXPECT_FALSE(voice.IsAlive());
    EXPECT_FALSE(source.IsPlaying());
    Frame();
    Capture().Clear();
    Render(kBlock);
    EXPECT_EQ(Last(0), 0.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AudioSourceTest, StoppingWithoutTheOneShotsKeepsThemPlaying)
{
    NewListener();
    AudioClip* clip = HalfClip();
    AudioSource& source = NewSource(clip);
    source.Play();
    source.PlayOneShot(*clip, 0.5f);
    Frame();
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), kHalfSample * 0.5f * (1.0f + 0.5f));
    source.Stop(false);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(m_Manager->GetActiveSourceCount(), 1u);
    Frame();
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), kHalfSample * 0.5f * 0.5f);
    source.Stop(true);
    Frame();
    Render(kBlock);
    EXPECT_EQ(Last(0), 0.0f);
    EXPECT_EQ(m_Manager->GetActiveSourceCount(), 0u);
}

TEST_F(AudioSourceTest, ScheduledPlayStartsOnTheDSPClockAndPausesShiftIt)
{
    NewListener();
    AudioSource& source = NewSource(HalfClip(kRate * 6));
    Frame();
    Render(kBlock * 3);
    source.Play(-1.0);
    const uint64_t clock = m_Manager->GetDSPClock(); // what the next update reads
    Frame();
    EXPECT_TRUE(source.HasScheduledStart());
    // Two seconds of pause push the start back by as many frames.
    m_Manager->SetPause(true);
    Capture().Clear();
    Render(uint32_t(kRate * 2));
    m_Manager->SetPause(false);
    Frame();
    Capture().Clear();
    Render(uint32_t(kRate * 4));
    const uint64_t first = Capture().FirstFrameClock() + uint64_t(FirstSoundFrame());
    EXPECT_EQ(first, clock + uint64_t(kRate) + uint64_t(kRate * 2));
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceOnlyWarns)
{
    AudioClip* clip = HalfClip();
    AudioSource& source = NewSource(clip);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(*clip, 1.0f);
    EXPECT_TRUE(Logged("Can not play a disabled audio source", kLogTypeWarning));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetOneShotCount(), 0u);
}

TEST_F(AudioSourceTest, WithoutClipOrFilterPlayNamesTheGameObject)
{
    AudioSource& source = NewSource(nullptr);
    source.Play();
    EXPECT_TRUE(Logged("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Speaker).", kLogTypeWarning));
}

TEST_F(AudioSourceTest, PitchRefusesNonFiniteValues)
{
    AudioSource& source = NewSource(HalfClip());
    source.SetPitch(2.0f);
    for (float bad : {INFINITY, -INFINITY, NAN})
    {
        source.SetPitch(bad);
        EXPECT_EQ(source.GetPitch(), 2.0f);
    }
    EXPECT_TRUE(Logged("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", kLogTypeWarning));
    EXPECT_TRUE(Logged("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", kLogTypeWarning));
}

// Listener at the origin facing +z.
TEST_F(AudioSourceTest, AttenuationFollowsTheRolloffModes)
{
    NewListener();
    AudioSource& source = NewSource(nullptr, Vector3f(0, 0, 6));
    source.m_RolloffMode = AudioSource::kRolloffLinear;
    source.m_MinDistance = 1;
    source.m_MaxDistance = 11;
    EXPECT_NEAR(source.GetAttenuation(), 0.5f, 1e-6f);

    AudioSource& near = NewSource(nullptr);
    near.m_RolloffMode = AudioSource::kRolloffLogarithmic;
    near.m_MinDistance = 0;
    EXPECT_NEAR(near.GetAttenuation(), 1.0f, 1e-6f); // 0 / 0.000001, clamped
    near.m_RolloffMode = 7;
    EXPECT_EQ(near.GetAttenuation(), 1.0f);
}

TEST_F(AudioSourceTest, LinearRolloffAttenuatesTheCaptureCentred)
{
    NewListener();
    AudioSource& source = NewSource(HalfClip(), Vector3f(0, 0, 6));
    source.m_RolloffMode = AudioSource::kRolloffLinear;
    source.m_MinDistance = 1;
    source.m_MaxDistance = 11;
    source.SetSpatialBlend(1.0f);
    source.Play();
    Frame();
    Render(kBlock * 2);
    // 3D and centred: constant power puts 0.7071 of the distance gain on each side.
    EXPECT_NEAR(Last(0), kHalfSample * 0.5f * 0.5f * 0.70710678f, 1e-6f);
    EXPECT_NEAR(Last(0), Last(1), 1e-6f);
}

TEST_F(AudioSourceTest, ReverbSendRoomLevels)
{
    struct Case { float mix, room; } cases[] = {{1.1f, 1000}, {1.0f, 0}, {0.5f, -602.06f}, {0.0f, -10000}};
    for (const Case& c : cases)
        EXPECT_NEAR(AudioSource::ReverbRoomLevel(c.mix), c.room, 0.01f) << c.mix;
}

TEST_F(AudioSourceTest, CurvesAreReadAtNormalisedDistanceOrByTheirFirstKeyWithoutMaxDistance)
{
    NewListener();
    AudioSource& source = NewSource(nullptr, Vector3f(0, 0, 5));
    // A new source is 2D; the rolloff curve runs from 1 to 0.
    ASSERT_EQ(source.m_PanLevelCustomCurve.GetKeyCount(), 1);
    EXPECT_EQ(source.m_PanLevelCustomCurve.GetKey(0).value, 0.0f);
    ASSERT_EQ(source.m_RolloffCustomCurve.GetKeyCount(), 2);
    source.m_RolloffMode = AudioSource::kRolloffCustom;
    source.m_MaxDistance = 10;
    EXPECT_NEAR(source.GetAttenuation(), source.m_RolloffCustomCurve.Evaluate(0.5f), 1e-6f);
    source.m_MaxDistance = 0;
    EXPECT_EQ(source.GetAttenuation(), 1.0f);
}

TEST_F(AudioSourceTest, ListenerVelocityIsTheJumpOverTheFrameAndTheLastEnabledListenerStands)
{
    AudioListener& first = NewListener(Vector3f(1, 0, 0));
    AudioListener& second = NewListener(Vector3f(0, 0, 0));
    EXPECT_EQ(m_Manager->GetActiveListener(), &second);
    second.GetGameObject().GetTransform().SetPosition(Vector3f(0, 0, 3));
    Frame();
    AudioKit::System* system = m_Manager->GetKitSystem();
    EXPECT_EQ(system->m_ListenerPosition.z, 3.0f);
    EXPECT_EQ(system->m_ListenerVelocity.z, 3.0f * AudioManager::InverseDeltaTime());
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(m_Manager->GetActiveListener(), &first);
}

// A bypassed, disabled or throwing filter passes the dry block: the output is never left stale.
TEST_F(AudioSourceTest, FilterReadWithoutARunningScriptPassesTheDrySound)
{
    float in[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    float out[8];
    std::fill(out, out + 8, 99.0f);
    AudioKit::DSPState state{nullptr, nullptr};
    EXPECT_EQ(AudioCustomFilter::Read(&state, in, out, 4, 2, 2), AudioKit::kOk);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], in[i]);
}

// Playing again restarts the voice (handles to the old one die at once); while audio is paused,
// Play resumes the paused voice instead.
TEST_F(AudioSourceTest, PlayAgainRestartsButResumesAPausedVoice)
{
    NewListener();
    AudioSource& source = NewSource(HalfClip());
    source.Play();
    Frame();
    SoundChannel first = source.GetMainChannel();
    source.Play();
    EXPECT_FALSE(first.IsAlive());
    Frame();
    SoundChannel second = source.GetMainChannel();
    m_Manager->SetPause(true);
    source.Play();
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(source.GetMainChannel().Get(), second.Get());
    m_Manager->SetPause(false);
    Frame();
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), kHalfSample * 0.5f);
}

// A one-shot that plays out is dropped once the kit ends its voice: later frames update nothing of
// it (no error), the source stops playing and leaves the active list, and it plays again. A looping
// main voice beside it keeps playing and being updated.
TEST_F(AudioSourceTest, AFinishedOneShotIsDroppedAndTheSourcePlaysAgain)
{
    struct Case
    {
        const char* name;
        bool withLoopingMain;
    };
    const Case cases[] = {{"one-shot alone", false}, {"beside a looping main voice", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearLog();
        NewListener();
        AudioClip* shortClip = HalfClip(kBlock / 2);
        AudioSource& source = NewSource(HalfClip());
        if (c.withLoopingMain)
        {
            source.SetLoop(true);
            source.Play();
        }
        source.PlayOneShot(*shortClip, 1.0f);
        Frame();
        EXPECT_EQ(source.GetOneShotCount(), 1u);
        for (int frame = 0; frame < 6; ++frame)
        {
            Render(kBlock);
            source.SetVolume(0.75f);
            source.SetDopplerLevel(0.5f);
            Frame();
        }
        EXPECT_EQ(source.GetOneShotCount(), 0u);
        EXPECT_EQ(source.IsPlaying(), c.withLoopingMain);
        EXPECT_EQ(m_Manager->GetActiveSourceCount(), c.withLoopingMain ? 1u : 0u);
        EXPECT_EQ(ErrorCount(), 0);
        for (const LoggedMessage& message : Log())
            ADD_FAILURE() << message.text;

        source.PlayOneShot(*shortClip, 1.0f);
        EXPECT_TRUE(source.IsPlaying());
        Frame();
        Capture().Clear();
        Render(kBlock);
        EXPECT_NE(Capture().At(0, 0), 0.0f);
        EXPECT_EQ(ErrorCount(), 0);
        source.Stop(true);
        Frame();
    }
}
