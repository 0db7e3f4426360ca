// Opening a sound: the content decides the format (bank, WAVE, Ogg Vorbis), the mode decides
// whether its frames are decoded now, kept compressed, or streamed through the file callbacks.
#include <algorithm>
#include <cstring>
#include <memory>
#include "Platform/AudioKit/AudioKitInternal.h"
#include "Platform/AudioKit/BankFormat.h"

namespace AudioKit
{
    namespace
    {
        uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
        uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

        Result ReadExactly(ByteReader& reader, uint64_t offset, void* buffer, uint32_t size)
        {
            if (reader.Seek(offset) != kOk)
                return kErrFileBad;
            uint32_t got = 0;
            Result result = reader.Read(buffer, size, &got);
            if (got == size)
                return kOk;
            return result == kErrFileEndOfData || result == kOk ? kErrFileBad : result;
        }

        // What one playable sound holds once its header is read.
        struct Layout
        {
            SoundFormat codec = kSoundFormatNone;  // PCMx or Vorbis
            int channels = 0;
            int frequency = 0;
            uint64_t frames = 0;
            uint64_t dataOffset = 0;  // inside the reader's range
            uint64_t dataSize = 0;
            uint32_t loopStart = 0, loopEnd = 0;
            bool hasLoop = false;
        };

        Result ParseWave(ByteReader& reader, Layout& layout)
        {
            uint64_t size = reader.Size();
            uint64_t position = 12;
            bool haveFormat = false;
            while (position + 8 <= size)
            {
                uint8_t chunk[8];
                Result result = ReadExactly(reader, position, chunk, 8);
                if (result != kOk)
                    return result;
                uint32_t chunkSize = ReadU32(chunk + 4);
                uint64_t body = position + 8;
                if (std::memcmp(chunk, "fmt ", 4) == 0)
                {
                    if (chunkSize < 16 || body + chunkSize > size)
                        return kErrFileBad;
                    uint8_t fmt[40] = {};
                    result = ReadExactly(reader, body, fmt, std::min<uint32_t>(chunkSize, 40));
                    if (result != kOk)
                        return result;
                    uint16_t tag = ReadU16(fmt);
                    int channels = ReadU16(fmt + 2);
                    uint32_t rate = ReadU32(fmt + 4);
                    int bits = ReadU16(fmt + 14);
                    if (tag == 0xFFFE && chunkSize >= 40)
                        tag = ReadU16(fmt + 24);  // extensible: the sub-format's first two bytes
                    if (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
                        layout.codec = bits == 8 ? kSoundFormatPCM8 : bits == 16 ? kSoundFormatPCM16 : bits == 24 ? kSoundFormatPCM24 : kSoundFormatPCM32;
                    else if (tag == 3 && bits == 32)
                        layout.codec = kSoundFormatPCMFloat;
                    else
                        return kErrFormat;
                    if (channels < 1 || channels > 8 || rate == 0 || rate > 384000)
                        return kErrFormat;
                    layout.channels = channels;
                    layout.frequency = int(rate);
                    haveFormat = true;
                }
                else if (std::memcmp(chunk, "data", 4) == 0)
                {
                    if (!haveFormat)
                        return kErrFileBad;
                    // A data chunk that claims more than the file holds is cut short.
                    if (body + chunkSize > size)
                        return kErrFileBad;
                    layout.dataOffset = body;
                    layout.dataSize = chunkSize;
                    layout.frames = chunkSize / (uint64_t(BytesPerSample(layout.codec)) * layout.channels);
                    return kOk;
                }
                position = body + chunkSize + (chunkSize & 1);
            }
            return kErrFileBad;
        }

        bool IsSupportedBankFormat(uint32_t format)
        {
            return format == kSoundFormatPCM16 || format == kSoundFormatPCMFloat || format == kSoundFormatVorbis;
        }

        Result ParseBank(ByteReader& reader, std::vector<Layout>& entries)
        {
            uint64_t size = reader.Size();
            uint8_t header[sizeof(BankHeader)];
            Result result = ReadExactly(reader, 0, header, sizeof(header));
            if (result != kOk)
                return result;
            if (ReadU32(header + 4) != kBankVersion)
                return kErrFormat;
            uint64_t count = ReadU32(header + 8);
            if (count > (size - sizeof(BankHeader)) / sizeof(BankEntry))
                return kErrFileBad;
            for (uint64_t i = 0; i < count; ++i)
            {
                uint8_t raw[sizeof(BankEntry)];
                result = ReadExactly(reader, sizeof(BankHeader) + i * sizeof(BankEntry), raw, sizeof(raw));
                if (result != kOk)
                    return result;
                Layout layout;
                uint32_t format = ReadU32(raw);
                layout.channels = int(ReadU32(raw + 4));
                layout.frequency = int(ReadU32(raw + 8));
                layout.frames = ReadU32(raw + 12);
                layout.loopStart = ReadU32(raw + 16);
                layout.loopEnd = ReadU32(raw + 20);
                layout.hasLoop = true;
                layout.dataOffset = ReadU32(raw + 24);
                layout.dataSize = ReadU32(raw + 28);
                if (!IsSupportedBankFormat(format) || layout.channels < 1 || layout.channels > 8 ||
                    layout.frequency <= 0 || layout.frequency > 384000)
                    return kErrFormat;
                layout.codec = SoundFormat(format);
                // Every sub-sound lies inside the bank, and PCM data holds all its frames.
                if (layout.dataOffset + layout.dataSize > size)
                    return kErrFileBad;
                if (layout.codec != kSoundFormatVorbis &&
                    layout.frames * uint64_t(layout.channels) * BytesPerSample(layout.codec) > layout.dataSize)
                    return kErrFileBad;
                if (layout.frames > 0 && (layout.loopEnd >= layout.frames || layout.loopStart > layout.loopEnd))
                {
                    layout.loopStart = 0;
                    layout.loopEnd = uint32_t(layout.frames - 1);
                }
                entries.push_back(layout);
            }
            return kOk;
        }

        // Reads the data range into the kit's memory.
        Result LoadBytes(ByteReader& reader, uint64_t offset, uint64_t size, KitBuffer& buffer, uint32_t type)
        {
            if (size > 0x7FFFFFFF)
                return kErrMemory;
            if (size == 0)
                return kOk;
            if (!buffer.Allocate(size_t(size), type))
                return kErrMemory;
            return ReadExactly(reader, offset, buffer.data, uint32_t(size));
        }

        // Decodes every frame of a decoder into float memory; frames may end short of the
        // expected count when the data is cut. A stream that decodes to more than its header said
        // is kept at that length plus a margin; without a stated length decoding may reach 2^28
        // frames, beyond which the sound is refused.
        Result DecodeAll(Decoder& decoder, int channels, uint64_t expected, KitBuffer& buffer, uint64_t& frames)
        {
            const uint64_t kMostFrames = uint64_t(1) << 28;
            const uint64_t limit = expected != 0 ? std::min(expected + std::max<uint64_t>(expected / 16, 4096), kMostFrames) : kMostFrames + 1;
            std::vector<float> decoded;
            // Room for what the header says, up to a few seconds: the rest grows as it is decoded.
            decoded.reserve(size_t(std::min<uint64_t>(std::max<uint64_t>(expected, 4096), uint64_t(1) << 18)) * size_t(channels));
            std::vector<float> chunk(size_t(4096) * channels);
            for (uint64_t have = 0; have < limit;)
            {
                const uint32_t want = uint32_t(std::min<uint64_t>(4096, limit - have));
                const uint32_t got = decoder.Read(chunk.data(), want);
                if (got == 0)
                    break;
                decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + size_t(got) * channels);
                have += got;
                if (have > kMostFrames)
                    return kErrMemory;
            }
            frames = decoded.size() / size_t(channels);
            if (frames == 0)
                return decoder.m_Damaged ? kErrFileBad : kOk;
            if (!buffer.Allocate(decoded.size() * sizeof(float), kMemorySample))
                return kErrMemory;
            std::memcpy(buffer.data, decoded.data(), decoded.size() * sizeof(float));
            return kOk;
        }

        // Fills one playable sound from its layout within the reader's range.
        Result Fill(System* system, Sound* sound, ByteReader& reader, const Layout& layout, Mode mode,
                    const std::string& name, const System::Files& files, uint64_t rangeBase)
        {
            SoundStorage* storage = new SoundStorage();
            sound->m_Storage = storage;
            sound->m_Channels = layout.channels;
            sound->m_Frequency = layout.frequency;
            sound->m_Frames = layout.frames;
            sound->m_RawBytes = layout.dataSize;
            sound->m_Format = layout.codec;
            bool stream = (mode & kModeCreateStream) != 0;
            bool compressed = !stream && (mode & kModeCreateCompressedSample) != 0;
            Result result = kOk;
            if (stream)
            {
                storage->kind = SoundStorage::kStream;
                storage->name = name;
                storage->files = files;
                storage->codec = layout.codec;
                if (layout.codec == kSoundFormatVorbis)
                {
                    storage->base = rangeBase + layout.dataOffset;
                    storage->length = layout.dataSize;
                }
                else
                {
                    storage->base = rangeBase;
                    storage->length = reader.Size();
                    storage->pcmOffset = layout.dataOffset;
                    storage->pcmSize = layout.dataSize;
                }
                if (storage->length == 0)
                    storage->length = 1;  // an empty range would read as "to the end"
            }
            else if (layout.codec == kSoundFormatVorbis)
            {
                KitBuffer bytes;
                result = LoadBytes(reader, layout.dataOffset, layout.dataSize, bytes, compressed ? kMemorySample : kMemoryNormal);
                if (result != kOk)
                    return result;
                MemoryReader memory(static_cast<const uint8_t*>(bytes.data), bytes.size);
                Decoder* decoder = nullptr;
                int channels = 0, rate = 0;
                uint64_t frames = 0;
                result = CreateVorbisDecoder(&memory, &decoder, &channels, &rate, &frames);
                if (result != kOk)
                    return result;
                std::unique_ptr<Decoder> owned(decoder);
                sound->m_Channels = channels;
                sound->m_Frequency = rate;
                if (compressed)
                {
                    storage->kind = SoundStorage::kMemoryVorbis;
                    std::swap(storage->data.data, bytes.data);
                    std::swap(storage->data.size, bytes.size);
                    storage->data.type = kMemorySample;
                    sound->m_Frames = frames;
                }
                else
                {
                    storage->kind = SoundStorage::kMemoryFloat;
                    uint64_t decoded = 0;
                    result = DecodeAll(*decoder, channels, frames, storage->data, decoded);
                    if (result != kOk)
                        return result;
                    sound->m_Frames = decoded;
                    sound->m_Format = kSoundFormatPCMFloat;
                }
            }
            else if (layout.codec == kSoundFormatPCM16 || layout.codec == kSoundFormatPCMFloat)
            {
                storage->kind = layout.codec == kSoundFormatPCM16 ? SoundStorage::kMemoryPCM16 : SoundStorage::kMemoryFloat;
                uint64_t bytes = layout.frames * uint64_t(layout.channels) * BytesPerSample(layout.codec);
                result = LoadBytes(reader, layout.dataOffset, bytes, storage->data, kMemorySample);
                if (result != kOk)
                    return result;
            }
            else
            {
                // Other PCM widths are held as float.
                std::unique_ptr<Decoder> decoder(CreatePcmDecoder(&reader, layout.codec, layout.channels, layout.dataOffset, layout.dataSize));
                storage->kind = SoundStorage::kMemoryFloat;
                uint64_t decoded = 0;
                result = DecodeAll(*decoder, layout.channels, layout.frames, storage->data, decoded);
                if (result != kOk)
                    return result;
                sound->m_Frames = decoded;
                sound->m_Format = kSoundFormatPCMFloat;
            }
            (void)system;
            sound->m_LoopStart = layout.hasLoop ? layout.loopStart : 0;
            sound->m_LoopEnd = layout.hasLoop ? layout.loopEnd : uint32_t(sound->m_Frames > 0 ? std::min<uint64_t>(sound->m_Frames - 1, 0xFFFFFFFFu) : 0);
            return kOk;
        }

        Result OpenUser(Sound* sound, Mode mode, const CreateSoundExInfo& info)
        {
            int bytesPerSample = BytesPerSample(info.format);
            if (info.numChannels < 1 || info.numChannels > 8 || info.defaultFrequency <= 0 || bytesPerSample == 0)
                return kErrInvalidParam;
            SoundStorage* storage = new SoundStorage();
            sound->m_Storage = storage;
            sound->m_Type = kSoundTypeUser;
            sound->m_Format = info.format;
            sound->m_Channels = info.numChannels;
            sound->m_Frequency = info.defaultFrequency;
            sound->m_RawBytes = info.length;
            sound->m_Frames = info.length / (uint64_t(bytesPerSample) * info.numChannels);
            sound->m_LoopEnd = uint32_t(sound->m_Frames > 0 ? std::min<uint64_t>(sound->m_Frames - 1, 0xFFFFFFFFu) : 0);
            storage->codec = info.format;
            storage->pcmRead = info.pcmReadCallback;
            storage->pcmSetPosition = info.pcmSetPositionCallback;
            if (info.pcmReadCallback == nullptr)
                return kErrInvalidParam;
            if ((mode & kModeCreateStream) != 0 || sound->m_Frames == 0 || sound->m_Frames > (1u << 26))
            {
                storage->kind = SoundStorage::kUser;
                return kOk;
            }
            // A user sample reads all its frames now.
            std::unique_ptr<Decoder> decoder(CreateUserDecoder(sound, info.pcmReadCallback, info.pcmSetPositionCallback, info.format, info.numChannels));
            storage->kind = SoundStorage::kMemoryFloat;
            uint64_t decoded = 0;
            Result result = DecodeAll(*decoder, info.numChannels, sound->m_Frames, storage->data, decoded);
            sound->m_Frames = std::min(sound->m_Frames, decoded);
            sound->m_Format = kSoundFormatPCMFloat;
            return result;
        }
    }

    Result SoundOpen::Run(System* system, Sound* sound, const std::string& name, Mode mode, const CreateSoundExInfo& info)
    {
        if ((mode & kModeOpenUser) != 0)
            return OpenUser(sound, mode, info);
        System::Files files = system->m_Files;
        if (info.userOpen != nullptr && info.userClose != nullptr && info.userRead != nullptr && info.userSeek != nullptr)
            files = System::Files{info.userOpen, info.userClose, info.userRead, info.userSeek, info.fileUserData};
        FileReader* opened = nullptr;
        Result result = OpenFileReader(files, name.c_str(), info.fileOffset, info.length, &opened);
        if (result != kOk)
            return result;
        std::unique_ptr<FileReader> reader(opened);

        if ((mode & kModeOpenRaw) != 0)
        {
            Layout layout;
            layout.codec = info.format;
            layout.channels = info.numChannels;
            layout.frequency = info.defaultFrequency;
            if (BytesPerSample(layout.codec) == 0 || layout.channels < 1 || layout.channels > 8 || layout.frequency <= 0)
                return kErrInvalidParam;
            layout.dataSize = reader->Size();
            layout.frames = layout.dataSize / (uint64_t(BytesPerSample(layout.codec)) * layout.channels);
            sound->m_Type = kSoundTypeRaw;
            return Fill(system, sound, *reader, layout, mode, name, files, reader->m_Base);
        }

        uint8_t magic[12] = {};
        uint32_t got = 0;
        reader->Seek(0);
        reader->Read(magic, sizeof(magic), &got);
        SoundType detected = kSoundTypeUnknown;
        if (got >= sizeof(BankHeader) - 12 && got >= 4 && std::memcmp(magic, kBankMagic, 4) == 0)
            detected = kSoundTypeBank;
        else if (got >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
            detected = kSoundTypeWAV;
        else if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0)
            detected = kSoundTypeOggVorbis;
        if (detected == kSoundTypeUnknown)
            return kErrFormat;
        // A suggested type that the content contradicts answers kErrFormat, so the caller can
        // try again without it.
        if (info.suggestedSoundType != kSoundTypeUnknown && info.suggestedSoundType != detected)
            return kErrFormat;
        sound->m_Type = detected;

        if (detected == kSoundTypeBank)
        {
            std::vector<Layout> entries;
            result = ParseBank(*reader, entries);
            if (result != kOk)
                return result;
            for (const Layout& layout : entries)
            {
                Sound* sub = new Sound(system);
                sub->m_Parent = sound;
                sub->m_Mode = mode & ~uint32_t(kModeNonBlocking);
                sub->m_Type = kSoundTypeBank;
                sound->m_SubSounds.push_back(sub);
                result = Fill(system, sub, *reader, layout, mode, name, files, reader->m_Base);
                if (result != kOk)
                    return result;
            }
            sound->m_Storage = new SoundStorage();
            return kOk;
        }
        Layout layout;
        if (detected == kSoundTypeWAV)
        {
            result = ParseWave(*reader, layout);
            if (result != kOk)
                return result;
        }
        else
        {
            // The Ogg file is the whole range; its header gives channels, rate and length.
            Decoder* decoder = nullptr;
            result = CreateVorbisDecoder(reader.get(), &decoder, &layout.channels, &layout.frequency, &layout.frames);
            if (result != kOk)
                return result;
            delete decoder;
            layout.codec = kSoundFormatVorbis;
            layout.dataOffset = 0;
            layout.dataSize = reader->Size();
        }
        return Fill(system, sound, *reader, layout, mode, name, files, reader->m_Base);
    }
}
