// The player data's audio: "sharedassets0.resource", a file of two sound banks (a PCM16 tone and
// an Ogg Vorbis tone) at 16-byte aligned offsets, and one AudioClip for each, whose m_Resource
// points at its bank inside that file. The AudioManager is written with its default settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class AudioClip;
class SerializedFileWriter;

class AudioContent
{
public:
    AudioContent() = default;
    ~AudioContent();
    AudioContent(const AudioContent&) = delete;
    AudioContent& operator=(const AudioContent&) = delete;

    // Writes the resource file into the folder and makes the clips; false when it cannot be written.
    bool WriteResource(const std::string& folder);
    // Adds the clips from pathID on.
    void AddClips(SerializedFileWriter& writer, int64_t pathID);

    static const char* ResourceName() { return "sharedassets0.resource"; }

private:
    std::vector<AudioClip*> m_Clips;
};
