// Kit memory, byte readers, decoders and the per-voice frame window.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vorbis/vorbisfile.h>
#include "Platform/AudioKit/AudioKitInternal.h"

namespace AudioKit
{
    namespace
    {
        MemoryAllocCallback s_Alloc = nullptr;
        MemoryReallocCallback s_Realloc = nullptr;
        MemoryFreeCallback s_Free = nullptr;

        // Files opened by name without installed callbacks.
        Result StdioOpen(const char* name, uint32_t* fileSize, void** handle, void*)
        {
            FILE* file = std::fopen(name, "rb");
            if (file == nullptr)
                return kErrFileNotFound;
            if (std::fseek(file, 0, SEEK_END) != 0)
            {
                std::fclose(file);
                return kErrFileBad;
            }
            long size = std::ftell(file);
            if (size < 0 || uint64_t(size) > 0xFFFFFFFFu || std::fseek(file, 0, SEEK_SET) != 0)
            {
                std::fclose(file);
                return kErrFileBad;
            }
            *fileSize = uint32_t(size);
            *handle = file;
            return kOk;
        }
        Result StdioClose(void* handle, void*)
        {
            if (handle == nullptr)
                return kErrInvalidHandle;
            return std::fclose(static_cast<FILE*>(handle)) == 0 ? kOk : kErrFileBad;
        }
        Result StdioRead(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead, void*)
        {
            if (handle == nullptr)
                return kErrInvalidHandle;
            size_t got = std::fread(buffer, 1, size, static_cast<FILE*>(handle));
            *bytesRead = uint32_t(got);
            if (got < size)
                return std::ferror(static_cast<FILE*>(handle)) ? kErrFileBad : kErrFileEndOfData;
            return kOk;
        }
        Result StdioSeek(void* handle, uint32_t position, void*)
        {
            if (handle == nullptr)
                return kErrInvalidHandle;
            return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? kOk : kErrFileCouldNotSeek;
        }
    }

    Result SetMemoryCallbacks(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free)
    {
        if ((alloc == nullptr) != (free == nullptr))
            return kErrInvalidParam;
        s_Alloc = alloc;
        s_Realloc = realloc;
        s_Free = free;
        return kOk;
    }

    Result SetDebugLevel(int)
    {
        return kOk;
    }

    void* KitAlloc(size_t size, uint32_t type)
    {
        if (size == 0 || size > 0xFFFFFFFFu)
            return nullptr;
        if (s_Alloc != nullptr)
            return s_Alloc(uint32_t(size), type, "AudioKit");
        return std::malloc(size);
    }

    void KitFree(void* pointer, uint32_t type)
    {
        if (pointer == nullptr)
            return;
        if (s_Free != nullptr)
            s_Free(pointer, type, "AudioKit");
        else
            std::free(pointer);
    }

    bool KitBuffer::Allocate(size_t bytes, uint32_t memoryType)
    {
        Free();
        data = KitAlloc(bytes, memoryType);
        if (data == nullptr)
            return false;
        size = bytes;
        type = memoryType;
        return true;
    }

    void KitBuffer::Free()
    {
        KitFree(data, type);
        data = nullptr;
        size = 0;
    }

    int BytesPerSample(SoundFormat format)
    {
        switch (format)
        {
        case kSoundFormatPCM8: return 1;
        case kSoundFormatPCM16: return 2;
        case kSoundFormatPCM24: return 3;
        case kSoundFormatPCM32: return 4;
        case kSoundFormatPCMFloat: return 4;
        default: return 0;
        }
    }

    Result MemoryReader::Read(void* buffer, uint32_t size, uint32_t* bytesRead)
    {
        uint64_t left = m_Position < m_Size ? m_Size - m_Position : 0;
        uint32_t count = uint32_t(std::min<uint64_t>(size, left));
        if (count > 0)
            std::memcpy(buffer, m_Data + m_Position, count);
        m_Position += count;
        *bytesRead = count;
        return count < size ? kErrFileEndOfData : kOk;
    }

    Result MemoryReader::Seek(uint64_t position)
    {
        if (position > m_Size)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOk;
    }

    FileReader::~FileReader()
    {
        if (m_Handle != nullptr)
            m_Files.close(m_Handle, m_Files.userData);
    }

    Result FileReader::Read(void* buffer, uint32_t size, uint32_t* bytesRead)
    {
        *bytesRead = 0;
        uint64_t left = m_Position < m_Length ? m_Length - m_Position : 0;
        uint32_t want = uint32_t(std::min<uint64_t>(size, left));
        if (want > 0)
        {
            if (m_FilePosition != m_Base + m_Position)
            {
                if (m_Files.seek(m_Handle, uint32_t(m_Base + m_Position), m_Files.userData) != kOk)
                    return kErrFileCouldNotSeek;
            }
            uint32_t got = 0;
            Result result = m_Files.read(m_Handle, buffer, want, &got, m_Files.userData);
            if (result != kOk && result != kErrFileEndOfData)
            {
                m_FilePosition = ~uint64_t(0);
                return result;
            }
            got = std::min(got, want);
            m_Position += got;
            m_FilePosition = m_Base + m_Position;
            *bytesRead = got;
        }
        return *bytesRead < size ? kErrFileEndOfData : kOk;
    }

    Result FileReader::Seek(uint64_t position)
    {
        if (position > m_Length)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOk;
    }

    Result OpenFileReader(const System::Files& files, const char* name, uint64_t offset, uint64_t length, FileReader** reader)
    {
        *reader = nullptr;
        System::Files use = files;
        if (use.open == nullptr || use.close == nullptr || use.read == nullptr || use.seek == nullptr)
            use = System::Files{&StdioOpen, &StdioClose, &StdioRead, &StdioSeek, nullptr};
        uint32_t fileSize = 0;
        void* handle = nullptr;
        Result result = use.open(name, &fileSize, &handle, use.userData);
        if (result != kOk)
            return result;
        if (offset > fileSize || (length != 0 && offset + length > fileSize))
        {
            use.close(handle, use.userData);
            return kErrFileBad;
        }
        FileReader* made = new FileReader();
        made->m_Files = use;
        made->m_Handle = handle;
        made->m_Base = offset;
        made->m_Length = length != 0 ? length : fileSize - offset;
        *reader = made;
        return kOk;
    }

    namespace
    {
        class PcmDecoder : public Decoder
        {
        public:
            PcmDecoder(ByteReader* reader, SoundFormat format, int channels, uint64_t offset, uint64_t size)
                : m_Reader(reader), m_Format(format), m_Channels(channels), m_Offset(offset),
                  m_FrameBytes(uint32_t(BytesPerSample(format) * channels)),
                  m_Frames(m_FrameBytes != 0 ? size / m_FrameBytes : 0)
            {
            }

            uint32_t Read(float* out, uint32_t frames) override
            {
                uint32_t done = 0;
                uint8_t bytes[4096];
                uint32_t chunkFrames = std::max<uint32_t>(1, uint32_t(sizeof(bytes)) / m_FrameBytes);
                while (done < frames && m_Frame < m_Frames)
                {
                    uint32_t count = uint32_t(std::min<uint64_t>({uint64_t(frames - done), uint64_t(chunkFrames), m_Frames - m_Frame}));
                    if (m_Reader->Seek(m_Offset + m_Frame * m_FrameBytes) != kOk)
                        break;
                    uint32_t got = 0;
                    Result result = m_Reader->Read(bytes, count * m_FrameBytes, &got);
                    uint32_t whole = got / m_FrameBytes;
                    Convert(bytes, out + size_t(done) * m_Channels, whole * uint32_t(m_Channels));
                    done += whole;
                    m_Frame += whole;
                    if (whole < count)
                    {
                        m_Damaged = result != kErrFileEndOfData || m_Frame < m_Frames;
                        m_Frames = m_Frame;  // cut short: ends here
                        break;
                    }
                }
                return done;
            }

            bool Seek(uint64_t frame) override
            {
                if (frame > m_Frames)
                    return false;
                m_Frame = frame;
                return true;
            }

        private:
            void Convert(const uint8_t* in, float* out, uint32_t samples) const
            {
                for (uint32_t i = 0; i < samples; ++i)
                {
                    switch (m_Format)
                    {
                    case kSoundFormatPCM8: out[i] = (float(in[i]) - 128.0f) / 128.0f; break;
                    case kSoundFormatPCM16:
                    {
                        int16_t v;
                        std::memcpy(&v, in + i * 2, 2);
                        out[i] = float(v) / 32768.0f;
                        break;
                    }
                    case kSoundFormatPCM24:
                    {
                        int32_t v = int32_t(uint32_t(in[i * 3]) << 8 | uint32_t(in[i * 3 + 1]) << 16 | uint32_t(in[i * 3 + 2]) << 24) >> 8;
                        out[i] = float(v) / 8388608.0f;
                        break;
                    }
                    case kSoundFormatPCM32:
                    {
                        int32_t v;
                        std::memcpy(&v, in + i * 4, 4);
                        out[i] = float(double(v) / 2147483648.0);
                        break;
                    }
                    default:
                        std::memcpy(out + i, in + i * 4, 4);
                        break;
                    }
                }
            }

            ByteReader* m_Reader;
            SoundFormat m_Format;
            int m_Channels;
            uint64_t m_Offset;
            uint32_t m_FrameBytes;
            uint64_t m_Frames;
            uint64_t m_Frame = 0;
        };

        size_t VorbisRead(void* buffer, size_t size, size_t count, void* source)
        {
            ByteReader* reader = static_cast<ByteReader*>(source);
            uint64_t want = uint64_t(size) * count;
            if (size == 0 || want == 0)
                return 0;
            uint32_t got = 0;
            Result result = reader->Read(buffer, uint32_t(std::min<uint64_t>(want, 0x7FFFFFFF)), &got);
            if (result != kOk && result != kErrFileEndOfData)
            {
                errno = EIO;
                return 0;
            }
            return got / size;
        }

        int VorbisSeek(void* source, ogg_int64_t offset, int whence)
        {
            ByteReader* reader = static_cast<ByteReader*>(source);
            int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(reader->Tell()) : int64_t(reader->Size());
            int64_t target = base + offset;
            if (target < 0)
                return -1;
            return reader->Seek(uint64_t(target)) == kOk ? 0 : -1;
        }

        long VorbisTell(void* source)
        {
            return long(static_cast<ByteReader*>(source)->Tell());
        }

        class VorbisDecoder : public Decoder
        {
        public:
            VorbisDecoder() { std::memset(&m_File, 0, sizeof(m_File)); }
            ~VorbisDecoder() override
            {
                if (m_Open)
                    ov_clear(&m_File);
            }

            uint32_t Read(float* out, uint32_t frames) override
            {
                uint32_t done = 0;
                while (done < frames)
                {
                    float** pcm = nullptr;
                    int section = 0;
                    long got = ov_read_float(&m_File, &pcm, int(std::min<uint32_t>(frames - done, 4096)), &section);
                    if (got == OV_HOLE)
                        continue;  // a gap in the data: decoding goes on after it
                    if (got <= 0)
                    {
                        m_Damaged = got < 0;
                        break;
                    }
                    int channels = ov_info(&m_File, section)->channels;
                    for (long f = 0; f < got; ++f)
                        for (int c = 0; c < m_Channels; ++c)
                            out[size_t(done + f) * m_Channels + c] = c < channels ? pcm[c][f] : 0.0f;
                    done += uint32_t(got);
                }
                return done;
            }

            bool Seek(uint64_t frame) override
            {
                return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0;
            }

            OggVorbis_File m_File;
            bool m_Open = false;
            int m_Channels = 1;
        };

        class UserDecoder : public Decoder
        {
        public:
            UserDecoder(Sound* sound, SoundPCMReadCallback read, SoundPCMSetPositionCallback setPosition, SoundFormat format, int channels)
                : m_Sound(sound), m_ReadCallback(read), m_SetPosition(setPosition), m_Format(format), m_Channels(channels)
            {
            }

            uint32_t Read(float* out, uint32_t frames) override
            {
                int bytesPerSample = BytesPerSample(m_Format);
                uint32_t frameBytes = uint32_t(bytesPerSample * m_Channels);
                uint8_t bytes[8192];
                uint32_t done = 0;
                while (done < frames)
                {
                    uint32_t count = std::min<uint32_t>(frames - done, uint32_t(sizeof(bytes)) / frameBytes);
                    std::memset(bytes, 0, count * frameBytes);
                    if (m_ReadCallback(m_Sound, bytes, count * frameBytes) != kOk)
                        break;
                    MemoryReader reader(bytes, count * frameBytes);
                    PcmDecoder pcm(&reader, m_Format, m_Channels, 0, count * frameBytes);
                    done += pcm.Read(out + size_t(done) * m_Channels, count);
                }
                return done;
            }

            bool Seek(uint64_t frame) override
            {
                if (m_SetPosition == nullptr)
                    return frame == 0;
                return m_SetPosition(m_Sound, 0, uint32_t(frame), kTimeUnitPCM) == kOk;
            }

        private:
            Sound* m_Sound;
            SoundPCMReadCallback m_ReadCallback;
            SoundPCMSetPositionCallback m_SetPosition;
            SoundFormat m_Format;
            int m_Channels;
        };
    }

    Decoder* CreatePcmDecoder(ByteReader* reader, SoundFormat format, int channels, uint64_t dataOffset, uint64_t dataSize)
    {
        return new PcmDecoder(reader, format, channels, dataOffset, dataSize);
    }

    Result CreateVorbisDecoder(ByteReader* reader, Decoder** decoder, int* channels, int* frequency, uint64_t* frames)
    {
        *decoder = nullptr;
        VorbisDecoder* made = new VorbisDecoder();
        if (made == nullptr)
            return kErrMemory;
        ov_callbacks callbacks{&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
        if (reader->Seek(0) != kOk)
        {
            delete made;
            return kErrFileCouldNotSeek;
        }
        int opened = ov_open_callbacks(reader, &made->m_File, nullptr, 0, callbacks);
        if (opened != 0)
        {
            // A failed open has cleared the file already.
            delete made;
            if (opened != OV_ENOTVORBIS)
                return kErrFileBad;
            // Vorbis whose headers are cut short is damaged data, not another format.
            uint8_t head[64] = {};
            uint32_t got = 0;
            if (reader->Seek(0) == kOk)
                reader->Read(head, sizeof(head), &got);
            for (uint32_t i = 0; i + 7 <= got; ++i)
                if (head[i] == 1 && std::memcmp(head + i + 1, "vorbis", 6) == 0)
                    return kErrFileBad;
            return kErrFormat;
        }
        made->m_Open = true;
        vorbis_info* info = ov_info(&made->m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate <= 0)
        {
            delete made;
            return kErrFormat;
        }
        made->m_Channels = info->channels;
        *channels = info->channels;
        *frequency = int(info->rate);
        ogg_int64_t total = ov_pcm_total(&made->m_File, -1);
        *frames = total > 0 ? uint64_t(total) : 0;
        *decoder = made;
        return kOk;
    }

    Decoder* CreateUserDecoder(Sound* sound, SoundPCMReadCallback read, SoundPCMSetPositionCallback setPosition, SoundFormat format, int channels)
    {
        return new UserDecoder(sound, read, setPosition, format, channels);
    }

    VoiceReader::~VoiceReader()
    {
        delete decoder;
        delete reader;
    }

    const float* VoiceReader::Frame(uint64_t index)
    {
        const float* frames = static_cast<const float*>(window.data);
        if (index >= windowStart && index < windowStart + windowCount)
            return frames + size_t(index - windowStart) * channels;
        if (index != decodePosition)
        {
            if (!decoder->Seek(index))
                return nullptr;
            decodePosition = index;
        }
        windowStart = index;
        windowCount = decoder->Read(static_cast<float*>(window.data), capacity);
        decodePosition += windowCount;
        return windowCount > 0 ? frames : nullptr;
    }

    VoiceReader* CreateVoiceReader(Sound* sound, SoundStorage* storage, int channels, uint32_t windowFrames)
    {
        VoiceReader* voice = new VoiceReader();
        voice->channels = channels;
        voice->capacity = std::max<uint32_t>(windowFrames, 64);
        if (!voice->window.Allocate(size_t(voice->capacity) * channels * sizeof(float), kMemoryStreamDecode))
        {
            delete voice;
            return nullptr;
        }
        Result result = kOk;
        switch (storage->kind)
        {
        case SoundStorage::kMemoryVorbis:
        {
            voice->reader = new MemoryReader(static_cast<const uint8_t*>(storage->data.data), storage->data.size);
            int ch = 0, rate = 0;
            uint64_t frames = 0;
            result = CreateVorbisDecoder(voice->reader, &voice->decoder, &ch, &rate, &frames);
            break;
        }
        case SoundStorage::kStream:
        {
            FileReader* file = nullptr;
            result = OpenFileReader(storage->files, storage->name.c_str(), storage->base, storage->length, &file);
            voice->reader = file;
            if (result != kOk)
                break;
            if (storage->codec == kSoundFormatVorbis)
            {
                int ch = 0, rate = 0;
                uint64_t frames = 0;
                result = CreateVorbisDecoder(file, &voice->decoder, &ch, &rate, &frames);
            }
            else
            {
                voice->decoder = CreatePcmDecoder(file, storage->codec, channels, storage->pcmOffset, storage->pcmSize);
            }
            break;
        }
        case SoundStorage::kUser:
            voice->decoder = CreateUserDecoder(sound, storage->pcmRead, storage->pcmSetPosition, storage->codec, channels);
            break;
        default:
            result = kErrFormat;
            break;
        }
        if (result != kOk || voice->decoder == nullptr)
        {
            delete voice;
            return nullptr;
        }
        return voice;
    }
}
