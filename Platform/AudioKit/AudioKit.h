// The audio kit: a software mixer with sounds, channels (voices), channel groups and DSP units,
// behind the object interface that the engine's audio module calls. Every call answers a Result.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    struct KitBuffer;
    struct SoundStorage;
    struct VoiceReader;
    class Mixer;
    class NonBlockingOpener;
    class OutputThread;

    // Routes the kit's memory to the caller's allocator; call before the first System::Create.
    // Null callbacks restore the C heap.
    Result SetMemoryCallbacks(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free);
    // Kept for callers that pass a debug level; this kit has no debug output.
    Result SetDebugLevel(int level);

    // Faults and latches a test can set on a system; each answers its code once set.
    struct TestControls
    {
        Result initResult = kOk;                 // init answers this (the null output still starts)
        Result speakerModeResult = kOk;          // setSpeakerMode answers this
        int refusedSampleRate = 0;               // setSoftwareFormat with this rate answers 37
        bool noDrivers = false;                  // getNumDrivers answers 0
        Result setDriverResult = kOk;            // setDriver answers this
        Result nextCreateSoundResult = kOk;      // the next createSound answers this, once
        Result nextPlayResult = kOk;             // the next playSound or playDSP answers this, once
        bool holdNonBlockingOpens = false;       // update() leaves non-blocking opens loading
        bool deviceListChanged = false;          // the next update() runs the system callback, type 0
    };

    // Frames mixed on the caller's thread, for tests and offline renders.
    class CaptureOutput
    {
    public:
        // Mixes n frames (whole blocks, the remainder kept for the next call) and appends them.
        Result Render(uint32_t frames);
        const std::vector<float>& Samples() const { return m_Samples; }
        uint32_t Frames() const;
        int Channels() const { return m_Channels; }
        // DSP clock of the first captured frame.
        uint64_t FirstFrameClock() const { return m_FirstClock; }
        float At(uint32_t frame, int channel) const { return m_Samples[size_t(frame) * m_Channels + channel]; }
        void Clear();
        // A float32 WAVE file of the capture.
        bool WriteWav(const char* path) const;

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        System* m_System = nullptr;
        int m_Channels = 2;
        uint64_t m_FirstClock = 0;
        std::vector<float> m_Samples;
        std::vector<float> m_Leftover;     // mixed frames not yet handed out
        uint64_t m_LeftoverClock = 0;
    };

    class DSPConnection
    {
    public:
        Result setMix(float volume);
        Result getMix(float* volume);
        Result getInput(DSP** input);
        Result getOutput(DSP** output);

    // The kit's own state below: callers use only the calls above.
    public:
        friend class DSP;
        friend class ChannelGroup;
        friend class Mixer;
        DSP* m_Input = nullptr;
        DSP* m_Output = nullptr;
        float m_Mix = 1.0f;
        bool m_ChainLink = false;  // made by a group's chain, rewired with it
    };

    class DSP
    {
    public:
        Result release();
        Result getNumInputs(int* count);
        Result getNumOutputs(int* count);
        Result getInput(int index, DSP** input, DSPConnection** connection);
        Result getOutput(int index, DSP** output, DSPConnection** connection);
        Result addInput(DSP* input, DSPConnection** connection);
        Result disconnectFrom(DSP* other);
        Result disconnectAll(bool inputs, bool outputs);
        // Takes the unit out of the graph, joining its inputs to its outputs.
        Result remove();
        Result setBypass(bool bypass);
        Result getBypass(bool* bypass);
        Result setActive(bool active);
        Result getActive(bool* active);
        Result setUserData(void* userData);
        Result getUserData(void** userData);
        // name holds at least 32 characters.
        Result getInfo(char* name, uint32_t* version, int* channels);
        Result getNumParameters(int* count);
        Result setParameter(int index, float value);
        Result getParameter(int index, float* value, char* valueText, int valueTextLength);
        Result getSystemObject(System** system);

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        friend class ChannelGroup;
        friend class Channel;
        friend class Mixer;
        enum Kind { kUser, kGroupSum, kGroupFader, kOutput, kReverb };
        DSP(System* system, Kind kind, const char* name);
        ~DSP();
        void Disconnect(DSPConnection* connection);
        DSPConnection* Connect(DSP* input, bool chainLink);

        System* m_System;
        Kind m_Kind;
        char m_Name[32];
        DSPDescription m_Description{};
        DSPState m_State{};
        std::vector<DSPConnection*> m_Inputs;
        std::vector<DSPConnection*> m_Outputs;
        ChannelGroup* m_Group = nullptr;     // the group whose unit or chain member this is
        Channel* m_PlayingChannel = nullptr; // set while a channel plays this unit
        std::vector<float> m_Parameters;
        bool m_Bypass = false;
        bool m_Active = true;
        // Mixing state: the block this unit last produced, and a guard against cycles.
        uint64_t m_Tick = ~uint64_t(0);
        bool m_InProcess = false;
        float* m_Buffer = nullptr;
        float* m_Scratch = nullptr;
    };

    class ChannelGroup
    {
    public:
        Result release();
        Result addGroup(ChannelGroup* group);
        // Index 0 is the head of the chain: the first unit after the group's sum. -1 appends
        // last, just before the group volume.
        Result addDSP(DSP* dsp, int index);
        // The unit that feeds the parent: the group's volume stage.
        Result getDSPHead(DSP** dsp);
        Result getParentGroup(ChannelGroup** group);
        Result setVolume(float volume);
        Result getVolume(float* volume);
        Result setMute(bool mute);
        Result getMute(bool* mute);
        Result setPitch(float pitch);
        Result getPitch(float* pitch);
        Result setPaused(bool paused);
        Result getPaused(bool* paused);
        Result getNumChannels(int* count);
        Result getChannel(int index, Channel** channel);
        Result getNumGroups(int* count);
        Result getGroup(int index, ChannelGroup** group);
        Result getName(char* name, int length);
        Result stop();

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        friend class Channel;
        friend class DSP;
        friend class Mixer;
        ChannelGroup(System* system, const char* name);
        ~ChannelGroup();
        void RewireChain();
        void Detach();
        float EffectivePitch() const;
        bool EffectivePaused() const;

        System* m_System;
        std::string m_Name;
        ChannelGroup* m_Parent = nullptr;
        std::vector<ChannelGroup*> m_Groups;
        std::vector<Channel*> m_Channels;
        std::vector<DSP*> m_Chain;
        DSP* m_Sum;
        DSP* m_Fader;
        float m_Volume = 1.0f;
        float m_Pitch = 1.0f;
        bool m_Mute = false;
        bool m_Paused = false;
    };

    class Channel
    {
    public:
        Result setUserData(void* userData);
        Result getUserData(void** userData);
        Result setCallback(ChannelCallback callback);
        Result setFrequency(float frequency);
        Result getFrequency(float* frequency);
        Result setVolume(float volume);
        Result getVolume(float* volume);
        Result setPaused(bool paused);
        Result getPaused(bool* paused);
        // Silences the voice at once; its end callback follows at the next System::update.
        Result stop();
        Result isPlaying(bool* playing);
        Result isVirtual(bool* isVirtual);
        Result set3DAttributes(const Vector* position, const Vector* velocity);
        Result get3DAttributes(Vector* position, Vector* velocity);
        Result set3DDopplerLevel(float level);
        Result set3DMinMaxDistance(float minDistance, float maxDistance);
        Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
        Result set3DPanLevel(float level);
        Result set3DSpread(float degrees);
        Result set3DConeOrientation(const Vector* orientation);
        Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
        Result setPan(float pan);
        Result getPan(float* pan);
        Result setChannelGroup(ChannelGroup* group);
        Result getChannelGroup(ChannelGroup** group);
        // A 64-bit DSP clock as two halves; 0 clears the delay.
        Result setDelay(DelayType type, uint32_t high, uint32_t low);
        Result getDelay(DelayType type, uint32_t* high, uint32_t* low);
        Result setMute(bool mute);
        Result getMute(bool* mute);
        Result setPriority(int priority);
        Result getPriority(int* priority);
        Result setReverbProperties(const ReverbChannelProperties* properties);
        Result getReverbProperties(ReverbChannelProperties* properties);
        Result setPosition(uint32_t position, TimeUnit unit);
        Result getPosition(uint32_t* position, TimeUnit unit);
        Result setMode(Mode mode);
        Result getMode(Mode* mode);
        Result getCurrentSound(Sound** sound);

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        friend class Sound;
        friend class ChannelGroup;
        friend class DSP;
        friend class Mixer;
        Channel() = default;
        bool Live() const { return m_InUse && m_Playing; }
        void Reset();
        void EndVoice();

        System* m_System = nullptr;
        bool m_InUse = false;        // the slot belongs to a voice until its end callback ran
        bool m_Playing = false;      // false once stopped or finished; calls then answer 36
        bool m_EndPending = false;
        Sound* m_Sound = nullptr;
        DSP* m_PlayDSP = nullptr;
        ChannelGroup* m_Group = nullptr;
        void* m_UserData = nullptr;
        ChannelCallback m_Callback = nullptr;
        Mode m_Mode = 0;
        float m_Frequency = 0;
        float m_Volume = 1;
        float m_Pan = 0;
        bool m_Paused = false;
        bool m_Mute = false;
        int m_Priority = 128;
        uint64_t m_Order = 0;       // play order, for equal priorities
        uint32_t m_LoopStart = 0;
        uint32_t m_LoopEnd = 0;
        double m_Position = 0;      // in frames of the sound
        bool m_Started = false;     // has mixed a frame (a backward voice starts at the end)
        uint64_t m_Delay[kDelayTypeCount] = {};
        Vector m_Position3D{};
        Vector m_Velocity3D{};
        Vector m_ConeOrientation{0, 0, 1};
        float m_ConeInside = 360, m_ConeOutside = 360, m_ConeOutsideVolume = 1;
        float m_DopplerLevel = 1;
        float m_MinDistance = 1, m_MaxDistance = 10000;
        float m_PanLevel3D = 1;
        float m_Spread = 0;
        ReverbChannelProperties m_Reverb{0, 0, 0, 0};
        // Written by update(), read by the mixer.
        float m_Gain3D[2] = {0.70710678f, 0.70710678f};
        float m_DistanceGain = 1;
        float m_LastGains[8][2] = {};  // the gains of the last mixed block, where a ramp starts
        bool m_HasLastGains = false;
        float m_Doppler = 1;
        bool m_Virtual = false;
        bool m_VirtualReported = false;
        VoiceReader* m_Reader = nullptr;  // decoder of compressed, streamed and user sounds
    };

    class Sound
    {
    public:
        // Stops every channel that plays it (their end callbacks still follow) and frees it;
        // a container frees its sub-sounds too.
        Result release();
        Result getNumSubSounds(int* count);
        Result getSubSound(int index, Sound** subSound);
        Result getLength(uint32_t* length, TimeUnit unit);
        Result getOpenState(OpenState* state);
        Result setLoopPoints(uint32_t start, TimeUnit startUnit, uint32_t end, TimeUnit endUnit);
        Result getLoopPoints(uint32_t* start, TimeUnit startUnit, uint32_t* end, TimeUnit endUnit);
        Result setUserData(void* userData);
        Result getUserData(void** userData);
        Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
        Result getDefaults(float* frequency);
        Result getMode(Mode* mode);
        Result getSystemObject(System** system);

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        friend class Channel;
        friend class Mixer;
        friend class NonBlockingOpener;
        friend struct SoundOpen;
        Sound(System* system);
        ~Sound();
        uint64_t ToFrames(uint32_t value, TimeUnit unit) const;
        uint32_t FromFrames(uint64_t frames, TimeUnit unit) const;

        System* m_System;
        Sound* m_Parent = nullptr;
        std::vector<Sound*> m_SubSounds;
        Mode m_Mode = 0;
        SoundType m_Type = kSoundTypeUnknown;
        SoundFormat m_Format = kSoundFormatNone;
        int m_Channels = 0;
        int m_Frequency = 0;
        uint64_t m_Frames = 0;
        uint32_t m_LoopStart = 0;
        uint32_t m_LoopEnd = 0;
        uint64_t m_RawBytes = 0;
        void* m_UserData = nullptr;
        std::atomic<int> m_OpenState{kOpenStateReady};
        SoundStorage* m_Storage = nullptr;
        bool m_ReleaseWhenOpened = false;
    };

    // The kit's standard reverb records, 0 (off) to 26; 37 for another index.
    enum { kReverbPresetCount = 27 };
    Result GetReverbPreset(int index, ReverbProperties* properties);

    // A reverb placed in the scene: the voices' sends (their room levels) reach the output through
    // it, all of them within its minimum distance of the listener, none beyond its maximum and in
    // proportion between, scaled by its properties' room level. It adds no reflections or tail.
    class Reverb3D
    {
    public:
        Result release();
        Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
        Result setProperties(const ReverbProperties* properties);
        Result getProperties(ReverbProperties* properties);
        Result setActive(bool active);
        Result getActive(bool* active);

    // The kit's own state below: callers use only the calls above.
    public:
        friend class System;
        System* m_System = nullptr;
        DSP* m_Unit = nullptr;
        Vector m_Position{};
        float m_MinDistance = 1, m_MaxDistance = 20;
        ReverbProperties m_Properties{};
        bool m_Active = true;
    };

    class System
    {
    public:
        static Result Create(System** system);
        Result release();
        Result getVersion(uint32_t* version);
        Result setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek, int blockAlign);
        Result getNumDrivers(int* count);
        Result getDriverInfo(int id, char* name, int nameLength, Guid* guid);
        Result getDriverCaps(int id, uint32_t* caps, int* minFrequency, int* maxFrequency, int* speakerMode);
        Result getDriver(int* driver);
        Result setDriver(int driver);
        Result setOutput(OutputType output);
        Result getOutput(OutputType* output);
        Result setSpeakerMode(int speakerMode);
        Result getSpeakerMode(int* speakerMode);
        Result setDSPBufferSize(uint32_t length, int numBuffers);
        Result getDSPBufferSize(uint32_t* length, int* numBuffers);
        Result setSoftwareFormat(int sampleRate, SoundFormat format, int numOutputChannels, int maxInputChannels, Resampler resampler);
        Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels, Resampler* resampler, int* bits);
        // Voices mixed at once; the rest of the virtual voices advance unheard.
        Result setSoftwareChannels(int count);
        Result getSoftwareChannels(int* count);
        // maxChannels: every voice, real and virtual.
        Result init(int maxChannels, uint32_t flags, void* driverData);
        Result setStreamBufferSize(uint32_t size, TimeUnit unit);
        Result setCallback(SystemCallback callback);
        Result set3DRolloffCallback(RolloffCallback callback);
        Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
        Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
        Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up);
        Result getMasterChannelGroup(ChannelGroup** group);
        Result createChannelGroup(const char* name, ChannelGroup** group);
        Result getDSPClock(uint32_t* high, uint32_t* low);
        Result createDSP(const DSPDescription* description, DSP** dsp);
        Result createDSPByType(int type, DSP** dsp);
        Result createDSPByPlugin(uint32_t handle, DSP** dsp);
        Result createSound(const char* name, Mode mode, CreateSoundExInfo* exinfo, Sound** sound);
        Result playSound(Sound* sound, bool paused, Channel** channel);
        Result playDSP(DSP* dsp, bool paused, Channel** channel);
        Result createReverb(Reverb3D** reverb);
        Result getChannelsPlaying(int* count);
        // Channel callbacks, the rolloff callback, the system callback and finished non-blocking
        // opens all run here, on the caller's thread.
        Result update();
        Result close();

        // On by default: a voice whose gains change moves to the new ones over one block, so a
        // change does not click. Off, a change applies from the next block exactly.
        Result setVolumeRamp(bool enabled);
        // The capture output once init ran with kOutputCapture, else null.
        CaptureOutput* getCaptureOutput();
        TestControls& testControls() { return m_Test; }

    // The kit's own state below: callers use only the calls above.
    public:
        friend class Sound;
        friend class Channel;
        friend class ChannelGroup;
        friend class DSP;
        friend class DSPConnection;
        friend class Mixer;
        friend class CaptureOutput;
        friend class NonBlockingOpener;
        friend class OutputThread;
        friend class Reverb3D;
        friend struct SoundOpen;
        System();
        ~System();
        void MixBlock(float* out);
        void Update3D(Channel& channel);
        Channel* AllocateChannel();
        void StopSoundChannels(Sound* sound);
        void DeliverEnds();
        void ForgetDSP(DSP* dsp);
        void ForgetGroup(ChannelGroup* group);
        Result StartVoice(Channel* channel, bool paused, ChannelGroup* group);

    public:
        // Kit lock: every call takes it, and so does the mixer for each block.
        struct Lock;
        struct Files
        {
            FileOpenCallback open = nullptr;
            FileCloseCallback close = nullptr;
            FileReadCallback read = nullptr;
            FileSeekCallback seek = nullptr;
            void* userData = nullptr;
        };

    // The kit's own state below: callers use only the calls above.
    public:
        void* m_Mutex;
        bool m_Initialized = false;
        TestControls m_Test;
        Files m_Files;
        OutputType m_Output = kOutputRealtime;
        int m_Driver = 0;
        int m_SpeakerMode = kSpeakerModeStereo;
        int m_OutChannels = 2;
        int m_SampleRate = 48000;
        int m_MaxInputChannels = 8;
        uint32_t m_BlockLength = 1024;
        int m_NumBuffers = 4;
        int m_SoftwareChannels = 32;
        int m_MaxChannels = 0;
        uint32_t m_StreamBufferSize = 16384;
        bool m_VolumeRamp = true;
        SystemCallback m_Callback = nullptr;
        RolloffCallback m_Rolloff = nullptr;
        float m_DopplerScale = 1, m_DistanceFactor = 1, m_RolloffScale = 1;
        Vector m_ListenerPosition{0, 0, 0}, m_ListenerVelocity{0, 0, 0};
        Vector m_ListenerForward{0, 0, 1}, m_ListenerUp{0, 1, 0};
        ChannelGroup* m_Master = nullptr;
        DSP* m_OutputUnit = nullptr;
        std::vector<ChannelGroup*> m_Groups;
        std::vector<DSP*> m_DSPs;
        std::vector<Sound*> m_Sounds;
        std::vector<Channel*> m_ChannelPool;
        std::vector<Reverb3D*> m_Reverbs;
        uint64_t m_PlayOrder = 0;
        std::atomic<uint64_t> m_Clock{0};
        uint64_t m_Tick = 0;
        Mixer* m_Mixer = nullptr;
        NonBlockingOpener* m_Opener = nullptr;
        OutputThread* m_Thread = nullptr;
        CaptureOutput* m_Capture = nullptr;
    };
}
