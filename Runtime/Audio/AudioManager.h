// AudioManager (class 11, manager slot 3): the project's audio settings and the owner of the audio
// kit's system. It starts, restarts and stops the kit, builds the routing groups every sound plays
// into, applies the master volume, keeps both pause states with their DSP-clock accounting, follows
// output-device changes and owns the SoundManager while the kit runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

class AudioListener;
class AudioMixer;
class AudioMixerInstance;
class AudioReverbZone;
class AudioScriptBuffers;
struct AudioMixerConstant;
struct AudioMixerSettings;
class AudioSource;
class GameObject;
class SoundManager;

// The record effect units and script filters read: the DSP clock counted by the master unit, the
// flags (bit 0: the frame update ran; bit 1: the player is paused), the output rate and block.
// The main thread writes the flags, rate and block; effects read them on the mixer thread.
struct DSPTimingState
{
    std::atomic<uint64_t> dspClock{0}; // added to by the mixer thread
    std::atomic<uint32_t> flags{0};
    std::atomic<int32_t> sampleRate{0};
    std::atomic<uint32_t> bufferLength{0};
};
DSPTimingState& GetDSPTimingState();

class AudioManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager, false)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    void SetDefaultValues() override;
    void Reset() override { Super::Reset(); SetDefaultValues(); }
    // The clamps of the settings.
    void CheckConsistency() override;
    void AwakeAfterLoad(int mode) override { Super::AwakeAfterLoad(mode); ApplySettings(); }
    void CleanupBeforeDelete() override;

    // Starts the kit when it is not running, restarts it when an output setting changed, then
    // applies the volume and 3D settings.
    void ApplySettings();
    bool StartKit();
    void ShutdownKit();
    void RestartKit();
    // Starts the sources that wait, places the listeners and the sources of the frame, then runs
    // the kit's update.
    void Update();
    // The listeners and sources that follow a Rigidbody.
    void FixedUpdate();
    void SetPause(bool paused);
    void SetApplicationPause(bool paused);
    bool IsPausedFor(bool ignoresListenerPause) const { return m_IsApplicationPaused || (!ignoresListenerPause && m_IsPaused); }
    uint64_t GetDSPClock() const;
    void SetVolume(float volume);
    int GetNumOutputDrivers() const;
    bool SetOutputDriverByGUID(const AudioKit::Guid* guid);
    void StoreOutputDriverGUID(const AudioKit::Guid* guid);
    // Runs the native configuration callbacks once per change; nested changes beyond two levels
    // are refused with an error.
    void DispatchConfigurationChanged();

    AudioKit::System* GetKitSystem() const { return m_System; }
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    AudioKit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_FXIgnoreVol; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_FXUseVol; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_NoFXIgnoreVol; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_NoFXUseVol; }
    // The speaker mode the kit runs in.
    int GetActiveSpeakerMode() const { return m_KitSpeakerMode; }
    uint64_t GetPausedDSPClockTotal() const { return m_PausedDSPClockTotal; }
    const EngineString& GetLastErrorString() const { return m_LastErrorString; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // Listeners and sources.
    void AddAudioListener(AudioListener& listener);
    // The most recently enabled listener, or null.
    AudioListener* GetActiveListener() const;
    void Set3DListenerAttributes(int listener, const Vector3f& position, const Vector3f& velocity, const Vector3f& forward, const Vector3f& up);
    // A played source starts at the next update: start time 0 at once, negative a delay from the
    // DSP clock that update reads, positive a time on the audio clock (the DSP clock less pauses).
    void AddWaitingSource(AudioSource& source, double startTime);
    void AddActiveSource(AudioSource& source);
    // Sources that own kit groups, released before the kit shuts down.
    void AddSourceWithGroups(AudioSource& source);
    size_t GetActiveSourceCount() const { return m_ActiveSources.Size(); }
    bool HasSpatializerPlugin() const { return !m_SpatializerPlugin.empty(); }
    // The refreshed spatializer definition named by m_SpatializerPlugin, or null.
    AudioEffectDefinitionHandle* FindSpatializerDefinition();
    // The effect definitions known to the module (AudioEffectDefinition.h refreshes them).
    AudioEffectDefinitionList& GetEffectDefinitionList();
    // Mixers: the manager owns each one added; its instance is made on demand while the kit runs
    // (again after a restart), routed, stepped first every frame and destroyed when the kit shuts
    // down. A mixer group reference (the instance id a source's output group holds) names one
    // group of one of them.
    AudioMixer* AddMixer(const AudioMixerConstant& constant, const AudioMixerSettings& settings);
    void SetMixerGroupReference(int32_t mixerGroupInstanceID, AudioMixer* mixer, const uint32_t identity[4]);
    // The kit group of a mixer group; null when the reference names none.
    AudioKit::ChannelGroup* GetMixerGroupOutput(int32_t mixerGroupInstanceID) const;
    // The mixer's master joins the group its output reference names, else "FX_UseVol".
    void RouteMixer(AudioMixer& mixer);
    // A source plays into the referenced mixer group: that mixer and those it outputs to run.
    void EnsureMixerRunning(int32_t mixerGroupInstanceID);
    // Every source routes again, then every mixer.
    void ApplyOutputRouting();
    // Reverb zones: each kit reverb is made while the kit runs, re-routed into the master group,
    // placed every frame and made again after a restart.
    void AddReverbZone(AudioReverbZone& zone);
    void RemoveReverbZone(AudioReverbZone& zone);
    // Moves every "SFX Reverb" unit of the output into the master group, below its volume.
    void RerouteReverb();
    // The arrays scripts get their samples in, owned here.
    AudioScriptBuffers& GetScriptBuffers() { return *m_ScriptBuffers; }
    // 1 when the game object or an ancestor has a Rigidbody (placed in the fixed step), else 2.
    static int VelocityUpdateModeFor(const GameObject& gameObject);
    // The time manager's inverse delta time (1 without time manager).
    static float InverseDeltaTime();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Serialized settings.
    float m_Volume = 1;
    float m_RolloffScale = 1;
    float m_DopplerFactor = 1;
    int32_t m_SpeakerMode = AudioKit::kSpeakerModeStereo;
    int32_t m_SampleRate = 0;
    int32_t m_DSPBufferSize = 0;
    int32_t m_VirtualVoiceCount = 512;
    int32_t m_RealVoiceCount = 32;
    EngineString m_SpatializerPlugin;
    bool m_DisableAudio = false;
    bool m_VirtualizeEffects = true;

    // Where the kit mixes to (the kit's real-time output by default; tests render the capture),
    // and a step run on every newly created kit system before it is configured.
    static void SetKitOutput(AudioKit::OutputType output);
    typedef void (*KitSetUpFunction)(AudioKit::System* system);
    static void SetKitSetUp(KitSetUpFunction setUp);

private:
    struct ActiveSettings
    {
        int32_t speakerMode = AudioKit::kSpeakerModeStereo, sampleRate = 0, dspBufferSize = 0, virtualVoices = 512, realVoices = 32;
        bool virtualizeEffects = false;
    };
    bool Configure();
    bool Checked(AudioKit::Result result, const char* message);
    bool CreateGroups();
    void UpdatePauseState();
    static AudioKit::Result SystemCallback(AudioKit::System* system, AudioKit::SystemCallbackType type, void* data1, void* data2);

    float m_AppliedVolume = 1;
    bool m_IsPaused = false;
    bool m_IsApplicationPaused = false;
    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_MasterGroup = nullptr;
    AudioKit::ChannelGroup* m_FXIgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_FXUseVol = nullptr;
    AudioKit::ChannelGroup* m_NoFXIgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_NoFXUseVol = nullptr;
    uint32_t m_DriverCaps = 0;
    int32_t m_DriverSpeakerMode = AudioKit::kSpeakerModeStereo;
    ActiveSettings m_Active;
    int32_t m_KitSpeakerMode = AudioKit::kSpeakerModeStereo;
    EngineString m_LastErrorString;
    int32_t m_LastErrorCode = 0;
    uint64_t m_PausedDSPClockTotal = 0;
    uint64_t m_PauseStartDSPClock = 0;
    uint32_t m_DefaultDSPBufferLength = 0;
    SoundManager* m_SoundManager = nullptr;
    bool m_ConfigurationChanged = false;
    bool m_DeviceWasChanged = false;
    bool m_ResetRequested = false;
    int32_t m_ConfigurationCallbackDepth = 0;
    AudioKit::DSP* m_MasterDSP = nullptr;
    AudioKit::Guid m_OutputDriverGUID{};
    AudioKit::Guid m_CurrentDriverGUID{};
    AudioList<AudioListener> m_Listeners;
    AudioList<AudioSource> m_WaitingSources;
    AudioList<AudioSource> m_ActiveSources;
    AudioList<AudioSource> m_SourcesWithGroups;
    struct MixerGroupReference
    {
        int32_t instanceID;
        AudioMixer* mixer;
        uint32_t identity[4];
    };
    const MixerGroupReference* FindMixerGroupReference(int32_t instanceID) const;
    std::vector<AudioMixer*> m_Mixers;
    std::vector<AudioReverbZone*> m_ReverbZones;
    AudioScriptBuffers* m_ScriptBuffers = nullptr;
    std::vector<MixerGroupReference> m_MixerGroups;
    AudioEffectDefinitionList m_EffectDefinitions{kMemAudio};
};

// The manager of slot 3; the pointer form is null before the global managers are loaded.
AudioManager* GetAudioManagerPtr();
