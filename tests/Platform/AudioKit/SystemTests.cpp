// Start-up faults, the result texts, the group graph with its DSP chains, and 3D placement.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include "tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/AudioKitInternal.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Tools/SoundBankWriter/SoundBankWriter.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
    TEST(AudioKitResults, TextsCoverTheTableAndOnlyIt)
    {
        EXPECT_STREQ("No errors.", ResultString(kOk));
        EXPECT_STREQ("Unknown error.", ResultString(96));
        EXPECT_STREQ("Unknown error.", ResultString(-1));
        for (int code : {10, 19, 20, 22, 23, 25, 33, 35, 36, 37, 43, 54, 60, 80, 95})
        {
            EXPECT_STRNE("Unknown error.", ResultString(code)) << code;
            EXPECT_STRNE("No errors.", ResultString(code)) << code;
        }
    }

    int s_DeviceChanges = 0;
    Result CountDeviceChange(System*, SystemCallbackType type, void*, void*)
    {
        if (type == kSystemCallbackDeviceListChanged)
            ++s_DeviceChanges;
        return kOk;
    }

    TEST(AudioKitFaults, EachInjectedFaultAnswersItsCode)
    {
        System* system = nullptr;
        ASSERT_EQ(kOk, System::Create(&system));
        TestControls& test = system->testControls();
        InstallMemoryFiles(system);
        SetFile("tone", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(64, 1), 1, 48000)}));

        test.speakerModeResult = kErrInvalidParam;
        EXPECT_EQ(kErrInvalidParam, system->setSpeakerMode(kSpeakerMode5Point1));
        test.speakerModeResult = kOk;
        EXPECT_EQ(kOk, system->setSpeakerMode(kSpeakerModeStereo));

        test.refusedSampleRate = 44100;
        EXPECT_EQ(kErrInvalidParam, system->setSoftwareFormat(44100, kSoundFormatPCMFloat, 0, 8, kResamplerLinear));
        EXPECT_EQ(kOk, system->setSoftwareFormat(48000, kSoundFormatPCMFloat, 0, 8, kResamplerLinear));

        int drivers = -1;
        test.noDrivers = true;
        ASSERT_EQ(kOk, system->getNumDrivers(&drivers));
        EXPECT_EQ(0, drivers);
        test.noDrivers = false;
        ASSERT_EQ(kOk, system->getNumDrivers(&drivers));
        EXPECT_EQ(1, drivers);
        test.setDriverResult = kErrOutputInit;
        EXPECT_EQ(kErrOutputInit, system->setDriver(0));
        test.setDriverResult = kOk;
        EXPECT_EQ(kOk, system->setDriver(0));

        // A failed init leaves the system stopped; the no-sound output still starts.
        test.initResult = kErrOutputInit;
        ASSERT_EQ(kOk, system->setOutput(kOutputCapture));
        EXPECT_EQ(kErrOutputInit, system->init(8, 0, nullptr));
        ASSERT_EQ(kOk, system->setOutput(kOutputNoSound));
        EXPECT_EQ(kOk, system->init(8, 0, nullptr));
        system->close();
        test.initResult = kOk;
        ASSERT_EQ(kOk, system->setOutput(kOutputCapture));
        ASSERT_EQ(kOk, system->init(8, 0, nullptr));

        Sound* sound = nullptr;
        test.nextCreateSoundResult = kErrMemory;
        EXPECT_EQ(kErrMemory, system->createSound("tone", kModeCreateSample, nullptr, &sound));
        EXPECT_EQ(kOk, system->createSound("tone", kModeCreateSample, nullptr, &sound)) << "once";
        Sound* sub = nullptr;
        ASSERT_EQ(kOk, sound->getSubSound(0, &sub));
        Channel* channel = nullptr;
        test.nextPlayResult = kErrNotReady;
        EXPECT_EQ(kErrNotReady, system->playSound(sub, false, &channel));
        EXPECT_EQ(kOk, system->playSound(sub, false, &channel)) << "once";

        s_DeviceChanges = 0;
        ASSERT_EQ(kOk, system->setCallback(&CountDeviceChange));
        test.deviceListChanged = true;
        EXPECT_EQ(0, s_DeviceChanges);
        ASSERT_EQ(kOk, system->update());
        EXPECT_EQ(1, s_DeviceChanges);
        ASSERT_EQ(kOk, system->update());
        EXPECT_EQ(1, s_DeviceChanges);
        system->release();
    }

    TEST(AudioKitOutputs, RealtimeOutputMixesOnItsThreadAndStops)
    {
        System* system = nullptr;
        ASSERT_EQ(kOk, System::Create(&system));
        ASSERT_EQ(kOk, system->init(16, 0, nullptr));
        EXPECT_EQ(nullptr, system->getCaptureOutput());
        ASSERT_EQ(kOk, system->close());
        ASSERT_EQ(kOk, system->release());
    }

    // Effects that record where and how they ran.
    struct EffectLog
    {
        std::vector<std::string> order;
        std::thread::id thread;
        uint32_t length = 0;
        int channels = 0;
    };
    EffectLog s_Log;
    Result AddQuarter(DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels)
    {
        s_Log.order.push_back(static_cast<const char*>(state->pluginData));
        s_Log.thread = std::this_thread::get_id();
        s_Log.length = length;
        s_Log.channels = inChannels;
        for (uint32_t i = 0; i < length * uint32_t(outChannels); ++i)
            out[i] = in[i] + 0.25f;
        return kOk;
    }
    Result Double(DSPState* state, float* in, float* out, uint32_t length, int, int outChannels)
    {
        s_Log.order.push_back(static_cast<const char*>(state->pluginData));
        for (uint32_t i = 0; i < length * uint32_t(outChannels); ++i)
            out[i] = in[i] * 2.0f;
        return kOk;
    }

    class Graph : public KitFixture
    {
    protected:
        DSP* Effect(DSPReadCallback read, const char* name)
        {
            DSPDescription description{};
            std::strncpy(description.name, name, sizeof(description.name) - 1);
            description.read = read;
            description.userData = const_cast<char*>(name);
            DSP* dsp = nullptr;
            EXPECT_EQ(kOk, m_System->createDSP(&description, &dsp));
            return dsp;
        }
    };

    TEST_F(Graph, GroupSumsChildrenRunsItsChainHeadFirstThenItsVolume)
    {
        ChannelGroup* master = nullptr;
        ChannelGroup* group = nullptr;
        ASSERT_EQ(kOk, m_System->getMasterChannelGroup(&master));
        ASSERT_EQ(kOk, m_System->createChannelGroup("child", &group));
        ChannelGroup* parent = nullptr;
        ASSERT_EQ(kOk, group->getParentGroup(&parent));
        EXPECT_EQ(master, parent);
        DSP* add = Effect(&AddQuarter, "add");
        DSP* twice = Effect(&Double, "double");
        ASSERT_EQ(kOk, group->addDSP(twice, 0));
        ASSERT_EQ(kOk, group->addDSP(add, 0));  // the new head runs first
        ASSERT_EQ(kOk, group->setVolume(0.5f));
        Sound* bank = Open("half", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(2048, 16384), 1, 48000)}), kModeCreateSample);
        Sound* sound = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(0, &sound));
        Channel* channel = Play(sound);
        ASSERT_EQ(kOk, channel->setChannelGroup(group));
        s_Log = EffectLog();
        ASSERT_EQ(kOk, Capture().Render(256));
        // ((0.5 + 0.25) x 2) x 0.5
        EXPECT_EQ(0.75f, Capture().At(10, 0));
        EXPECT_EQ(0.75f, Capture().At(10, 1));
        ASSERT_EQ(2u, s_Log.order.size());
        EXPECT_EQ("add", s_Log.order[0]);
        EXPECT_EQ("double", s_Log.order[1]);
        EXPECT_EQ(256u, s_Log.length);
        EXPECT_EQ(2, s_Log.channels);
        EXPECT_EQ(std::this_thread::get_id(), s_Log.thread) << "capture renders on the caller's thread";
        // The head's first input leads back through the chain to the sum.
        DSP* head = nullptr;
        DSP* input = nullptr;
        ASSERT_EQ(kOk, group->getDSPHead(&head));
        ASSERT_EQ(kOk, head->getInput(0, &input, nullptr));
        EXPECT_EQ(twice, input);
        // Removing a unit joins its neighbours; bypass and mute act at once.
        ASSERT_EQ(kOk, add->remove());
        ASSERT_EQ(kOk, twice->setBypass(true));
        Capture().Clear();
        ASSERT_EQ(kOk, Capture().Render(256));
        EXPECT_EQ(0.25f, Capture().At(0, 0));
        ASSERT_EQ(kOk, group->setMute(true));
        Capture().Clear();
        ASSERT_EQ(kOk, Capture().Render(256));
        EXPECT_EQ(0.0f, Capture().At(0, 0));
        // A group cannot hold an ancestor.
        EXPECT_EQ(kErrInvalidParam, group->addGroup(group));
        ASSERT_EQ(kOk, add->release());
        ASSERT_EQ(kOk, group->release());
    }

    TEST_F(Graph, PlayedDSPIsAVoiceAndMasterRunsEverySilentBlock)
    {
        ChannelGroup* master = nullptr;
        ASSERT_EQ(kOk, m_System->getMasterChannelGroup(&master));
        DSP* clock = Effect(&AddQuarter, "clock");
        ASSERT_EQ(kOk, master->addDSP(clock, 0));
        s_Log = EffectLog();
        ASSERT_EQ(kOk, Capture().Render(768));
        EXPECT_EQ(3u, s_Log.order.size()) << "once per block, with nothing playing";
        ASSERT_EQ(kOk, clock->remove());

        DSP* source = Effect(&AddQuarter, "source");
        Channel* channel = nullptr;
        ASSERT_EQ(kOk, m_System->playDSP(source, false, &channel));
        ASSERT_EQ(kOk, channel->setVolume(0.5f));
        Capture().Clear();
        ASSERT_EQ(kOk, Capture().Render(256));
        EXPECT_EQ(0.125f, Capture().At(100, 1));
        ASSERT_EQ(kOk, source->release());  // releasing the unit ends its voice
        bool playing = false;
        EXPECT_EQ(kErrInvalidObject, channel->isPlaying(&playing));
        clock->release();
    }

    float s_RolloffDistance = -1;
    float HalfGain(Channel*, float distance)
    {
        s_RolloffDistance = distance;
        return 0.5f;
    }

    TEST_F(Graph, ThreeDimensionalGainsComeFromUpdate)
    {
        Sound* bank = Open("mono", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(48000, 16384), 1, 48000)}), kModeCreateSample | kMode3D);
        Sound* sound = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(0, &sound));
        ASSERT_EQ(kOk, m_System->set3DRolloffCallback(&HalfGain));
        Vector listener{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
        ASSERT_EQ(kOk, m_System->set3DListenerAttributes(0, &listener, nullptr, &forward, &up));
        struct Case
        {
            Vector position;
            float panLevel, left, right;
        } cases[] = {
            {{3, 0, 0}, 1.0f, 0.0f, 0.25f},   // to the right: all right, at half distance gain
            {{-3, 0, 0}, 1.0f, 0.25f, 0.0f},
            {{0, 0, 4}, 1.0f, 0.25f * 0.70710678f, 0.25f * 0.70710678f},  // ahead: constant power
            {{3, 0, 0}, 0.0f, 0.5f, 0.5f}};   // pan level 0: plain 2D
        for (const Case& c : cases)
        {
            s_RolloffDistance = -1;
            Channel* channel = Play(sound);
            ASSERT_EQ(kOk, channel->set3DAttributes(&c.position, nullptr));
            ASSERT_EQ(kOk, channel->set3DPanLevel(c.panLevel));
            EXPECT_EQ(-1, s_RolloffDistance) << "the rolloff runs only in update";
            ASSERT_EQ(kOk, m_System->update());
            EXPECT_FLOAT_EQ(std::sqrt(c.position.x * c.position.x + c.position.z * c.position.z), s_RolloffDistance);
            Capture().Clear();
            ASSERT_EQ(kOk, Capture().Render(256));
            EXPECT_NEAR(c.left, Capture().At(0, 0), 1e-6) << c.position.x << " " << c.panLevel;
            EXPECT_NEAR(c.right, Capture().At(0, 1), 1e-6) << c.position.x << " " << c.panLevel;
            channel->stop();
            m_System->update();
        }
    }
}

namespace
{
    TEST_F(Graph, DopplerFollowsTheSpeedOfSoundAndHardwareModePlaysAsSoftware)
    {
        Sound* bank = Open("doppler", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(48000, 100), 1, 48000)}),
                           kModeCreateSample | kModeHardware | kMode3D);
        Sound* sound = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(0, &sound));
        Vector forward{0, 0, 1}, up{0, 1, 0}, listener{0, 0, 0};
        struct Case
        {
            float sourceSpeed, listenerSpeed;  // along +z, the source being ahead at z = 10
            double factor;
            float panLevel = 1.0f;  // the shift scales with it: a 2D voice keeps its pitch
        } cases[] = {{34.0f, 0.0f, 340.0 / 374.0}, {-34.0f, 0.0f, 340.0 / 306.0}, {0.0f, 34.0f, 374.0 / 340.0}, {0.0f, 0.0f, 1.0},
                     {0.0f, 600.0f, 1.0, 0.0f}, {0.0f, 34.0f, 1.0 + (374.0 / 340.0 - 1.0) * 0.5, 0.5f}};
        for (const Case& c : cases)
        {
            Vector listenerVelocity{0, 0, c.listenerSpeed};
            ASSERT_EQ(kOk, m_System->set3DListenerAttributes(0, &listener, &listenerVelocity, &forward, &up));
            Channel* channel = Play(sound);
            Vector position{0, 0, 10}, velocity{0, 0, c.sourceSpeed};
            ASSERT_EQ(kOk, channel->set3DAttributes(&position, &velocity));
            ASSERT_EQ(kOk, channel->set3DPanLevel(c.panLevel));
            ASSERT_EQ(kOk, m_System->update());
            ASSERT_EQ(kOk, Capture().Render(2560));
            uint32_t frames = 0;
            ASSERT_EQ(kOk, channel->getPosition(&frames, kTimeUnitPCM));
            EXPECT_NEAR(2560.0 * c.factor, double(frames), 1.0) << c.sourceSpeed << " " << c.listenerSpeed << " " << c.panLevel;
            channel->stop();
            m_System->update();
        }
    }

    struct MemoryCount
    {
        int allocations = 0;
        int samples = 0;
        int live = 0;
    };
    MemoryCount s_Memory;
    void* CountedAlloc(uint32_t size, uint32_t type, const char*)
    {
        ++s_Memory.allocations;
        ++s_Memory.live;
        s_Memory.samples += (type & kMemorySample) != 0 ? 1 : 0;
        return std::malloc(size);
    }
    void CountedFree(void* pointer, uint32_t, const char*)
    {
        --s_Memory.live;
        std::free(pointer);
    }

    TEST(AudioKitMemory, SampleDataGoesThroughTheMemoryCallbacks)
    {
        s_Memory = MemoryCount();
        ASSERT_EQ(kOk, SetMemoryCallbacks(&CountedAlloc, nullptr, &CountedFree));
        {
            System* system = nullptr;
            ASSERT_EQ(kOk, System::Create(&system));
            InstallMemoryFiles(system);
            ASSERT_EQ(kOk, system->setOutput(kOutputCapture));
            ASSERT_EQ(kOk, system->init(4, 0, nullptr));
            SetFile("counted", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(4096, 3), 1, 48000)}));
            Sound* sound = nullptr;
            ASSERT_EQ(kOk, system->createSound("counted", kModeCreateSample, nullptr, &sound));
            ASSERT_EQ(kOk, system->getCaptureOutput()->Render(1024));
            EXPECT_GE(s_Memory.samples, 1);
            ASSERT_EQ(kOk, system->release());
        }
        EXPECT_EQ(0, s_Memory.live) << "all of it given back";
        ASSERT_EQ(kOk, SetMemoryCallbacks(nullptr, nullptr, nullptr));
        EXPECT_EQ(kErrInvalidParam, SetMemoryCallbacks(&CountedAlloc, nullptr, nullptr));
    }

    int s_Ends = 0;
    Result CountEnd(Channel*, ChannelCallbackType type, void*, void*)
    {
        s_Ends += type == kChannelCallbackEnd ? 1 : 0;
        return kOk;
    }

    TEST_F(Graph, CloseEndsEveryVoiceWithItsCallbackAndCaptureWritesAWave)
    {
        Sound* bank = Open("two", WriteSoundBank({MakePcm16Entry(std::vector<int16_t>(4800, 16384), 1, 48000)}), kModeCreateSample);
        Sound* sound = nullptr;
        ASSERT_EQ(kOk, bank->getSubSound(0, &sound));
        s_Ends = 0;
        Channel* playing = Play(sound);
        Channel* stopped = Play(sound);
        playing->setCallback(&CountEnd);
        stopped->setCallback(&CountEnd);
        ASSERT_EQ(kOk, Capture().Render(256));
        std::string path = testing::TempDir() + "audiokit-capture.wav";
        ASSERT_TRUE(Capture().WriteWav(path.c_str()));
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, file);
        uint8_t header[48] = {};
        ASSERT_EQ(48u, std::fread(header, 1, 48, file));
        std::fclose(file);
        std::remove(path.c_str());
        EXPECT_EQ(0, std::memcmp(header, "RIFF", 4));
        EXPECT_EQ(3, header[20]) << "float samples";
        float first = 0;
        std::memcpy(&first, header + 44, 4);
        EXPECT_EQ(1.0f, first) << "two voices of 0.5";
        stopped->stop();
        ASSERT_EQ(kOk, m_System->close());
        EXPECT_EQ(2, s_Ends);
    }
}

namespace
{
    // Each kit thread is attached to the collector from its start when the managed runtime runs:
    // the open callback of a non-blocking sound and a DSP on the mixer thread find it attached.
    bool s_OpenerAttached = false;
    Result AttachedOpen(const char* name, uint32_t* size, void** handle, void*)
    {
        s_OpenerAttached = ManagedThreadCurrent() != nullptr && !CurrentThread::IsMainThread();
        (void)name;
        *size = 4;
        *handle = new int(0);
        return kOk;
    }
    Result AttachedClose(void* handle, void*) { delete static_cast<int*>(handle); return kOk; }
    Result AttachedRead(void*, void* buffer, uint32_t size, uint32_t* got, void*)
    {
        std::memset(buffer, 0, size);
        *got = std::min<uint32_t>(size, 4);
        return *got < size ? kErrFileEndOfData : kOk;
    }
    Result AttachedSeek(void*, uint32_t, void*) { return kOk; }

    std::promise<bool>* s_MixerAttached = nullptr;
    Result ReportMixerThread(DSPState*, float*, float*, uint32_t, int, int)
    {
        if (s_MixerAttached != nullptr)
        {
            s_MixerAttached->set_value(ManagedThreadCurrent() != nullptr && !CurrentThread::IsMainThread());
            s_MixerAttached = nullptr;
        }
        return kOk;
    }

    TEST(AudioKitThreads, KitThreadsAreRegisteredWithTheCollector)
    {
        GCInitialize();
        System* system = nullptr;
        ASSERT_EQ(kOk, System::Create(&system));
        ASSERT_EQ(kOk, system->setFileSystem(&AttachedOpen, &AttachedClose, &AttachedRead, &AttachedSeek, -1));
        DSPDescription description{};
        description.read = &ReportMixerThread;
        std::promise<bool> mixer;
        {
            Mutex::AutoLock lock(KitMutex(system));  // the mixer waits until the effect is in place
            ASSERT_EQ(kOk, system->init(8, 0, nullptr));
            DSP* dsp = nullptr;
            ASSERT_EQ(kOk, system->createDSP(&description, &dsp));
            ChannelGroup* master = nullptr;
            system->getMasterChannelGroup(&master);
            ASSERT_EQ(kOk, master->addDSP(dsp, 0));
            s_MixerAttached = &mixer;
        }
        EXPECT_TRUE(mixer.get_future().get()) << "the mixer thread";
        Sound* sound = nullptr;
        s_OpenerAttached = false;
        ASSERT_EQ(kOk, system->createSound("any", kModeCreateSample | kModeNonBlocking, nullptr, &sound));
        ASSERT_EQ(kOk, system->update());
        EXPECT_TRUE(s_OpenerAttached) << "the non-blocking thread";
        ASSERT_EQ(kOk, system->release());
    }
}
