#include "tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#include <cmath>
#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

using namespace AudioKit;

namespace AudioKitTest
{
    namespace
    {
        std::map<std::string, std::vector<uint8_t>>& Files()
        {
            static std::map<std::string, std::vector<uint8_t>> s_Files;
            return s_Files;
        }
        struct OpenFile
        {
            const std::vector<uint8_t>* bytes;
            size_t position;
        };
        Result FileOpen(const char* name, uint32_t* size, void** handle, void*)
        {
            auto found = Files().find(name);
            if (found == Files().end())
                return kErrFileNotFound;
            *size = uint32_t(found->second.size());
            *handle = new OpenFile{&found->second, 0};
            return kOk;
        }
        Result FileClose(void* handle, void*)
        {
            if (handle == nullptr)
                return kErrFileBad;
            delete static_cast<OpenFile*>(handle);
            return kOk;
        }
        Result FileRead(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead, void*)
        {
            if (handle == nullptr)
                return kErrInvalidHandle;
            OpenFile* file = static_cast<OpenFile*>(handle);
            size_t left = file->bytes->size() - std::min(file->position, file->bytes->size());
            size_t count = std::min<size_t>(size, left);
            if (count > 0)
                std::memcpy(buffer, file->bytes->data() + file->position, count);
            file->position += count;
            *bytesRead = uint32_t(count);
            return count < size ? kErrFileEndOfData : kOk;
        }
        Result FileSeek(void* handle, uint32_t position, void*)
        {
            if (handle == nullptr)
                return kErrInvalidHandle;
            static_cast<OpenFile*>(handle)->position = position;
            return kOk;
        }

        size_t MemRead(void* out, size_t size, size_t count, void* source)
        {
            auto* file = static_cast<OpenFile*>(source);
            size_t left = file->bytes->size() - std::min(file->position, file->bytes->size());
            size_t bytes = std::min(size * count, left);
            std::memcpy(out, file->bytes->data() + file->position, bytes);
            file->position += bytes;
            return bytes / size;
        }
        int MemSeek(void* source, ogg_int64_t offset, int whence)
        {
            auto* file = static_cast<OpenFile*>(source);
            int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(file->position) : int64_t(file->bytes->size());
            if (base + offset < 0 || base + offset > int64_t(file->bytes->size()))
                return -1;
            file->position = size_t(base + offset);
            return 0;
        }
        long MemTell(void* source)
        {
            return long(static_cast<OpenFile*>(source)->position);
        }
    }

    void SetFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        Files()[name] = bytes;
    }

    void InstallMemoryFiles(System* system)
    {
        ASSERT_EQ(kOk, system->setFileSystem(&FileOpen, &FileClose, &FileRead, &FileSeek, -1));
    }

    std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate)
    {
        std::vector<uint8_t> out = EncodeVorbisFile(samples, channels, rate);
        EXPECT_FALSE(out.empty());
        return out;
    }

    std::vector<float> DecodeVorbis(const std::vector<uint8_t>& bytes, int* channels)
    {
        OpenFile source{&bytes, 0};
        OggVorbis_File file;
        ov_callbacks callbacks{&MemRead, &MemSeek, nullptr, &MemTell};
        std::vector<float> out;
        if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
            return out;
        *channels = ov_info(&file, -1)->channels;
        while (true)
        {
            float** pcm = nullptr;
            int section = 0;
            long got = ov_read_float(&file, &pcm, 4096, &section);
            if (got <= 0)
                break;
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < *channels; ++c)
                    out.push_back(pcm[c][f]);
        }
        ov_clear(&file);
        return out;
    }

    std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, int channels, int rate)
    {
        return WriteWaveFile(samples, channels, rate);
    }

    void KitFixture::Start(int virtualVoices, int realVoices)
    {
        if (m_System != nullptr)
            m_System->release();
        ASSERT_EQ(kOk, System::Create(&m_System));
        InstallMemoryFiles(m_System);
        ASSERT_EQ(kOk, m_System->setOutput(kOutputCapture));
        ASSERT_EQ(kOk, m_System->setDSPBufferSize(256, 4));
        ASSERT_EQ(kOk, m_System->setSoftwareFormat(48000, kSoundFormatPCMFloat, 0, 8, kResamplerLinear));
        ASSERT_EQ(kOk, m_System->setSoftwareChannels(realVoices));
        ASSERT_EQ(kOk, m_System->init(virtualVoices, 0, nullptr));
        ASSERT_EQ(kOk, m_System->setVolumeRamp(false));
        ASSERT_NE(nullptr, m_System->getCaptureOutput());
    }

    void KitFixture::TearDown()
    {
        if (m_System != nullptr)
            m_System->release();
        m_System = nullptr;
    }

    Sound* KitFixture::Open(const std::string& name, const std::vector<uint8_t>& bytes, Mode mode)
    {
        SetFile(name, bytes);
        Sound* sound = nullptr;
        EXPECT_EQ(kOk, m_System->createSound(name.c_str(), mode, nullptr, &sound)) << name;
        return sound;
    }

    Channel* KitFixture::Play(Sound* sound)
    {
        Channel* channel = nullptr;
        EXPECT_EQ(kOk, m_System->playSound(sound, false, &channel));
        return channel;
    }
}
