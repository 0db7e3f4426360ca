// The audio clip assets: SampleClip (class 271) holds one sound's format, load settings and the
// streamed resource of its bytes with the SoundHandle of the opened kit sound; AudioClip (83) adds
// the serialized form and the open on the loading thread. AudioBehaviour (180) is the abstract
// base of the audio source and listener.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Audio/SoundChannel.h"
#include "Runtime/Audio/SoundHandle.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Serialization/Transfer/StreamedResource.h"

class WWW;
struct MethodRecord;
typedef const MethodRecord* ScriptingMethodPtr;

class AudioBehaviour : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour, true)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class SampleClip : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(SampleClip, NamedObject, false)
public:
    enum LoadType : int32_t
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2
    };

    SampleClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) { m_ModifiedNode.owner = this; }
    ~SampleClip() override;

    void CleanupBeforeDelete() override;

    // The kit open mode and the handle flags of this clip's settings.
    AudioKit::Mode CalculateKitMode() const;
    uint32_t CalculateHandleFlags() const;

    // Opens the clip's sound from its resource (nothing with audio off, without a path, or for a
    // clip that neither preloads nor was loaded on request).
    void LoadSound();
    void ReleaseSound();
    // Loads or unloads the data of a clip that does not preload; answers whether it did.
    bool LoadAudioData();
    bool UnloadAudioData();
    // A paused or playing channel of the clip's sound, delayed to a DSP clock when not 0; a clip
    // without a live sound opens it first.
    SoundChannel CreateChannel(bool paused, uint64_t startDSPClock = 0);
    float GetLengthSec() const { return m_Length; }
    // Lets go of the sound when it is this very handle (a finished stream).
    void ReleaseSoundIfCurrent(const SoundHandle& handle);
    // 0 with audio off, else the sound's load state.
    SoundHandle::LoadState GetLoadState() const;
    const SoundHandle& GetSound() const { return m_Sound; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0;
    int32_t m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;
    ListNode<SampleClip> m_ModifiedNode;
    bool m_AudioDataLoaded = false;

protected:
    bool Streams() const { return (CalculateKitMode() & AudioKit::kModeCreateStream) != 0; }
};

// What a clip that plays a download or a script's samples keeps besides its stored form. No
// player data makes such a clip: the download code's module slot and the script-fed form are
// their only ways in.
struct AudioClipLegacyData
{
    int32_t soundType = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatPCMFloat;
    std::vector<uint8_t> queue;  // bytes handed over for playing, under the stream lock
    int32_t scriptLength = 0;    // samples per channel a script makes; 0 for none
    bool scriptStream = true;
    WWW* download = nullptr;     // one reference while attached
    bool downloadIsStream = false;
    bool keepCompressed = false;
    bool ready = false;
    ScriptingMethodPtr readMethod = nullptr;
    ScriptingMethodPtr setPositionMethod = nullptr;
    void* domain = nullptr;      // the script domain the kit's threads attach to
};

class AudioClip : public SampleClip
{
    VEXEL_DECLARE_OBJECT_CLASS(AudioClip, SampleClip, false)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode) : SampleClip(label, mode) {}
    ~AudioClip() override;

    void AwakeAfterLoadThreaded() override;
    void AwakeAfterLoad(int mode) override;
    void CleanupBeforeDelete() override;
    // Releases the current sound and opens it again: from its resource, its download or the
    // script's samples.
    void CreateSound();
    // Leaves the modified-clip list and reads the clip again from its serialized file.
    void ReloadSound();
    float GetLengthSec() const;

    AudioClipLegacyData& CreateLegacyData();
    AudioClipLegacyData* GetLegacyData() const { return m_LegacyData; }
    // Attaches a download: its sound type from the URL's extension unless one is given. An unknown
    // type, a tracker stream and Ogg Vorbis are refused with their messages (false).
    bool InitStream(WWW* download, bool isStream, bool keepCompressed, int soundType);
    // A clip whose m_Channels x lengthSamples float samples at m_Frequency a script makes, read as
    // the clip plays (stream) or all at once.
    void InitScriptGenerated(int32_t lengthSamples, bool stream);
    // Takes size bytes from the front of the queue into *buffer when that many are there.
    bool GetQueuedAudioData(void** buffer, unsigned int size);
    void QueueAudioData(const void* data, size_t size);

    // The kit's callbacks of script-fed sounds (on the kit's threads).
    static AudioKit::Result ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, uint32_t length);
    static AudioKit::Result ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int subSound, uint32_t position, AudioKit::TimeUnit unit);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    bool m_Constructed = true;

private:
    void ReleaseLegacyData();
    SoundHandle::Instance* m_PreopenedSound = nullptr; // opened on the loading thread
    AudioClipLegacyData* m_LegacyData = nullptr;
};

// Kit sound types by file extension, compared in lower case; 0 when unknown.
int GetSoundTypeFromExtension(const std::string& extension);
// The type is known and is not Ogg Vorbis.
bool IsSupportedAudioExtension(const std::string& extension);
