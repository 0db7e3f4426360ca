// Mixing laws on the capture output: volume, pan, pitch, loops, sums, delays and the DSP clock.
#include <cmath>
#include <thread>
#include "tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
    class Mixing : public KitFixture
    {
    protected:
        // Sub-sound 0 of a one-entry bank of mono PCM16 at 48 kHz.
        Sound* OpenPcm(const std::string& name, const std::vector<int16_t>& samples, Mode mode = kModeCreateSample | kModeLoopOff)
        {
            Sound* bank = Open(name, WriteSoundBank({MakePcm16Entry(samples, 1, 48000)}), mode);
            Sound* sound = nullptr;
            EXPECT_EQ(kOk, bank->getSubSound(0, &sound));
            return sound;
        }
        uint64_t Clock()
        {
            uint32_t high = 0, low = 0;
            m_System->getDSPClock(&high, &low);
            return uint64_t(high) << 32 | low;
        }
    };

    std::vector<int16_t> Constant(size_t frames, int16_t value) { return std::vector<int16_t>(frames, value); }

    std::vector<int16_t> Ramp(size_t frames)
    {
        std::vector<int16_t> ramp(frames);
        for (size_t i = 0; i < frames; ++i)
            ramp[i] = int16_t((i % 256) * 128);  // (i mod 256) / 256 in PCM16
        return ramp;
    }

    struct GainCase
    {
        float volume, pan, left, right;
    };

    TEST_F(Mixing, VolumeAndBalanceOfAMonoVoice)
    {
        const GainCase cases[] = {
            {0.5f, 0.0f, 0.25f, 0.25f},   // pan 0: gain 1 per channel
            {0.5f, 0.5f, 0.125f, 0.25f},  // balance: L = min(1, 1 - p), R = min(1, 1 + p)
            {0.5f, -0.5f, 0.25f, 0.125f},
            {1.0f, 1.0f, 0.0f, 0.5f},
            {0.0f, 0.0f, 0.0f, 0.0f}};
        Sound* sound = OpenPcm("constant", Constant(4096, 16384));
        for (const GainCase& c : cases)
        {
            Capture().Clear();
            Channel* channel = Play(sound);
            ASSERT_EQ(kOk, channel->setVolume(c.volume));
            ASSERT_EQ(kOk, channel->setPan(c.pan));
            ASSERT_EQ(kOk, Capture().Render(512));
            for (uint32_t f = 0; f < 512; f += 97)
            {
                EXPECT_EQ(c.left, Capture().At(f, 0)) << "volume " << c.volume << " pan " << c.pan << " frame " << f;
                EXPECT_EQ(c.right, Capture().At(f, 1)) << "volume " << c.volume << " pan " << c.pan << " frame " << f;
            }
            channel->stop();
            m_System->update();
        }
    }

    TEST_F(Mixing, VolumeRampMovesAChangeOverOneBlock)
    {
        Sound* sound = OpenPcm("constant", Constant(4096, 16384));
        for (bool ramp : {true, false})
        {
            ASSERT_EQ(kOk, m_System->setVolumeRamp(ramp));
            Capture().Clear();
            Channel* channel = Play(sound);
            ASSERT_EQ(kOk, Capture().Render(256));
            EXPECT_EQ(0.5f, Capture().At(0, 0)) << "a new voice starts at its gains";
            ASSERT_EQ(kOk, channel->setVolume(0.0f));
            ASSERT_EQ(kOk, Capture().Render(512));
            if (ramp)
            {
                EXPECT_FLOAT_EQ(0.5f * 255.0f / 256.0f, Capture().At(256, 0));
                EXPECT_FLOAT_EQ(0.25f, Capture().At(256 + 127, 1));
                EXPECT_EQ(0.0f, Capture().At(511, 0));
            }
            else
            {
                EXPECT_EQ(0.0f, Capture().At(256, 0));
            }
            EXPECT_EQ(0.0f, Capture().At(512, 0)) << "ramp " << ramp;
            channel->stop();
            m_System->update();
        }
    }

    TEST_F(Mixing, PitchScalesTheStepAndNegativePlaysBackwards)
    {
        const size_t kFrames = 1024;
        std::vector<int16_t> ramp = Ramp(kFrames);
        Sound* sound = OpenPcm("ramp", ramp);
        struct Case
        {
            float pitch;
            double start, step;  // expected source frame of output frame i: start + step * i
        } cases[] = {{1.0f, 0, 1}, {2.0f, 0, 2}, {0.5f, 0, 0.5}, {-1.0f, kFrames - 1, -1}};
        for (const Case& c : cases)
        {
            Capture().Clear();
            Channel* channel = nullptr;
            ASSERT_EQ(kOk, m_System->playSound(sound, true, &channel));
            ASSERT_EQ(kOk, channel->setFrequency(48000.0f * c.pitch));
            ASSERT_EQ(kOk, channel->setPaused(false));
            ASSERT_EQ(kOk, Capture().Render(256));
            for (uint32_t i = 0; i < 256; ++i)
            {
                double source = c.start + c.step * i;
                size_t i0 = size_t(source);
                double fraction = source - double(i0);
                float a = ramp[i0] / 32768.0f;
                float b = i0 + 1 < kFrames ? ramp[i0 + 1] / 32768.0f : a;
                float expected = fraction == 0 ? a : a + (b - a) * float(fraction);
                ASSERT_EQ(expected, Capture().At(i, 0)) << "pitch " << c.pitch << " frame " << i;
            }
            channel->stop();
            m_System->update();
        }
    }

    TEST_F(Mixing, LoopRepeatsWithTheSoundLengthAsPeriodAndOneShotsSum)
    {
        std::vector<int16_t> ramp = Ramp(100);
        Sound* looping = OpenPcm("loop", ramp, kModeCreateSample | kModeLoopNormal);
        Channel* loop = Play(looping);
        ASSERT_EQ(kOk, Capture().Render(1024));
        for (uint32_t f = 0; f < 1024; ++f)
            ASSERT_EQ(ramp[f % 100] / 32768.0f, Capture().At(f, 0)) << f;
        loop->stop();
        m_System->update();

        // Two one-shots of different lengths: their sum, then the longer alone, then silence.
        Capture().Clear();
        Sound* first = OpenPcm("first", Constant(300, 8192));
        Sound* second = OpenPcm("second", Constant(600, 4096));
        Play(first);
        Play(second);
        ASSERT_EQ(kOk, Capture().Render(768));
        EXPECT_EQ(0.375f, Capture().At(0, 0));
        EXPECT_EQ(0.375f, Capture().At(299, 1));
        EXPECT_EQ(0.125f, Capture().At(300, 0));
        EXPECT_EQ(0.125f, Capture().At(599, 1));
        EXPECT_EQ(0.0f, Capture().At(600, 0));
    }

    TEST_F(Mixing, DelayedImpulseLandsOnItsClockFrame)
    {
        std::vector<int16_t> impulse(8, 0);
        impulse[0] = 16384;
        Sound* sound = OpenPcm("impulse", impulse);
        for (uint64_t offset : {0u, 1u, 100u, 255u, 256u, 300u})
        {
            Capture().Clear();
            uint64_t target = Clock() + 256 + offset;  // from the next block on: mid-block or on its edge
            Channel* channel = nullptr;
            ASSERT_EQ(kOk, m_System->playSound(sound, true, &channel));
            ASSERT_EQ(kOk, channel->setDelay(kDelayTypeDSPClockStart, uint32_t(target >> 32), uint32_t(target)));
            ASSERT_EQ(kOk, channel->setPaused(false));
            ASSERT_EQ(kOk, Capture().Render(1024));
            uint64_t first = Capture().FirstFrameClock();
            for (uint32_t f = 0; f < 1024; ++f)
                ASSERT_EQ(first + f == target ? 0.5f : 0.0f, Capture().At(f, 0)) << "target " << target << " frame clock " << first + f;
            m_System->update();
        }
    }

    TEST_F(Mixing, ClockCountsFramesMixedInSilence)
    {
        uint64_t start = Clock();
        for (int block = 1; block <= 3; ++block)
        {
            ASSERT_EQ(kOk, Capture().Render(256));
            EXPECT_EQ(start + 256u * uint64_t(block), Clock());
        }
        EXPECT_EQ(start, Capture().FirstFrameClock());
        // Part of a block: the rest is handed out by the next render without mixing again.
        Capture().Clear();
        ASSERT_EQ(kOk, Capture().Render(100));
        EXPECT_EQ(start + 1024u, Clock());
        ASSERT_EQ(kOk, Capture().Render(156));
        EXPECT_EQ(start + 1024u, Clock());
        EXPECT_EQ(start + 768u, Capture().FirstFrameClock());
        for (float sample : Capture().Samples())
            ASSERT_EQ(0.0f, sample);
    }

    struct EndRecord
    {
        int ends = 0;
        std::thread::id thread;
    };
    EndRecord s_End;
    Result RecordEnd(Channel*, ChannelCallbackType type, void*, void*)
    {
        if (type == kChannelCallbackEnd)
        {
            ++s_End.ends;
            s_End.thread = std::this_thread::get_id();
        }
        return kOk;
    }

    TEST_F(Mixing, StopSilencesAtOnceAndEndArrivesInTheNextUpdate)
    {
        Sound* sound = OpenPcm("long", Constant(48000, 16384));
        struct Case
        {
            const char* name;
            bool releaseSound;
        } cases[] = {{"stop", false}, {"release the sound", true}};
        for (const Case& c : cases)
        {
            if (c.releaseSound)
                sound = OpenPcm("long2", Constant(48000, 16384));
            s_End = EndRecord();
            Capture().Clear();
            Channel* channel = Play(sound);
            ASSERT_EQ(kOk, channel->setCallback(&RecordEnd));
            ASSERT_EQ(kOk, Capture().Render(256));
            EXPECT_EQ(0.5f, Capture().At(255, 0));
            if (c.releaseSound)
                ASSERT_EQ(kOk, sound->release());
            else
            {
                ASSERT_EQ(kOk, channel->stop());
            }
            bool playing = true;
            EXPECT_EQ(kErrInvalidObject, channel->isPlaying(&playing)) << c.name;
            ASSERT_EQ(kOk, Capture().Render(256));
            for (uint32_t f = 256; f < 512; ++f)
                ASSERT_EQ(0.0f, Capture().At(f, 0)) << c.name;
            EXPECT_EQ(0, s_End.ends) << c.name << ": the end waits for update";
            ASSERT_EQ(kOk, m_System->update());
            EXPECT_EQ(1, s_End.ends) << c.name;
            EXPECT_EQ(std::this_thread::get_id(), s_End.thread) << c.name;
            ASSERT_EQ(kOk, m_System->update());
            EXPECT_EQ(1, s_End.ends) << c.name << ": once";
        }
    }

    TEST_F(Mixing, OneShotEndsByItselfAndDeliversEnd)
    {
        s_End = EndRecord();
        Channel* channel = Play(OpenPcm("short", Constant(300, 16384)));
        ASSERT_EQ(kOk, channel->setCallback(&RecordEnd));
        ASSERT_EQ(kOk, Capture().Render(512));
        EXPECT_EQ(0.5f, Capture().At(299, 0));
        EXPECT_EQ(0.0f, Capture().At(300, 0));
        ASSERT_EQ(kOk, m_System->update());
        EXPECT_EQ(1, s_End.ends);
    }

    class Voices : public KitFixture
    {
    protected:
        void SetUp() override { Start(2, 1); }  // one real voice, two in all
    };

    TEST_F(Voices, LowerPriorityGoesVirtualAndAdvancesUntilNoSlotIsLeft)
    {


        System* system = m_System;
        Sound* bank = Open("voices", WriteSoundBank({MakePcm16Entry(Constant(48000, 16384), 1, 48000),
                                                              MakePcm16Entry(Constant(48000, 8192), 1, 48000)}),
                                   kModeCreateSample | kModeLoopOff);
        Sound* loud = nullptr;
        Sound* quiet = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(0, &loud));
        ASSERT_EQ(kOk, bank->getSubSound(1, &quiet));
        Channel* important = nullptr;
        Channel* minor = nullptr;
        ASSERT_EQ(kOk, system->playSound(quiet, true, &minor));
        ASSERT_EQ(kOk, minor->setPriority(200));
        ASSERT_EQ(kOk, system->playSound(loud, true, &important));
        ASSERT_EQ(kOk, important->setPriority(0));
        important->setPaused(false);
        minor->setPaused(false);
        CaptureOutput& capture = *system->getCaptureOutput();
        ASSERT_EQ(kOk, capture.Render(512));
        for (uint32_t f = 0; f < 512; f += 31)
            ASSERT_EQ(0.5f, capture.At(f, 0)) << "only the important voice is heard";
        bool isVirtual = false;
        ASSERT_EQ(kOk, minor->isVirtual(&isVirtual));
        EXPECT_TRUE(isVirtual);
        ASSERT_EQ(kOk, important->isVirtual(&isVirtual));
        EXPECT_FALSE(isVirtual);
        uint32_t position = 0;
        ASSERT_EQ(kOk, minor->getPosition(&position, kTimeUnitPCM));
        EXPECT_EQ(512u, position);
        Channel* third = nullptr;
        EXPECT_EQ(kErrChannelAlloc, system->playSound(loud, false, &third));
        EXPECT_EQ(nullptr, third);
        // Once the important voice stops, the virtual one is heard where it has got to.
        important->stop();
        capture.Clear();
        ASSERT_EQ(kOk, capture.Render(256));
        EXPECT_EQ(0.25f, capture.At(0, 0));
        ASSERT_EQ(kOk, minor->getPosition(&position, kTimeUnitPCM));
        EXPECT_EQ(768u, position);
    }
}
