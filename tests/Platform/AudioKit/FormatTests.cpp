// Formats by content, the three load modes, Ogg Vorbis decoding, damaged data and non-blocking opens.
#include <cmath>
#include <cstring>
#include <string>
#include "tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
    typedef KitFixture Formats;

    std::vector<float> Sine(size_t frames, int rate)
    {
        std::vector<float> sine(frames);
        for (size_t i = 0; i < frames; ++i)
            sine[i] = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / rate));
        return sine;
    }

    TEST_F(Formats, VorbisDecodesBitIdenticalToReadFloatInEveryMode)
    {
        std::vector<uint8_t> ogg = EncodeVorbis(Sine(4800, 48000), 1, 48000);
        int channels = 0;
        std::vector<float> reference = DecodeVorbis(ogg, &channels);
        ASSERT_EQ(1, channels);
        ASSERT_GT(reference.size(), 4000u);
        // The same bytes as an Ogg file and inside a bank (stream: the bank sits after other
        // bytes of its file, reached by offset and length).
        SoundBankEntry entry;
        entry.format = kSoundFormatVorbis;
        entry.frequency = 48000;
        entry.frames = uint32_t(reference.size());
        entry.data = ogg;
        std::vector<uint8_t> bank = WriteSoundBank({entry});
        std::vector<uint8_t> packed(333 + bank.size() + 77, 0xAB);
        std::copy(bank.begin(), bank.end(), packed.begin() + 333);
        SetFile("packed", packed);
        for (Mode mode : {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream})
        {
            for (bool inBank : {false, true})
            {
                Sound* sound = nullptr;
                Sound* play = nullptr;
                if (inBank)
                {
                    CreateSoundExInfo info{};
                    info.size = sizeof(info);
                    info.fileOffset = 333;
                    info.length = uint32_t(bank.size());
                    info.suggestedSoundType = kSoundTypeBank;
                    ASSERT_EQ(kOk, m_System->createSound("packed", mode | kModeLoopOff, &info, &sound));
                    ASSERT_EQ(kOk, sound->getSubSound(0, &play));
                }
                else
                {
                    sound = play = Open("sine.ogg", ogg, mode | kModeLoopOff);
                }
                uint32_t length = 0;
                ASSERT_EQ(kOk, play->getLength(&length, kTimeUnitPCM));
                EXPECT_EQ(reference.size(), length);
                Capture().Clear();
                Play(play);
                ASSERT_EQ(kOk, Capture().Render(uint32_t(reference.size() + 255) / 256 * 256));  // whole blocks
                for (size_t f = 0; f < reference.size(); ++f)
                {
                    ASSERT_EQ(reference[f], Capture().At(uint32_t(f), 0)) << "mode " << mode << " bank " << inBank << " frame " << f;
                    ASSERT_EQ(reference[f], Capture().At(uint32_t(f), 1));
                }
                ASSERT_EQ(kOk, sound->release());
                m_System->update();
            }
        }
    }

    TEST_F(Formats, WaveAndBankSubSoundsAreFoundByContent)
    {
        std::vector<int16_t> pcm = {16384, -16384, 8192, 0};
        Sound* wave = Open("named.bin", MakeWave(pcm, 1, 22050), kModeCreateSample);
        SoundType type = kSoundTypeUnknown;
        int channels = 0;
        float frequency = 0;
        ASSERT_EQ(kOk, wave->getFormat(&type, nullptr, &channels, nullptr));
        ASSERT_EQ(kOk, wave->getDefaults(&frequency));
        EXPECT_EQ(kSoundTypeWAV, type);
        EXPECT_EQ(1, channels);
        EXPECT_EQ(22050.0f, frequency);

        Sound* bank = Open("bank", WriteSoundBank({MakePcm16Entry(pcm, 1, 48000), MakeFloatEntry({0.25f, -0.25f}, 2, 44100)}), kModeCreateSample);
        int count = 0;
        ASSERT_EQ(kOk, bank->getNumSubSounds(&count));
        ASSERT_EQ(2, count);
        Sound* floats = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(1, &floats));
        uint32_t length = 0;
        ASSERT_EQ(kOk, floats->getLength(&length, kTimeUnitPCM));
        EXPECT_EQ(1u, length);
        ASSERT_EQ(kOk, floats->getFormat(nullptr, nullptr, &channels, nullptr));
        EXPECT_EQ(2, channels);
        Sound* missing = nullptr;
        EXPECT_EQ(kErrInvalidParam, bank->getSubSound(2, &missing));
        Channel* channel = nullptr;
        EXPECT_EQ(kErrInvalidParam, m_System->playSound(bank, false, &channel)) << "a container has nothing to play";

        // A suggested type that the content contradicts answers 25, so the caller can retry without it.
        CreateSoundExInfo info{};
        info.size = sizeof(info);
        info.suggestedSoundType = kSoundTypeBank;
        Sound* refused = nullptr;
        EXPECT_EQ(kErrFormat, m_System->createSound("named.bin", kModeCreateSample, &info, &refused));
        EXPECT_EQ(nullptr, refused);
    }

    TEST_F(Formats, DamagedOrUnknownDataAnswersAClearCode)
    {
        std::vector<uint8_t> ogg = EncodeVorbis(Sine(4800, 48000), 1, 48000);
        std::vector<uint8_t> bank = WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(1000, 1), 1, 48000)});
        std::vector<uint8_t> bankCut(bank.begin(), bank.end() - 10);  // the sub-sound runs past the end
        std::vector<uint8_t> bankCount = bank;
        bankCount[8] = 0xFF;  // more entries than the file holds
        std::vector<uint8_t> wave = MakeWave(std::vector<int16_t>(100, 5), 1, 48000);
        std::vector<uint8_t> waveCut(wave.begin(), wave.end() - 20);
        struct Case
        {
            const char* name;
            std::vector<uint8_t> bytes;
            Result expected;
        } cases[] = {
            {"ogg cut in its headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60), kErrFileBad},
            {"ogg cut in its setup header", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200), kErrFileBad},
            {"bank with a sub-sound past its end", bankCut, kErrFileBad},
            {"bank with too many entries", bankCount, kErrFileBad},
            {"wave with data past its end", waveCut, kErrFileBad},
            {"unknown bytes", std::vector<uint8_t>(64, 0x42), kErrFormat},
            {"empty file", {}, kErrFormat}};
        for (const Case& c : cases)
        {
            for (Mode mode : {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream})
            {
                SetFile(c.name, c.bytes);
                Sound* sound = nullptr;
                EXPECT_EQ(c.expected, m_System->createSound(c.name, mode, nullptr, &sound)) << c.name << " mode " << mode;
                EXPECT_EQ(nullptr, sound);
            }
        }
        Sound* sound = nullptr;
        EXPECT_EQ(kErrFileNotFound, m_System->createSound("no such file", kModeCreateSample, nullptr, &sound));
        // Cut inside its audio, an Ogg file plays what it holds and ends.
        std::vector<uint8_t> longer = EncodeVorbis(Sine(96000, 48000), 1, 48000);
        for (Mode mode : {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream})
        {
            Sound* cut = Open("ogg cut in its audio", std::vector<uint8_t>(longer.begin(), longer.end() - longer.size() / 3), mode);
            ASSERT_NE(nullptr, cut);
            Channel* channel = Play(cut);
            ASSERT_EQ(kOk, Capture().Render(96000));
            bool playing = false;
            EXPECT_EQ(kErrInvalidObject, channel->isPlaying(&playing)) << "ended, mode " << mode;
            cut->release();
            m_System->update();
        }
    }

    // The Ogg page checksum: polynomial 0x04C11DB7, no reflection, initial value 0.
    uint32_t OggChecksum(const uint8_t* bytes, size_t size)
    {
        uint32_t crc = 0;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= uint32_t(bytes[i]) << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    }

    // A stream whose last page says it ends after 4800 frames while it holds 96000: decoding it
    // into a sample stops at the stated length plus a margin, not at what the data goes on to give.
    TEST_F(Formats, DecodingOnLoadStopsAtTheStatedLengthAndAMargin)
    {
        std::vector<uint8_t> ogg = EncodeVorbis(Sine(96000, 48000), 1, 48000);
        size_t last = std::string::npos;
        for (size_t at = 0; at + 27 <= ogg.size(); ++at)
            if (std::memcmp(ogg.data() + at, "OggS", 4) == 0)
                last = at;
        ASSERT_NE(std::string::npos, last);
        uint8_t* page = ogg.data() + last;
        size_t pageSize = 27 + page[26];
        for (int i = 0; i < page[26]; ++i)
            pageSize += page[27 + i];
        ASSERT_EQ(last + pageSize, ogg.size());
        const uint64_t stated = 4800;
        std::memcpy(page + 6, &stated, 8);
        std::memset(page + 22, 0, 4);
        const uint32_t crc = OggChecksum(page, pageSize);
        std::memcpy(page + 22, &crc, 4);

        Sound* sound = Open("short claim.ogg", ogg, kModeCreateSample | kModeLoopOff);
        ASSERT_NE(nullptr, sound);
        uint32_t length = 0;
        ASSERT_EQ(kOk, sound->getLength(&length, kTimeUnitPCM));
        EXPECT_GT(length, 0u);
        EXPECT_LE(length, stated + 4096);
        sound->release();
        m_System->update();
    }

    TEST_F(Formats, NonBlockingOpenCompletesAtTheNextUpdate)
    {
        SetFile("good", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(100, 7), 1, 48000)}));
        SetFile("bad", std::vector<uint8_t>(32, 0x11));
        struct Case
        {
            const char* name;
            OpenState after;
        } cases[] = {{"good", kOpenStateReady}, {"bad", kOpenStateError}};
        for (const Case& c : cases)
        {
            for (bool held : {false, true})
            {
                m_System->testControls().holdNonBlockingOpens = held;
                Sound* sound = nullptr;
                ASSERT_EQ(kOk, m_System->createSound(c.name, kModeCreateSample | kModeNonBlocking, nullptr, &sound));
                OpenState state = kOpenStateReady;
                ASSERT_EQ(kOk, sound->getOpenState(&state));
                EXPECT_EQ(kOpenStateLoading, state) << c.name;
                Channel* channel = nullptr;
                EXPECT_EQ(kErrNotReady, m_System->playSound(sound, false, &channel));
                int count = 0;
                EXPECT_EQ(kErrNotReady, sound->getNumSubSounds(&count));
                ASSERT_EQ(kOk, m_System->update());
                ASSERT_EQ(kOk, sound->getOpenState(&state));
                EXPECT_EQ(held ? kOpenStateLoading : c.after, state) << c.name << " held " << held;
                m_System->testControls().holdNonBlockingOpens = false;
                ASSERT_EQ(kOk, m_System->update());
                ASSERT_EQ(kOk, sound->getOpenState(&state));
                EXPECT_EQ(c.after, state) << c.name;
                if (c.after == kOpenStateReady)
                {
                    ASSERT_EQ(kOk, sound->getNumSubSounds(&count));
                    EXPECT_EQ(1, count);
                }
                ASSERT_EQ(kOk, sound->release());
            }
        }
        // Released while opening: freed once the open is done.
        Sound* sound = nullptr;
        m_System->testControls().holdNonBlockingOpens = true;
        ASSERT_EQ(kOk, m_System->createSound("good", kModeCreateSample | kModeNonBlocking, nullptr, &sound));
        ASSERT_EQ(kOk, sound->release());
        m_System->testControls().holdNonBlockingOpens = false;
        ASSERT_EQ(kOk, m_System->update());
    }
}
