// The audio module reached from scripts: the managed AudioSource calls on the engine's source, and
// script components whose OnAudioFilterRead filters the sound on the kit's mixer thread.
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    ManagedClassRecord s_HalfFilter_Class;
    ManagedClassRecord s_ThrowingFilter_Class;

    void HalveSamples(VexelEngine::Object_Instance*, ManagedArray* data, int32_t, const MethodRecord*)
    {
        float* samples = static_cast<float*>(data->Elements());
        for (uint32_t i = 0; i < data->length; ++i)
            samples[i] *= 0.5f;
    }
    void Throw(VexelEngine::Object_Instance*, ManagedArray* data, int32_t, const MethodRecord*)
    {
        static_cast<float*>(data->Elements())[0] = 7.0f; // never reaches the output
        RaiseIndexOutOfRange();
    }

    ManagedClassRecord* const s_FilterParameters[] = {&::Object_Class, &::Int32_Class};
    MethodRecord s_Halve = WithParameterClasses(MakeMethod<&HalveSamples>("OnAudioFilterRead"), s_FilterParameters);
    MethodRecord s_Throw = WithParameterClasses(MakeMethod<&Throw>("OnAudioFilterRead"), s_FilterParameters);

    void DefineClasses(ManagedImage* image)
    {
        const uint32_t size = sizeof(VexelEngine::Object_Instance);
        ManagedClassBuilder(image, s_HalfFilter_Class, "AudioTests", "HalfFilter", &VexelEngine::MonoBehaviour_Class, size).Method(s_Halve);
        ManagedClassBuilder(image, s_ThrowingFilter_Class, "AudioTests", "ThrowingFilter", &VexelEngine::MonoBehaviour_Class, size).Method(s_Throw);
    }
    ManagedImage s_Image = {"AudioTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Added = AddAudioTestImage(&s_Image);

    class AudioScriptTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            StartManager();
            const char* names[] = {"Transform", "AudioListener", nullptr};
            m_Objects.push_back(&CreateGameObject("Ear", names));
        }
        void TearDown() override
        {
            for (GameObject* gameObject : m_Objects)
                DestroyObjectHighLevel(gameObject);
            m_Objects.clear();
            AudioFixture::TearDown();
        }
        AudioClip* ConstantClip(int16_t value, int frames = kRate * 4)
        {
            const std::vector<uint8_t> bank = Pcm16Bank(std::vector<int16_t>(size_t(frames), value));
            AudioClip* clip = NewClip(WriteFile("clip" + std::to_string(m_Clips.size()) + ".bank", bank), 0, bank.size(), false);
            clip->AwakeAfterLoad(0);
            return clip;
        }
        // A source on a new game object with an optional script component before it.
        AudioSource& NewSource(AudioClip* clip, ManagedClassRecord* script = nullptr)
        {
            const char* names[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObject("Speaker", names);
            m_Objects.push_back(&gameObject);
            gameObject.SetActive(false);
            if (script != nullptr)
                m_Script = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, script, nullptr));
            AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source.m_PlayOnAwake = false;
            source.SetAudioClip(clip);
            gameObject.SetActive(true);
            return source;
        }
        VexelEngine::AudioSource_Instance* Managed(AudioSource& source)
        {
            return reinterpret_cast<VexelEngine::AudioSource_Instance*>(GetManagedWrapper(&source));
        }
        int Count(const std::string& part)
        {
            int count = 0;
            for (const LoggedMessage& message : Log())
                count += message.text.find(part) != std::string::npos;
            return count;
        }
        float Last(int channel) { return Capture().At(Capture().Frames() - 1, channel); }

        std::vector<GameObject*> m_Objects;
        MonoBehaviour* m_Script = nullptr;
    };
}

TEST_F(AudioScriptTest, DelayedPlayFromAScriptStartsOnTheClockAndWarnsOnce)
{
    AudioSource& source = NewSource(ConstantClip(16384));
    Render(kBlock);
    VexelEngine::AudioSource_Play_Delay(Managed(source), 44100, nullptr);
    const uint64_t clock = m_Manager->GetDSPClock();
    Frame();
    Capture().Clear();
    Render(uint32_t(kRate * 2));
    EXPECT_EQ(Capture().FirstFrameClock() + uint64_t(FirstSoundFrame()), clock + uint64_t(kRate));
    EXPECT_EQ(Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"), 1);

    ClearLog();
    VexelEngine::AudioSource_Play(Managed(source), nullptr);
    EXPECT_TRUE(VexelEngine::AudioSource_get_isPlaying(Managed(source), nullptr));
    const uint64_t now = m_Manager->GetDSPClock();
    Frame();
    Capture().Clear();
    Render(kBlock);
    EXPECT_EQ(Capture().FirstFrameClock(), now);
    EXPECT_NE(Capture().At(0, 0), 0.0f);
    EXPECT_EQ(Count("deprecated"), 0);
    VexelEngine::AudioSource_Stop(Managed(source), nullptr);
    EXPECT_FALSE(VexelEngine::AudioSource_get_isPlaying(Managed(source), nullptr));
}

TEST_F(AudioScriptTest, ScriptCallsRefuseBadValuesAndNullClips)
{
    AudioSource& source = NewSource(ConstantClip(16384));
    VexelEngine::AudioSource_PlayOneShot(Managed(source), nullptr, nullptr);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_TRUE(Log().empty());

    VexelEngine::AudioSource_set_pitch(Managed(source), 1.5f, nullptr);
    for (float bad : {NAN, INFINITY, -INFINITY})
        VexelEngine::AudioSource_set_pitch(Managed(source), bad, nullptr);
    EXPECT_EQ(source.GetPitch(), 1.5f);
    EXPECT_EQ(Count("Attempt to set pitch to NaN value from script ignored!"), 1);
    EXPECT_EQ(Count("Attempt to set pitch to infinite value from script ignored!"), 2);

    VexelEngine::AudioSource_set_volume(Managed(source), 0.25f, nullptr);
    EXPECT_EQ(VexelEngine::AudioSource_get_volume(Managed(source), nullptr), 0.25f);
    EXPECT_EQ(VexelEngine::AudioSource_get_clip(Managed(source), nullptr),
              reinterpret_cast<VexelEngine::AudioClip_Instance*>(GetManagedWrapper(source.GetAudioClip())));

    source.SetEnabled(false);
    VexelEngine::AudioSource_Play(Managed(source), nullptr);
    EXPECT_TRUE(Logged("Can not play a disabled audio source", kLogTypeWarning));

    AudioSource& silent = NewSource(nullptr);
    silent.GetGameObject().SetName("Mute Speaker");
    ClearLog();
    VexelEngine::AudioSource_Play(Managed(silent), nullptr);
    EXPECT_TRUE(Logged("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Mute Speaker).", kLogTypeWarning));
    EXPECT_FALSE(VexelEngine::AudioSource_get_isPlaying(Managed(silent), nullptr));
}

TEST_F(AudioScriptTest, AScriptFilterThatHalvesItsSamplesHalvesTheCapture)
{
    AudioSource& source = NewSource(ConstantClip(16384), &s_HalfFilter_Class);
    source.Play();
    Frame();
    Render(kBlock * 2);
    EXPECT_FLOAT_EQ(Last(0), 0.25f);
    EXPECT_FLOAT_EQ(Last(1), 0.25f);

    // A disabled component's effect is bypassed: the dry sound passes.
    m_Script->SetEnabled(false);
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), 0.5f);
}

TEST_F(AudioScriptTest, AThrowingFilterLogsOncePerBlockAndPassesTheDrySound)
{
    AudioSource& source = NewSource(ConstantClip(16384), &s_ThrowingFilter_Class);
    source.Play();
    Frame();
    ClearLog();
    Capture().Clear();
    Render(kBlock * 3);
    EXPECT_EQ(ErrorCount(), 3);
    for (uint32_t frame : {0u, uint32_t(kBlock), uint32_t(kBlock * 3 - 1)})
        EXPECT_FLOAT_EQ(Capture().At(frame, 0), 0.5f);
}

TEST_F(AudioScriptTest, ReleasingAFilterThatASourcePlaysStopsTheSourceFirst)
{
    AudioSource& source = NewSource(nullptr, &s_HalfFilter_Class);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    AudioCustomFilter* filter = FindAudioCustomFilter(*m_Script, false);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->m_PlayingSource, &source);
    filter->Release();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(filter->GetDSP(), nullptr);
    Frame();
    Render(kBlock);
}

namespace
{
    std::vector<int> s_ConfigurationCalls;
    void OnConfiguration(ManagedObjectHeader*, ManagedBool deviceWasChanged, const MethodRecord*) { s_ConfigurationCalls.push_back(deviceWasChanged); }
    MethodRecord s_OnConfiguration = MakeMethod<&OnConfiguration>("OnConfiguration", kMethodStatic);
}

// The audio manager's configuration change reaches AudioSettings.OnAudioConfigurationChanged.
TEST_F(AudioScriptTest, AConfigurationChangeRaisesTheScriptEvent)
{
    ManagedDelegate* handler = NewDelegate(&VexelEngine::AudioConfigurationChangeHandler_Class, nullptr, &s_OnConfiguration);
    VexelEngine::AudioSettings_add_OnAudioConfigurationChanged(nullptr, handler, nullptr);
    s_ConfigurationCalls.clear();
    GetEngineEventCallbacks().audioConfigurationChanged.Invoke(true);
    GetEngineEventCallbacks().audioConfigurationChanged.Invoke(false);
    VexelEngine::AudioSettings_remove_OnAudioConfigurationChanged(nullptr, handler, nullptr);
    GetEngineEventCallbacks().audioConfigurationChanged.Invoke(true);
    EXPECT_EQ(s_ConfigurationCalls, (std::vector<int>{1, 0}));
}

// A listener's script filter hangs on "FX_IgnoreVol": it filters every source that plays through
// the listener effects, and none that bypasses them.
TEST_F(AudioScriptTest, AListenersFilterProcessesTheSourcesThatUseListenerEffects)
{
    const char* names[] = {"Transform", nullptr};
    GameObject& ear = CreateGameObject("FilteredEar", names);
    m_Objects.push_back(&ear);
    ear.SetActive(false);
    MonoBehaviour& script = *static_cast<MonoBehaviour*>(AddComponent(ear, MonoBehaviour::kClassID, &s_HalfFilter_Class, nullptr));
    AddComponent(ear, AudioListener::kClassID, nullptr, nullptr);
    ear.SetActive(true);
    AudioCustomFilter* filter = FindAudioCustomFilter(script, false);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->GetDSP(), nullptr);
    EXPECT_NE(filter->m_Listener, nullptr);

    struct Case
    {
        bool bypassListenerEffects;
        float expected;
    };
    for (const Case& c : {Case{false, 0.25f}, Case{true, 0.5f}})
    {
        AudioSource& source = NewSource(ConstantClip(16384));
        source.m_BypassListenerEffects = c.bypassListenerEffects;
        source.Play();
        Frame();
        Render(kBlock * 2);
        EXPECT_FLOAT_EQ(Last(0), c.expected) << c.bypassListenerEffects;
        source.Stop(true);
        Frame();
    }
}

// A restart of the kit (here for a new sample rate) makes every effect again: the listener's filter
// hangs on "FX_IgnoreVol" again, a source's filter halves it again, and each filter keeps the bypass
// state it had, even one bypassed by hand while its component is enabled.
TEST_F(AudioScriptTest, AKitRestartKeepsEveryFilterAndItsBypassState)
{
    const char* names[] = {"Transform", nullptr};
    GameObject& ear = CreateGameObject("FilteredEar", names);
    m_Objects.push_back(&ear);
    ear.SetActive(false);
    MonoBehaviour& earScript = *static_cast<MonoBehaviour*>(AddComponent(ear, MonoBehaviour::kClassID, &s_HalfFilter_Class, nullptr));
    AddComponent(ear, AudioListener::kClassID, nullptr, nullptr);
    ear.SetActive(true);

    AudioSource& source = NewSource(ConstantClip(16384), &s_HalfFilter_Class);
    MonoBehaviour& sourceScript = *m_Script;
    NewSource(ConstantClip(16384), &s_ThrowingFilter_Class);
    MonoBehaviour& disabledScript = *m_Script;
    disabledScript.SetEnabled(false);
    NewSource(ConstantClip(16384), &s_HalfFilter_Class);
    MonoBehaviour& heldScript = *m_Script;
    ASSERT_NE(FindAudioCustomFilter(heldScript, false), nullptr);
    ASSERT_EQ(FindAudioCustomFilter(heldScript, false)->GetDSP()->setBypass(true), AudioKit::kOk);

    source.Play();
    Frame();
    Render(kBlock * 2);
    ASSERT_FLOAT_EQ(Last(0), 0.125f);  // 0.5, halved by the source's filter and by the listener's

    m_Manager->m_SampleRate = 44100;
    m_Manager->AwakeAfterLoad(0);
    ASSERT_NE(m_Manager->GetSoundManager(), nullptr);
    struct Case
    {
        MonoBehaviour* script;
        bool bypassed;
    };
    for (const Case& c : {Case{&earScript, false}, Case{&sourceScript, false}, Case{&disabledScript, true}, Case{&heldScript, true}})
    {
        AudioCustomFilter* filter = FindAudioCustomFilter(*c.script, false);
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->GetDSP(), nullptr) << c.script->GetGameObject().GetName();
        bool bypass = !c.bypassed;
        filter->GetDSP()->getBypass(&bypass);
        EXPECT_EQ(bypass, c.bypassed) << c.script->GetGameObject().GetName();
    }
    EXPECT_NE(FindAudioCustomFilter(earScript, false)->m_Listener, nullptr);

    // The voice stopped with the old kit; played again it is filtered twice as before.
    source.Play();
    Frame();
    Capture().Clear();
    Render(kBlock * 2);
    EXPECT_FLOAT_EQ(Last(0), 0.125f);
    EXPECT_EQ(ErrorCount(), 0);
    // Enabling the disabled component clears its bypass as before the restart.
    disabledScript.SetEnabled(true);
    bool bypass = true;
    FindAudioCustomFilter(disabledScript, false)->GetDSP()->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    disabledScript.SetEnabled(false);
}
