// The player data's audio: "sharedassets0.resource", a file of two sound banks (a PCM16 tone and
// an Ogg Vorbis tone) at 16-byte aligned offsets, and one AudioClip for each, whose m_Resource
// points at its bank inside that file. The AudioManager is written with its default settings.
// The audio scene ("audio" data) adds a third bank and clip "Half" (two seconds of constant 0.5), a
// listener "Ear" at the origin, a play-on-awake source "Speaker" of that clip at volume 0.5 and
// "Mover", a Rigidbody without gravity with a silent play-on-awake source of it, in the first
// level, and listener volume 0.5 in the audio settings; and "Mixer.bytes", the constant
// data of a test mixer (AudioMixerRuntime.h): a master and a group "Music" under it, whose volume
// is 0 dB and -6.0206 dB (a gain of one half) in snapshot 0 and -80 dB (silent) in snapshot 1,
// reached by a linear transition.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class AudioClip;
class GameObject;
class Object;
class SerializedFileWriter;

class AudioContent
{
public:
    AudioContent() = default;
    ~AudioContent();
    AudioContent(const AudioContent&) = delete;
    AudioContent& operator=(const AudioContent&) = delete;

    // Writes the resource file into the folder and makes the clips; false when it cannot be written.
    bool WriteResource(const std::string& folder, bool audioScene = false);
    // Adds the clips from pathID on.
    void AddClips(SerializedFileWriter& writer, int64_t pathID);
    size_t GetClipCount() const { return m_Clips.size(); }
    AudioClip* GetClip(size_t index) const { return m_Clips[index]; }

    // The audio scene's settings and game objects (after AddClips).
    static void FillManager(Object& manager);
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const;

    static const char* ResourceName() { return "sharedassets0.resource"; }
    // A mono clip of a bank at the offset and size inside the resource file.
    static AudioClip* MakeBankClip(const char* name, uint32_t rate, uint32_t frames, int32_t compression, size_t offset, size_t size);
    // A sine of the amplitude, frames long at the rate.
    static std::vector<float> Tone(float frequency, uint32_t frames, uint32_t rate, float amplitude);
    static const char* MixerName() { return "Mixer.bytes"; }

private:
    std::vector<AudioClip*> m_Clips;
};
