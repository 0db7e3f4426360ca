// The kit's inner pieces: memory through the caller's callbacks, byte readers over memory or the
// file callbacks, decoders to float frames, and the per-voice window the mixer reads from.
#pragma once
#include <cstddef>
#include <string>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Foundation/Threads/Mutex.h"

namespace AudioKit
{
    void* KitAlloc(size_t size, uint32_t type);
    void KitFree(void* pointer, uint32_t type);

    // One allocation of the kit's memory, freed with it.
    struct KitBuffer
    {
        void* data = nullptr;
        size_t size = 0;
        uint32_t type = kMemoryNormal;
        bool Allocate(size_t bytes, uint32_t memoryType);
        void Free();
        ~KitBuffer() { Free(); }
    };

    Mutex& KitMutex(System* system);

    struct ByteReader
    {
        virtual ~ByteReader() {}
        // Answers kErrFileEndOfData when fewer bytes than asked were read.
        virtual Result Read(void* buffer, uint32_t size, uint32_t* bytesRead) = 0;
        virtual Result Seek(uint64_t position) = 0;
        virtual uint64_t Size() const = 0;
        virtual uint64_t Tell() const = 0;
    };

    struct MemoryReader : ByteReader
    {
        MemoryReader(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}
        Result Read(void* buffer, uint32_t size, uint32_t* bytesRead) override;
        Result Seek(uint64_t position) override;
        uint64_t Size() const override { return m_Size; }
        uint64_t Tell() const override { return m_Position; }
        const uint8_t* m_Data;
        uint64_t m_Size;
        uint64_t m_Position = 0;
    };

    // A range [base, base + length) of a file opened through the file callbacks (or stdio).
    struct FileReader : ByteReader
    {
        ~FileReader() override;
        Result Read(void* buffer, uint32_t size, uint32_t* bytesRead) override;
        Result Seek(uint64_t position) override;
        uint64_t Size() const override { return m_Length; }
        uint64_t Tell() const override { return m_Position; }
        System::Files m_Files;
        void* m_Handle = nullptr;
        uint64_t m_Base = 0;
        uint64_t m_Length = 0;
        uint64_t m_Position = 0;
        uint64_t m_FilePosition = ~uint64_t(0);
    };
    // length 0: to the end of the file. An offset past the end answers kErrFileBad.
    Result OpenFileReader(const System::Files& files, const char* name, uint64_t offset, uint64_t length, FileReader** reader);

    struct Decoder
    {
        virtual ~Decoder() {}
        // Interleaved frames; answers how many, 0 at the end of the data or on damaged data.
        virtual uint32_t Read(float* out, uint32_t frames) = 0;
        virtual bool Seek(uint64_t frame) = 0;
        bool m_Damaged = false;
    };
    // PCM of the given format from [dataOffset, dataOffset + dataSize) of the reader.
    Decoder* CreatePcmDecoder(ByteReader* reader, SoundFormat format, int channels, uint64_t dataOffset, uint64_t dataSize);
    // Ogg Vorbis over the whole reader; answers kErrFormat for an Ogg file that is not Vorbis
    // and kErrFileBad for damaged or cut headers.
    Result CreateVorbisDecoder(ByteReader* reader, Decoder** decoder, int* channels, int* frequency, uint64_t* frames);
    Decoder* CreateUserDecoder(Sound* sound, SoundPCMReadCallback read, SoundPCMSetPositionCallback setPosition, SoundFormat format, int channels);
    int BytesPerSample(SoundFormat format);

    // Where a sound's frames come from.
    struct SoundStorage
    {
        enum Kind
        {
            kNone,        // a container or an empty sound
            kMemoryPCM16, // decoded data in memory (sample mode, and compressed PCM)
            kMemoryFloat,
            kMemoryVorbis, // compressed sample: Ogg Vorbis bytes decoded while mixing
            kStream,       // read through the file callbacks while mixing
            kUser          // produced by the read callback
        };
        Kind kind = kNone;
        KitBuffer data;
        // Streams: the file range and the codec of its data.
        std::string name;
        System::Files files;
        uint64_t base = 0, length = 0;
        SoundFormat codec = kSoundFormatNone;
        uint64_t pcmOffset = 0, pcmSize = 0;  // PCM streams: the data chunk inside the range
        SoundPCMReadCallback pcmRead = nullptr;
        SoundPCMSetPositionCallback pcmSetPosition = nullptr;
    };

    // A voice's decoded frames around its position, for sounds decoded while mixing.
    struct VoiceReader
    {
        ~VoiceReader();
        // The frame at index (channels floats), or null past the end of the data.
        const float* Frame(uint64_t index);
        ByteReader* reader = nullptr;
        Decoder* decoder = nullptr;
        KitBuffer window;
        uint32_t capacity = 0;
        int channels = 1;
        uint64_t windowStart = 0;
        uint32_t windowCount = 0;
        uint64_t decodePosition = 0;
    };
    // Answers null when the data cannot be opened.
    VoiceReader* CreateVoiceReader(Sound* sound, SoundStorage* storage, int channels, uint32_t windowFrames);

    // The open of a sound by name or create-info, in full (also on the non-blocking thread).
    struct SoundOpen
    {
        static Result Run(System* system, Sound* sound, const std::string& name, Mode mode, const CreateSoundExInfo& info);
    };
}
