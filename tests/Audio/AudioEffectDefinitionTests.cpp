// Native audio effects: the definition list refreshed from the plug-in registry, effect DSPs that
// run the definition's callbacks with their state, and a spatializer fed by an audio source.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Audio/AudioMixerRuntime.h"
#include "tests/Audio/AudioTestSupport.h"

using namespace AudioTest;

namespace
{
    const float kHalf = 16384.0f / 32768.0f;

    // What the test effects saw.
    struct EffectLog
    {
        int creates = 0, releases = 0, resets = 0, blocks = 0;
        AudioEffectState lastState{};
        std::vector<float> sideChainSeen;
        int32_t createAnswer = 0;
    };
    EffectLog s_Log;

    // A gain effect: its state's user data is its gain, parameter 0.
    int32_t GainCreate(AudioEffectState* state)
    {
        ++s_Log.creates;
        if (s_Log.createAnswer == 0)
            state->userData = new float(1.0f);
        return s_Log.createAnswer;
    }
    int32_t GainRelease(AudioEffectState* state)
    {
        ++s_Log.releases;
        delete static_cast<float*>(state->userData);
        return 0;
    }
    int32_t GainReset(AudioEffectState*)
    {
        ++s_Log.resets;
        return 0;
    }
    int32_t GainProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t)
    {
        ++s_Log.blocks;
        s_Log.lastState = *state;
        for (uint32_t i = 0; i < length * uint32_t(inChannels); ++i)
            out[i] = in[i] * *static_cast<float*>(state->userData);
        return 0;
    }
    int32_t GainSet(AudioEffectState* state, int32_t index, float value)
    {
        if (index != 0)
            return 1;
        *static_cast<float*>(state->userData) = value;
        return 0;
    }
    int32_t GainGet(AudioEffectState* state, int32_t index, float* value, char* text)
    {
        if (index != 0)
            return 1;
        *value = *static_cast<float*>(state->userData);
        std::strcpy(text, "gain");
        return 0;
    }

    // A spatializer that passes its input and lets the test set its distance attenuation.
    int32_t PassCreate(AudioEffectState*)
    {
        ++s_Log.creates;
        return s_Log.createAnswer;
    }
    int32_t PassRelease(AudioEffectState*)
    {
        ++s_Log.releases;
        return 0;
    }
    int32_t PassProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t)
    {
        ++s_Log.blocks;
        s_Log.lastState = *state;
        std::memcpy(out, in, length * uint32_t(inChannels) * sizeof(float));
        return 0;
    }

    // A side-chain target: notes what its buffer holds at each block, then "receives" a send.
    float s_SideChain[kBlock * 2];
    int32_t SideChainCreate(AudioEffectState* state)
    {
        state->sideChainBuffer = s_SideChain;
        return 0;
    }
    int32_t SideChainProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t)
    {
        s_Log.sideChainSeen.push_back(state->sideChainBuffer[0]);
        state->sideChainBuffer[0] = 7.0f;
        std::memcpy(out, in, length * uint32_t(inChannels) * sizeof(float));
        return 0;
    }

    const AudioEffectParameterDefinition kGainParameter = {"Gain", "x", "The gain applied", 0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 0};

    AudioEffectDefinition Definition(const char* name, uint32_t flags)
    {
        AudioEffectDefinition definition{};
        std::strncpy(definition.name, name, sizeof(definition.name) - 1);
        definition.flags = flags;
        definition.structSize = sizeof(AudioEffectDefinition);
        definition.parameterStructSize = sizeof(AudioEffectParameterDefinition);
        definition.apiVersion = AudioEffectState::kHostAPIVersion;
        return definition;
    }

    // The tests' effect library: what it offers is changed by each test.
    std::vector<AudioEffectDefinition> s_Offered;
    int32_t LibraryCount() { return 1; }
    int32_t LibraryDefinitions(int32_t library, void** definitions)
    {
        *definitions = library == 0 && !s_Offered.empty() ? s_Offered.data() : nullptr;
        return library == 0 ? int32_t(s_Offered.size()) : 0;
    }
    const AudioPluginRegistry kRegistry = {&LibraryCount, &LibraryDefinitions};

    AudioEffectDefinition GainDefinition()
    {
        AudioEffectDefinition gain = Definition("TestGain", 0);
        gain.parameterCount = 1;
        gain.parameters = &kGainParameter;
        gain.create = &GainCreate;
        gain.release = &GainRelease;
        gain.reset = &GainReset;
        gain.process = &GainProcess;
        gain.setParameter = &GainSet;
        gain.getParameter = &GainGet;
        return gain;
    }
    AudioEffectDefinition SpatializerDefinition()
    {
        AudioEffectDefinition spatializer = Definition("TestSpatializer", AudioEffectDefinition::kFlagSpatializer);
        spatializer.create = &PassCreate;
        spatializer.release = &PassRelease;
        spatializer.process = &PassProcess;
        return spatializer;
    }

    AudioEffectDefinitionHandle* Find(const char* name)
    {
        AudioEffectDefinitionList* list = GetEffectDefinitions(nullptr);
        if (list != nullptr)
            for (AudioEffectDefinitionHandle* handle : *list)
                if (std::strcmp(handle->wrapper->GetDefinition().name, name) == 0)
                    return handle;
        return nullptr;
    }

    class AudioEffectTest : public AudioFixture
    {
    protected:
        void SetUp() override
        {
            AudioFixture::SetUp();
            s_Log = EffectLog();
            s_Offered = {GainDefinition(), SpatializerDefinition()};
            SetAudioPluginRegistry(&kRegistry);
        }
        void TearDown() override
        {
            for (GameObject* gameObject : m_Objects)
                DestroyObjectHighLevel(gameObject);
            m_Objects.clear();
            AudioFixture::TearDown();
            SetAudioPluginRegistry(nullptr);
            s_Offered.clear();
        }
        AudioClip* HalfClip()
        {
            const std::vector<uint8_t> bank = Pcm16Bank(std::vector<int16_t>(size_t(kRate * 4), int16_t(16384)));
            AudioClip* clip = NewClip(WriteFile("half" + std::to_string(m_Clips.size()) + ".bank", bank), 0, bank.size(), false);
            clip->AwakeAfterLoad(0);
            return clip;
        }
        GameObject& NewObject(const char* name, const Vector3f& position)
        {
            const char* names[] = {"Transform", nullptr};
            GameObject& gameObject = CreateGameObject(name, names);
            gameObject.GetTransform().SetPosition(position);
            m_Objects.push_back(&gameObject);
            return gameObject;
        }
        AudioListener& NewListener(const Vector3f& position)
        {
            GameObject& gameObject = NewObject("Ear", position);
            return *static_cast<AudioListener*>(AddComponent(gameObject, AudioListener::kClassID, nullptr, nullptr));
        }
        // A 3D source of the clip with linear rolloff from 1 to 11, not yet played.
        AudioSource& NewSource(AudioClip* clip, const Vector3f& position, bool spatialize)
        {
            GameObject& gameObject = NewObject("Speaker", position);
            gameObject.SetActive(false);
            AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
            source.m_PlayOnAwake = false;
            source.SetAudioClip(clip);
            source.m_RolloffMode = AudioSource::kRolloffLinear;
            source.m_MinDistance = 1;
            source.m_MaxDistance = 11;
            source.SetSpatialBlend(1.0f);
            source.m_Spatialize = spatialize;
            gameObject.SetActive(true);
            return source;
        }
        float Last(int channel) { return Capture().At(Capture().Frames() - 1, channel); }

        std::vector<GameObject*> m_Objects;
    };
}

TEST_F(AudioEffectTest, TheDefinitionListFollowsTheLibraries)
{
    StartManager();
    int32_t count = 0;
    ASSERT_NE(GetEffectDefinitions(&count), nullptr);
    EXPECT_EQ(count, 2);
    AudioEffectDefinitionHandle* gain = Find("TestGain");
    ASSERT_NE(gain, nullptr);
    const AudioKit::DSPDescription& description = gain->wrapper->GetDescription();
    EXPECT_STREQ(description.name, "TestGain");
    ASSERT_EQ(description.numParameters, 1);
    EXPECT_STREQ(description.parameterDescs[0].name, "Gain");
    EXPECT_STREQ(description.parameterDescs[0].label, "x");
    EXPECT_EQ(description.parameterDescs[0].max, 2.0f);
    EXPECT_STREQ(description.parameterDescs[0].description, "The gain applied");
    EXPECT_NE(description.parameterDescs[0].description, kGainParameter.description) << "the text is copied";
    dynamic_array<AudioEffectDefinitionHandle*> spatializers(kMemTempAlloc);
    GetSpatializerDefinitions(spatializers);
    ASSERT_EQ(spatializers.size(), 1u);
    EXPECT_STREQ(spatializers[0]->wrapper->GetDefinition().name, "TestSpatializer");

    // A definition offered again is the same entry; one no longer offered goes, while a DSP made
    // from it keeps working; a damaged one is skipped with an error.
    AudioKit::DSP* dsp = CreateEffectDSP(*gain, *m_Manager->GetKitSystem(), nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(Find("TestGain"), gain);
    AudioEffectDefinition damaged = Definition("Damaged", 0);
    damaged.parameterCount = 3;
    s_Offered = {SpatializerDefinition(), damaged};
    ClearLog();
    GetEffectDefinitions(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Find("TestGain"), nullptr);
    EXPECT_TRUE(Logged("An audio effect definition without a name or with an unreadable parameter list was skipped.", kLogTypeError));
    EXPECT_EQ(dsp->setParameter(0, 0.5f), AudioKit::kOk);
    float value = 0;
    char text[16] = {};
    EXPECT_EQ(dsp->getParameter(0, &value, text, sizeof(text)), AudioKit::kOk);
    EXPECT_EQ(value, 0.5f);
    EXPECT_STREQ(text, "gain");
    EXPECT_EQ(dsp->release(), AudioKit::kOk);
    EXPECT_EQ(s_Log.releases, 1);

    // With audio disabled there are none.
    m_Manager->m_DisableAudio = true;
    EXPECT_EQ(GetEffectDefinitions(&count), nullptr);
    EXPECT_EQ(count, 0);
    m_Manager->m_DisableAudio = false;
}

TEST_F(AudioEffectTest, AnEffectDSPRunsItsDefinitionWithTheClockInItsState)
{
    StartManager();
    AudioKit::DSP* dsp = CreateEffectDSP(*Find("TestGain"), *m_Manager->GetKitSystem(), nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(s_Log.creates, 1);
    ASSERT_EQ(m_Manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0), AudioKit::kOk);
    EXPECT_EQ(dsp->setParameter(0, 0.5f), AudioKit::kOk);

    GameObject& ear = NewObject("Ear", Vector3f(0, 0, 0));
    AddComponent(ear, AudioListener::kClassID, nullptr, nullptr);
    AudioSource& source = NewSource(HalfClip(), Vector3f(0, 0, 0), false);
    source.SetSpatialBlend(0.0f);
    source.SetIgnoreListenerVolume(true);
    source.Play();
    Frame();
    Render(kBlock * 3);
    EXPECT_FLOAT_EQ(Last(0), kHalf * 0.5f) << "the effect's gain";
    EXPECT_EQ(s_Log.blocks, 3);
    const AudioEffectState& state = s_Log.lastState;
    EXPECT_EQ(state.structSize, 80u);
    EXPECT_EQ(state.hostAPIVersion, 0x10300u);
    EXPECT_EQ(state.sampleRate, uint32_t(kRate));
    EXPECT_EQ(state.dspBufferLength, uint32_t(kBlock));
    EXPECT_EQ(state.currentDSPTick - state.previousDSPTick, uint64_t(kBlock)) << "one block since the last read";
    EXPECT_NE(state.flags & AudioEffectState::kFlagFrameUpdateRan, 0u);
    EXPECT_EQ(state.spatializer, nullptr) << "not a spatializer";
    EXPECT_EQ(state.definition, Find("TestGain")->wrapper);
    AudioEffectState* live = GetEffectState(dsp);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->currentDSPTick, state.currentDSPTick);

    EXPECT_EQ(dsp->release(), AudioKit::kOk);
    EXPECT_EQ(s_Log.releases, 1);
    Render(kBlock);
    EXPECT_FLOAT_EQ(Last(0), kHalf) << "the effect is gone from the group";

    // An effect that refuses to be made gives no DSP.
    s_Log.createAnswer = 1;
    EXPECT_EQ(CreateEffectDSP(*Find("TestGain"), *m_Manager->GetKitSystem(), nullptr, nullptr), nullptr);
}

// A side-chain buffer is cleared after a block that follows the last one read, or before a block
// when blocks were missed (and at the first block), then kept for the next.
TEST_F(AudioEffectTest, ASideChainBufferIsClearedAroundEachBlock)
{
    StartManager();
    AudioEffectDefinition target = Definition("TestSideChain", AudioEffectDefinition::kFlagSideChainTarget);
    target.create = &SideChainCreate;
    target.process = &SideChainProcess;
    s_Offered.push_back(target);
    std::fill(std::begin(s_SideChain), std::end(s_SideChain), 0.0f);
    AudioKit::DSP* dsp = CreateEffectDSP(*Find("TestSideChain"), *m_Manager->GetKitSystem(), nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    ASSERT_EQ(m_Manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0), AudioKit::kOk);
    Render(kBlock * 2);
    dsp->setBypass(true);
    Render(kBlock); // missed
    dsp->setBypass(false);
    Render(kBlock * 2);
    // Each block sees what the block before it left unless that one was cleared after.
    EXPECT_EQ(s_Log.sideChainSeen, (std::vector<float>{0.0f, 7.0f, 0.0f, 7.0f}));
    dsp->release();
}

TEST_F(AudioEffectTest, ASpatializedSourceHandsItsPlacementToTheEffect)
{
    StartManager([](AudioManager& manager) { manager.m_SpatializerPlugin = EngineString("TestSpatializer"); });
    AudioListener& ear = NewListener(Vector3f(0, 0, -2));
    AudioSource& source = NewSource(HalfClip(), Vector3f(0, 0, 4), true);
    source.m_SpreadCustomCurve.GetKeys()[0].value = 0.5f;
    source.m_Pan2D = 0.25f;
    source.Play();
    ASSERT_NE(source.GetSpatializerDSP(), nullptr);
    AudioSpatializerData* data = source.GetSpatializerData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(s_Log.creates, 1);
    Frame();
    Render(kBlock * 2);
    EXPECT_GT(s_Log.blocks, 0) << "the effect runs in the source's dry group";

    // The kit's own panning is neutral; the effect gets the placement and both matrices.
    AudioKit::Channel* voice = source.GetMainChannel()->GetKitChannel();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->m_PanLevel3D, 1.0f);
    EXPECT_EQ(voice->m_Spread, 180.0f);
    float pan = 1;
    voice->getPan(&pan);
    EXPECT_EQ(pan, 0.0f);
    EXPECT_EQ(data->spatialBlend, 1.0f);
    EXPECT_EQ(data->spread, 180.0f);
    EXPECT_EQ(data->stereoPan, 0.25f);
    EXPECT_EQ(data->reverbZoneMix, 1.0f);
    EXPECT_EQ(data->sourceMatrix[14], 4.0f);
    EXPECT_EQ(data->listenerMatrix[14], ear.GetInverseLocalMatrix()[14]);
    EXPECT_EQ(data->listenerMatrix[14], 2.0f);

    // Distance 6 of 1..11 attenuates by 0.5, through the volume and not the kit's rolloff.
    EXPECT_EQ(AudioSource::RolloffCallback(voice, 6.0f), 1.0f);
    EXPECT_NEAR(source.GetAttenuation(), 0.5f, 1e-6f);
    EXPECT_NEAR(Last(0), kHalf * 0.5f * 0.70710678f, 1e-5f) << "volume x (1 + (0.5 - 1) x blend 1), centred";
    EXPECT_NEAR(Last(0), Last(1), 1e-6f);

    // The effect's own attenuation stands when it answers 0.
    data->distanceAttenuation = [](AudioEffectState*, float distance, float attenuation, float* out)
    {
        *out = distance == 6.0f && attenuation == 0.5f ? 0.8f : -1.0f;
        return int32_t(0);
    };
    EXPECT_NEAR(source.GetAttenuation(), 0.8f, 1e-6f);
    data->distanceAttenuation = [](AudioEffectState*, float, float, float* out)
    {
        *out = 0.1f;
        return int32_t(1);
    };
    EXPECT_NEAR(source.GetAttenuation(), 0.5f, 1e-6f) << "a refusal leaves the source's own";

    // Spatialize off releases the effect and gives the kit its placement back.
    source.SetSpatialize(false);
    EXPECT_EQ(source.GetSpatializerDSP(), nullptr);
    EXPECT_EQ(s_Log.releases, 1);
    EXPECT_NEAR(AudioSource::RolloffCallback(voice, 6.0f), 0.5f, 1e-6f);
    Frame();
    EXPECT_EQ(voice->m_Spread, 180.0f) << "spread 0.5 of 360";
    voice->getPan(&pan);
    EXPECT_EQ(pan, 0.25f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(AudioEffectTest, AMissingOrFailingSpatializerWarnsAndPlaysWithoutIt)
{
    const char* const kNotFound = "Audio source failed to initialize audio spatializer. An audio spatializer is specified in the audio project settings";
    const char* const kFailed = "Audio source failed to initialize audio spatializer. Please check that the project audio settings";
    struct Case
    {
        const char* what;
        const char* plugin;
        int32_t createAnswer;
        const char* warning; // null: none
    };
    const Case cases[] = {
        {"no spatializer named", "", 0, nullptr},
        {"a name no library offers", "Missing", 0, kNotFound},
        {"an effect that is not made", "TestSpatializer", 1, kFailed},
    };
    for (const Case& c : cases)
    {
        static const char* s_Plugin = nullptr;
        s_Plugin = c.plugin;
        StartManager([](AudioManager& manager) { manager.m_SpatializerPlugin = EngineString(s_Plugin); });
        s_Log.createAnswer = c.createAnswer;
        NewListener(Vector3f(0, 0, 0));
        AudioSource& source = NewSource(HalfClip(), Vector3f(0, 0, 6), true);
        ClearLog();
        source.Play();
        EXPECT_EQ(source.GetSpatializerDSP(), nullptr) << c.what;
        EXPECT_TRUE(source.m_Spatialize) << c.what;
        if (c.warning != nullptr)
            EXPECT_TRUE(Logged(c.warning, kLogTypeWarning)) << c.what;
        else
            EXPECT_TRUE(Log().empty()) << c.what;
        Frame();
        Render(kBlock * 2);
        EXPECT_NEAR(Last(0), kHalf * 0.5f * 0.70710678f, 1e-5f) << c.what << ": the kit's rolloff and panning";
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        m_Objects.clear();
        StopManager();
    }
}

// A mixer's plug-in effect is the definition of its name, run in its group with the parameters
// the snapshot gives; one whose definition is missing is named and not made.
TEST_F(AudioEffectTest, AMixerPlugInEffectRunsAndAMissingOneIsNamed)
{
    StartManager();
    NewListener(Vector3f(0, 0, 0));
    AudioMixerConstant constant;
    constant.parameterCount = 3;
    constant.groups.resize(2);
    constant.groups[1].parent = 0;
    constant.groups[1].volumeParameter = 0;
    constant.groups[1].identity[0] = 1;
    AudioMixerConstant::Effect plugIn;
    plugIn.kind = kMixerEffectPluginBase;
    plugIn.group = 1;
    plugIn.wetParameter = 1;
    plugIn.parameters = {2};
    AudioMixerConstant::Effect missing;
    missing.kind = kMixerEffectPluginBase + 1;
    missing.group = 1;
    constant.effects = {plugIn, missing};
    constant.pluginNames = {"TestGain", "NoSuchEffect"};
    constant.snapshots.resize(1);
    constant.snapshots[0].values = {0, 0, 0.5f};
    ClearLog();
    AudioMixer* mixer = m_Manager->AddMixer(constant, AudioMixerSettings());
    ASSERT_NE(mixer->GetInstanceIfMade(), nullptr);
    EXPECT_TRUE(Logged("Audio effect NoSuchEffect could not be found. Check that the project contains the correct native audio plugin libraries", kLogTypeError));
    EXPECT_TRUE(Logged("AudioMixer: Instantiation of DSP effect of type 1001 failed. The target platform does not seem to support it.", kLogTypeError));
    EXPECT_NE(mixer->GetInstanceIfMade()->GetEffectDSP(0), nullptr);
    EXPECT_EQ(mixer->GetInstanceIfMade()->GetEffectDSP(1), nullptr);
    m_Manager->SetMixerGroupReference(8001, mixer, constant.groups[1].identity);

    GameObject& gameObject = NewObject("Speaker", Vector3f(0, 0, 0));
    gameObject.SetActive(false);
    AudioSource& source = *static_cast<AudioSource*>(AddComponent(gameObject, AudioSource::kClassID, nullptr, nullptr));
    source.m_PlayOnAwake = false;
    source.m_OutputAudioMixerGroup.instanceID = 8001;
    source.SetAudioClip(HalfClip());
    gameObject.SetActive(true);
    source.Play();
    Frame();
    Render(kBlock * 2);
    EXPECT_FLOAT_EQ(Capture().At(Capture().Frames() - 1, 0), 0.25f);
}

// With effect virtualization a virtual voice's spatializer rests; turning virtualization off in
// the settings sets every source's effects active at once, without a kit restart.
TEST_F(AudioEffectTest, ChangingEffectVirtualizationSetsTheEffectsActivityAtOnce)
{
    StartManager([](AudioManager& manager) {
        manager.m_SpatializerPlugin = EngineString("TestSpatializer");
        manager.m_RealVoiceCount = 1;
    });
    NewListener(Vector3f(0, 0, 0));
    AudioSource& heard = NewSource(HalfClip(), Vector3f(0, 0, 2), true);
    AudioSource& unheard = NewSource(HalfClip(), Vector3f(0, 0, 3), true);
    heard.SetPriority(0);
    unheard.SetPriority(255);
    heard.Play();
    unheard.Play();
    Frame();
    Render(kBlock * 2);
    Frame();
    Render(kBlock);
    Frame();
    ASSERT_NE(unheard.GetSpatializerDSP(), nullptr);
    bool virtualVoice = false;
    ASSERT_EQ(unheard.GetMainChannel()->isVirtual(&virtualVoice), AudioKit::kOk);
    ASSERT_TRUE(virtualVoice);
    bool active = true;
    ASSERT_EQ(unheard.GetSpatializerDSP()->getActive(&active), AudioKit::kOk);
    EXPECT_FALSE(active);
    AudioKit::System* system = m_Manager->GetKitSystem();
    m_Manager->m_VirtualizeEffects = false;
    m_Manager->ApplySettings();
    EXPECT_EQ(m_Manager->GetKitSystem(), system) << "no restart";
    ASSERT_EQ(unheard.GetSpatializerDSP()->getActive(&active), AudioKit::kOk);
    EXPECT_TRUE(active);
}
