// The system: configuration, drivers and outputs, object creation, playing, and the per-frame
// update that runs every callback on its caller's thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include "Platform/AudioKit/AudioKitInternal.h"
#include "Platform/AudioKit/Mixer.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace AudioKit
{
    namespace
    {
        const uint32_t kVersion = 0x00010000;
        const char* const kDriverName = "Vexel audio output";
        const Guid kDriverGuid = {{'V', 'X', 'A', 'U', 'D', 'I', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 1}};
        const float kSpeedOfSound = 340.0f;

        // Registers a kit thread with the collector for its lifetime, once, when the managed
        // runtime runs (DSP callbacks of script filters call managed code on it).
        class CollectorThreadScope
        {
        public:
            CollectorThreadScope() : m_Thread(GCIsInitialized() ? ManagedThreadAttach() : nullptr) {}
            ~CollectorThreadScope() { ManagedThreadDetach(m_Thread); }

        private:
            ManagedThread* m_Thread;
        };
    }

    int SpeakerModeChannels(int speakerMode)
    {
        switch (speakerMode)
        {
        case kSpeakerModeMono: return 1;
        case kSpeakerModeQuad: return 4;
        case kSpeakerModeSurround: return 5;
        case kSpeakerMode5Point1: return 6;
        case kSpeakerMode7Point1: return 8;
        default: return 2;
        }
    }

    Mutex& KitMutex(System* system)
    {
        return *static_cast<Mutex*>(system->m_Mutex);
    }

    // The paced mixer thread of the real-time and no-sound outputs: one block per block period.
    class OutputThread
    {
    public:
        explicit OutputThread(System* system) : m_System(system)
        {
            m_Thread.SetName("Audio mixer thread");
            m_Thread.Run(&Main, this);
        }
        ~OutputThread()
        {
            m_Quit.store(true);
            m_Thread.WaitForExit();
        }

    private:
        static void* Main(void* self)
        {
            static_cast<OutputThread*>(self)->Loop();
            return nullptr;
        }
        void Loop()
        {
            CollectorThreadScope collector;
            typedef std::chrono::steady_clock Clock;
            std::vector<float> block(size_t(m_System->m_BlockLength) * m_System->m_OutChannels);
            Clock::duration period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(m_System->m_BlockLength) / m_System->m_SampleRate));
            Clock::time_point next = Clock::now();
            while (!m_Quit.load())
            {
                {
                    Mutex::AutoLock lock(KitMutex(m_System));
                    m_System->MixBlock(block.data());
                }
                next += period;
                Clock::time_point now = Clock::now();
                if (next < now - period * 8)
                    next = now;  // fell far behind: do not try to catch up
                std::this_thread::sleep_until(next);
            }
        }

        System* m_System;
        Thread m_Thread;
        std::atomic<bool> m_Quit{false};
    };

    // Opens non-blocking sounds on its own thread; update() publishes what finished.
    class NonBlockingOpener
    {
    public:
        struct Job
        {
            Sound* sound;
            std::string name;
            Mode mode;
            CreateSoundExInfo info;
            Result result;
        };

        explicit NonBlockingOpener(System* system) : m_System(system)
        {
            m_Thread.SetName("Audio nonblocking thread (0)");
            m_Thread.Run(&Main, this);
        }
        ~NonBlockingOpener()
        {
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Quit = true;
            }
            m_Wake.notify_all();
            m_Thread.WaitForExit();
        }
        void Enqueue(const Job& job)
        {
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Queue.push_back(job);
            }
            m_Wake.notify_all();
        }
        // Waits until every queued open has run, then hands them over.
        std::vector<Job> TakeFinished()
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
            std::vector<Job> finished;
            finished.swap(m_Finished);
            return finished;
        }

    private:
        static void* Main(void* self)
        {
            static_cast<NonBlockingOpener*>(self)->Loop();
            return nullptr;
        }
        void Loop()
        {
            CollectorThreadScope collector;
            std::unique_lock<std::mutex> lock(m_Lock);
            while (true)
            {
                m_Wake.wait(lock, [this] { return m_Quit || !m_Queue.empty(); });
                if (m_Queue.empty())
                    break;
                Job job = m_Queue.front();
                m_Queue.pop_front();
                m_Busy = true;
                lock.unlock();
                job.result = SoundOpen::Run(m_System, job.sound, job.name, job.mode, job.info);
                lock.lock();
                m_Busy = false;
                m_Finished.push_back(job);
                m_Idle.notify_all();
            }
        }

        System* m_System;
        Thread m_Thread;
        std::mutex m_Lock;
        std::condition_variable m_Wake;
        std::condition_variable m_Idle;
        std::deque<Job> m_Queue;
        std::vector<Job> m_Finished;
        bool m_Busy = false;
        bool m_Quit = false;
    };

    namespace
    {
        void DestroySoundTree(Sound* sound);
    }

    System::System() : m_Mutex(new Mutex())
    {
        m_OutputUnit = new DSP(this, DSP::kOutput, "Output");
        m_Master = new ChannelGroup(this, "Master");
        m_OutputUnit->Connect(m_Master->m_Fader, false);
        m_Mixer = new Mixer(this);
    }

    System::~System()
    {
        delete m_Mixer;
        delete m_Master;
        delete m_OutputUnit;
        delete static_cast<Mutex*>(m_Mutex);
    }

    Result System::Create(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = new System();
        return kOk;
    }

    Result System::release()
    {
        close();
        delete m_Opener;  // runs what is queued before it ends
        m_Opener = nullptr;
        {
            Mutex::AutoLock lock(KitMutex(this));
            for (Sound* sound : m_Sounds)
                if (sound->m_OpenState.load() == kOpenStateLoading)
                    sound->m_OpenState.store(kOpenStateError);
            for (Sound* sound : std::vector<Sound*>(m_Sounds))
                DestroySoundTree(sound);
            m_Sounds.clear();
            for (Reverb3D* reverb : std::vector<Reverb3D*>(m_Reverbs))
                reverb->release();
            for (DSP* dsp : std::vector<DSP*>(m_DSPs))
                dsp->release();
            for (ChannelGroup* group : std::vector<ChannelGroup*>(m_Groups))
                group->release();
            for (Channel* channel : m_ChannelPool)
            {
                delete channel->m_Reader;
                delete channel;
            }
            m_ChannelPool.clear();
        }
        delete this;
        return kOk;
    }

    Result System::getVersion(uint32_t* version)
    {
        if (version == nullptr)
            return kErrInvalidParam;
        *version = kVersion;
        return kOk;
    }

    Result System::setFileSystem(FileOpenCallback open, FileCloseCallback close, FileReadCallback read, FileSeekCallback seek, int)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if ((open == nullptr) != (close == nullptr) || (open == nullptr) != (read == nullptr) || (open == nullptr) != (seek == nullptr))
            return kErrInvalidParam;
        m_Files = Files{open, close, read, seek, nullptr};
        return kOk;
    }

    Result System::getNumDrivers(int* count)
    {
        if (count == nullptr)
            return kErrInvalidParam;
        *count = m_Test.noDrivers ? 0 : 1;
        return kOk;
    }

    Result System::getDriverInfo(int id, char* name, int nameLength, Guid* guid)
    {
        int count = 0;
        getNumDrivers(&count);
        if (id < 0 || id >= count)
            return kErrInvalidParam;
        if (name != nullptr && nameLength > 0)
        {
            std::strncpy(name, kDriverName, size_t(nameLength) - 1);
            name[nameLength - 1] = 0;
        }
        if (guid != nullptr)
            *guid = kDriverGuid;
        return kOk;
    }

    Result System::getDriverCaps(int id, uint32_t* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
    {
        int count = 0;
        getNumDrivers(&count);
        if (id < 0 || id >= count)
            return kErrInvalidParam;
        if (caps != nullptr)
            *caps = kCapsOutputMultichannel;
        if (minFrequency != nullptr)
            *minFrequency = 8000;
        if (maxFrequency != nullptr)
            *maxFrequency = 192000;
        if (speakerMode != nullptr)
            *speakerMode = kSpeakerModeStereo;
        return kOk;
    }

    Result System::getDriver(int* driver)
    {
        if (driver == nullptr)
            return kErrInvalidParam;
        *driver = m_Driver;
        return kOk;
    }

    Result System::setDriver(int driver)
    {
        Mutex::AutoLock lock(KitMutex(this));
        int count = 0;
        getNumDrivers(&count);
        if (driver < 0 || (driver >= count && !(driver == 0 && count == 0)))
            return kErrInvalidParam;
        if (m_Test.setDriverResult != kOk)
            return m_Test.setDriverResult;
        m_Driver = driver;
        return kOk;
    }

    Result System::setOutput(OutputType output)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || output < kOutputRealtime || output > kOutputCapture)
            return kErrInvalidParam;
        m_Output = output;
        return kOk;
    }

    Result System::getOutput(OutputType* output)
    {
        if (output == nullptr)
            return kErrInvalidParam;
        *output = m_Output;
        return kOk;
    }

    Result System::setSpeakerMode(int speakerMode)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || speakerMode < kSpeakerModeRaw || speakerMode > kSpeakerModeMatrixStereo)
            return kErrInvalidParam;
        if (m_Test.speakerModeResult != kOk)
            return m_Test.speakerModeResult;
        m_SpeakerMode = speakerMode;
        m_OutChannels = SpeakerModeChannels(speakerMode);
        return kOk;
    }

    Result System::getSpeakerMode(int* speakerMode)
    {
        if (speakerMode == nullptr)
            return kErrInvalidParam;
        *speakerMode = m_SpeakerMode;
        return kOk;
    }

    Result System::setDSPBufferSize(uint32_t length, int numBuffers)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || length < 16 || length > 16384 || numBuffers < 2 || numBuffers > 16)
            return kErrInvalidParam;
        m_BlockLength = length;
        m_NumBuffers = numBuffers;
        return kOk;
    }

    Result System::getDSPBufferSize(uint32_t* length, int* numBuffers)
    {
        if (length != nullptr)
            *length = m_BlockLength;
        if (numBuffers != nullptr)
            *numBuffers = m_NumBuffers;
        return kOk;
    }

    Result System::setSoftwareFormat(int sampleRate, SoundFormat, int numOutputChannels, int maxInputChannels, Resampler)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || sampleRate < 8000 || sampleRate > 192000 || numOutputChannels < 0 || numOutputChannels > 8 ||
            maxInputChannels < 0 || maxInputChannels > 16)
            return kErrInvalidParam;
        if (m_Test.refusedSampleRate != 0 && sampleRate == m_Test.refusedSampleRate)
            return kErrInvalidParam;
        m_SampleRate = sampleRate;
        if (maxInputChannels > 0)
            m_MaxInputChannels = maxInputChannels;
        m_OutChannels = numOutputChannels > 0 ? numOutputChannels : SpeakerModeChannels(m_SpeakerMode);
        return kOk;
    }

    Result System::getSoftwareFormat(int* sampleRate, SoundFormat* format, int* numOutputChannels, int* maxInputChannels, Resampler* resampler, int* bits)
    {
        if (sampleRate != nullptr)
            *sampleRate = m_SampleRate;
        if (format != nullptr)
            *format = kSoundFormatPCMFloat;
        if (numOutputChannels != nullptr)
            *numOutputChannels = m_OutChannels;
        if (maxInputChannels != nullptr)
            *maxInputChannels = m_MaxInputChannels;
        if (resampler != nullptr)
            *resampler = kResamplerLinear;
        if (bits != nullptr)
            *bits = 32;
        return kOk;
    }

    Result System::setSoftwareChannels(int count)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || count < 0 || count > 4095)
            return kErrInvalidParam;
        m_SoftwareChannels = count;
        return kOk;
    }

    Result System::getSoftwareChannels(int* count)
    {
        if (count == nullptr)
            return kErrInvalidParam;
        *count = m_SoftwareChannels;
        return kOk;
    }

    Result System::init(int maxChannels, uint32_t, void*)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (m_Initialized || maxChannels < 1 || maxChannels > 4095)
            return kErrInvalidParam;
        if (m_Test.initResult != kOk && m_Output != kOutputNoSound)
            return m_Test.initResult;
        m_MaxChannels = maxChannels;
        m_Mixer->Configure();
        if (m_Opener == nullptr)
            m_Opener = new NonBlockingOpener(this);
        m_Initialized = true;
        if (m_Output == kOutputCapture)
        {
            m_Capture = new CaptureOutput();
            m_Capture->m_System = this;
            m_Capture->m_Channels = m_OutChannels;
        }
        else
        {
            m_Thread = new OutputThread(this);
        }
        return kOk;
    }

    Result System::close()
    {
        OutputThread* thread = nullptr;
        {
            Mutex::AutoLock lock(KitMutex(this));
            thread = m_Thread;
            m_Thread = nullptr;
        }
        delete thread;  // joins outside the lock the thread takes
        Mutex::AutoLock lock(KitMutex(this));
        // Every voice ends, and its owner hears of it, so nothing keeps a record of a dead voice.
        for (Channel* channel : m_ChannelPool)
            channel->EndVoice();
        DeliverEnds();
        for (Channel* channel : m_ChannelPool)
            channel->m_InUse = false;
        delete m_Capture;
        m_Capture = nullptr;
        m_Initialized = false;
        return kOk;
    }

    Result System::setStreamBufferSize(uint32_t size, TimeUnit unit)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (size == 0 || unit != kTimeUnitRawBytes)
            return kErrInvalidParam;
        m_StreamBufferSize = size;
        return kOk;
    }

    Result System::setCallback(SystemCallback callback)
    {
        Mutex::AutoLock lock(KitMutex(this));
        m_Callback = callback;
        return kOk;
    }

    Result System::set3DRolloffCallback(RolloffCallback callback)
    {
        Mutex::AutoLock lock(KitMutex(this));
        m_Rolloff = callback;
        return kOk;
    }

    Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (!(dopplerScale >= 0) || !(distanceFactor > 0) || !(rolloffScale >= 0))
            return kErrInvalidParamValue;
        m_DopplerScale = dopplerScale;
        m_DistanceFactor = distanceFactor;
        m_RolloffScale = rolloffScale;
        return kOk;
    }

    Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (dopplerScale != nullptr)
            *dopplerScale = m_DopplerScale;
        if (distanceFactor != nullptr)
            *distanceFactor = m_DistanceFactor;
        if (rolloffScale != nullptr)
            *rolloffScale = m_RolloffScale;
        return kOk;
    }

    Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (listener != 0)
            return kErrInvalidParam;
        if (position != nullptr)
            m_ListenerPosition = *position;
        if (velocity != nullptr)
            m_ListenerVelocity = *velocity;
        if (forward != nullptr)
            m_ListenerForward = *forward;
        if (up != nullptr)
            m_ListenerUp = *up;
        return kOk;
    }

    Result System::getMasterChannelGroup(ChannelGroup** group)
    {
        if (group == nullptr)
            return kErrInvalidParam;
        *group = m_Master;
        return kOk;
    }

    Result System::createChannelGroup(const char* name, ChannelGroup** group)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (group == nullptr)
            return kErrInvalidParam;
        ChannelGroup* made = new ChannelGroup(this, name);
        m_Groups.push_back(made);
        m_Master->addGroup(made);  // a new group plays into the master until moved
        *group = made;
        return kOk;
    }

    Result System::getDSPClock(uint32_t* high, uint32_t* low)
    {
        uint64_t clock = m_Clock.load(std::memory_order_relaxed);
        if (high != nullptr)
            *high = uint32_t(clock >> 32);
        if (low != nullptr)
            *low = uint32_t(clock);
        return kOk;
    }

    Result System::createDSP(const DSPDescription* description, DSP** dsp)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (description == nullptr || dsp == nullptr || description->numParameters < 0 ||
            (description->numParameters > 0 && description->parameterDescs == nullptr))
            return kErrInvalidParam;
        DSP* made = new DSP(this, DSP::kUser, description->name);
        made->m_Description = *description;
        made->m_State.pluginData = description->userData;
        for (int i = 0; i < description->numParameters; ++i)
            made->m_Parameters.push_back(description->parameterDescs[i].defaultValue);
        if (description->create != nullptr)
        {
            Result result = description->create(&made->m_State);
            if (result != kOk)
            {
                delete made;
                return result;
            }
        }
        m_DSPs.push_back(made);
        *dsp = made;
        return kOk;
    }

    namespace
    {
        // The one built-in effect: its output is its input times parameter 0.
        Result GainRead(DSPState* state, float* in, float* out, uint32_t length, int inChannels, int)
        {
            float gain = 1.0f;
            state->instance->getParameter(0, &gain, nullptr, 0);
            for (size_t i = 0, n = size_t(length) * size_t(inChannels); i < n; ++i)
                out[i] = in[i] * gain;
            return kOk;
        }
        DSPParameterDesc s_GainParameter{0.0f, 10.0f, 1.0f, "Gain", "x", "Linear gain"};
    }

    Result System::createDSPByType(int type, DSP** dsp)
    {
        if (dsp == nullptr)
            return kErrInvalidParam;
        *dsp = nullptr;
        if (type != kDSPTypeGain)
            return kErrFormat;
        DSPDescription description{};
        std::strncpy(description.name, "Gain", sizeof(description.name) - 1);
        description.read = &GainRead;
        description.numParameters = 1;
        description.parameterDescs = &s_GainParameter;
        return createDSP(&description, dsp);
    }

    Result System::createDSPByPlugin(uint32_t, DSP** dsp)
    {
        if (dsp != nullptr)
            *dsp = nullptr;
        return kErrPlugin;  // no effect plug-ins are loaded
    }

    namespace
    {
        void DestroySoundTree(Sound* sound)
        {
            sound->release();
        }
    }

    Result System::createSound(const char* name, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
    {
        if (sound == nullptr)
            return kErrInvalidParam;
        *sound = nullptr;
        Mutex::AutoLock lock(KitMutex(this));
        if (!m_Initialized)
            return kErrInvalidParam;
        if (m_Test.nextCreateSoundResult != kOk)
        {
            Result result = m_Test.nextCreateSoundResult;
            m_Test.nextCreateSoundResult = kOk;
            return result;
        }
        CreateSoundExInfo info{};
        if (exinfo != nullptr)
        {
            if (exinfo->size != int32_t(sizeof(CreateSoundExInfo)))
                return kErrInvalidParam;
            info = *exinfo;
        }
        if ((mode & kModeOpenUser) == 0 && name == nullptr)
            return kErrInvalidParam;
        Sound* made = new Sound(this);
        made->m_Mode = mode;
        made->m_UserData = info.userData;
        std::string path = name != nullptr ? name : "";
        if ((mode & kModeNonBlocking) != 0)
        {
            made->m_OpenState.store(kOpenStateLoading);
            m_Sounds.push_back(made);
            m_Opener->Enqueue(NonBlockingOpener::Job{made, path, mode, info, kOk});
            *sound = made;
            return kOk;
        }
        Result result = SoundOpen::Run(this, made, path, mode, info);
        if (result != kOk)
        {
            for (Sound* sub : made->m_SubSounds)
                delete sub;
            delete made;
            return result;
        }
        m_Sounds.push_back(made);
        *sound = made;
        return kOk;
    }

    Channel* System::AllocateChannel()
    {
        for (Channel* channel : m_ChannelPool)
            if (!channel->m_InUse)
                return channel;
        if (int(m_ChannelPool.size()) >= m_MaxChannels)
            return nullptr;
        Channel* channel = new Channel();
        channel->m_System = this;
        m_ChannelPool.push_back(channel);
        return channel;
    }

    Result System::StartVoice(Channel* channel, bool paused, ChannelGroup* group)
    {
        channel->m_InUse = true;
        channel->m_Playing = true;
        channel->m_Paused = paused;
        channel->m_Order = ++m_PlayOrder;
        channel->m_Group = group;
        group->m_Channels.push_back(channel);
        return kOk;
    }

    Result System::playSound(Sound* sound, bool paused, Channel** channel)
    {
        if (channel != nullptr)
            *channel = nullptr;
        Mutex::AutoLock lock(KitMutex(this));
        if (!m_Initialized || sound == nullptr || sound->m_System != this)
            return kErrInvalidParam;
        int state = sound->m_OpenState.load();
        if (state == kOpenStateLoading)
            return kErrNotReady;
        if (state == kOpenStateError || sound->m_Storage == nullptr || sound->m_Storage->kind == SoundStorage::kNone)
            return kErrInvalidParam;  // nothing to play: a failed open or a bank container
        if (m_Test.nextPlayResult != kOk)
        {
            Result result = m_Test.nextPlayResult;
            m_Test.nextPlayResult = kOk;
            return result;
        }
        // A stream feeds one voice: playing it again takes it from the older one.
        if (sound->m_Storage->kind == SoundStorage::kStream || sound->m_Storage->kind == SoundStorage::kUser)
            StopSoundChannels(sound);
        Channel* voice = AllocateChannel();
        if (voice == nullptr)
            return kErrChannelAlloc;
        voice->Reset();
        SoundStorage::Kind kind = sound->m_Storage->kind;
        if (kind == SoundStorage::kMemoryVorbis || kind == SoundStorage::kStream || kind == SoundStorage::kUser)
        {
            uint32_t window = std::max<uint32_t>(m_BlockLength * 2, 4096);
            voice->m_Reader = CreateVoiceReader(sound, sound->m_Storage, sound->m_Channels, window);
            if (voice->m_Reader == nullptr)
                return kErrFileBad;
        }
        voice->m_Sound = sound;
        voice->m_Mode = sound->m_Mode & (kModeLoopOff | kModeLoopNormal | kMode3D);
        if ((voice->m_Mode & (kModeLoopOff | kModeLoopNormal)) == 0)
            voice->m_Mode |= kModeLoopOff;
        voice->m_Frequency = float(sound->m_Frequency);
        voice->m_LoopStart = sound->m_LoopStart;
        voice->m_LoopEnd = sound->m_LoopEnd;
        StartVoice(voice, paused, m_Master);
        if (channel != nullptr)
            *channel = voice;
        return kOk;
    }

    Result System::playDSP(DSP* dsp, bool paused, Channel** channel)
    {
        if (channel != nullptr)
            *channel = nullptr;
        Mutex::AutoLock lock(KitMutex(this));
        if (!m_Initialized || dsp == nullptr || dsp->m_System != this || dsp->m_Kind != DSP::kUser || dsp->m_PlayingChannel != nullptr)
            return kErrInvalidParam;
        if (m_Test.nextPlayResult != kOk)
        {
            Result result = m_Test.nextPlayResult;
            m_Test.nextPlayResult = kOk;
            return result;
        }
        Channel* voice = AllocateChannel();
        if (voice == nullptr)
            return kErrChannelAlloc;
        voice->Reset();
        dsp->remove();
        voice->m_PlayDSP = dsp;
        dsp->m_PlayingChannel = voice;
        voice->m_Mode = kModeLoopOff;
        voice->m_Frequency = float(m_SampleRate);
        StartVoice(voice, paused, m_Master);
        if (channel != nullptr)
            *channel = voice;
        return kOk;
    }

    Result System::createReverb(Reverb3D** reverb)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (reverb == nullptr)
            return kErrInvalidParam;
        Reverb3D* made = new Reverb3D();
        made->m_System = this;
        made->m_Unit = new DSP(this, DSP::kReverb, "SFX Reverb");
        m_OutputUnit->Connect(made->m_Unit, false);
        m_Reverbs.push_back(made);
        *reverb = made;
        return kOk;
    }

    Result System::getChannelsPlaying(int* count)
    {
        Mutex::AutoLock lock(KitMutex(this));
        if (count == nullptr)
            return kErrInvalidParam;
        int playing = 0;
        for (Channel* channel : m_ChannelPool)
            playing += channel->Live() ? 1 : 0;
        *count = playing;
        return kOk;
    }

    void System::StopSoundChannels(Sound* sound)
    {
        for (Channel* channel : m_ChannelPool)
            if (channel->Live() && channel->m_Sound == sound)
                channel->EndVoice();
    }

    void System::ForgetDSP(DSP* dsp)
    {
        m_DSPs.erase(std::remove(m_DSPs.begin(), m_DSPs.end(), dsp), m_DSPs.end());
    }

    void System::ForgetGroup(ChannelGroup* group)
    {
        m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
    }

    void System::MixBlock(float* out)
    {
        m_Mixer->MixBlock(out);
    }

    namespace
    {
        Vector Sub(const Vector& a, const Vector& b) { return Vector{a.x - b.x, a.y - b.y, a.z - b.z}; }
        float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        // Left-handed, as the engine: up x forward points right.
        Vector Cross(const Vector& a, const Vector& b) { return Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    }

    void System::Update3D(Channel& channel)
    {
        Vector offset = Sub(channel.m_Position3D, m_ListenerPosition);
        float distance = std::sqrt(Dot(offset, offset));
        float gain = 1.0f;
        if (m_Rolloff != nullptr)
        {
            gain = m_Rolloff(&channel, distance);
        }
        else
        {
            float d = std::min(distance, channel.m_MaxDistance);
            if (d > channel.m_MinDistance)
                gain = channel.m_MinDistance / std::max(channel.m_MinDistance + m_RolloffScale * (d - channel.m_MinDistance), 1e-6f);
        }
        channel.m_DistanceGain = std::isfinite(gain) ? std::max(gain, 0.0f) : 1.0f;
        // Constant power over the azimuth; the spread widens the source toward the centre.
        Vector right = Cross(m_ListenerUp, m_ListenerForward);
        float rightLength = std::sqrt(Dot(right, right));
        float x = 0.0f;
        if (distance > 1e-6f && rightLength > 1e-6f)
            x = Dot(offset, right) / (distance * rightLength);
        x = std::clamp(x, -1.0f, 1.0f) * (1.0f - channel.m_Spread / 360.0f);
        float angle = (x + 1.0f) * 0.78539816f;
        channel.m_Gain3D[0] = std::cos(angle);
        channel.m_Gain3D[1] = std::sin(angle);
        // Doppler along the line from the listener to the source.
        float scale = m_DopplerScale * channel.m_DopplerLevel;
        channel.m_Doppler = 1.0f;
        if (distance > 1e-6f && scale > 0)
        {
            float listenerToward = Dot(m_ListenerVelocity, offset) / distance * scale;
            float sourceAway = Dot(channel.m_Velocity3D, offset) / distance * scale;
            float numerator = std::max(kSpeedOfSound + listenerToward, 0.0f);
            float denominator = std::max(kSpeedOfSound + sourceAway, 1.0f);
            channel.m_Doppler = std::clamp(numerator / denominator, 0.0f, 10.0f);
        }
    }

    Result System::update()
    {
        // Waiting for the queued opens happens outside the kit lock, so the mixer goes on.
        std::vector<NonBlockingOpener::Job> finished;
        if (m_Opener != nullptr && !m_Test.holdNonBlockingOpens)
            finished = m_Opener->TakeFinished();
        Mutex::AutoLock lock(KitMutex(this));
        {
            for (NonBlockingOpener::Job& job : finished)
            {
                Sound* sound = job.sound;
                sound->m_OpenState.store(job.result == kOk ? kOpenStateReady : kOpenStateError);
                if (job.result != kOk)
                {
                    for (Sound* sub : sound->m_SubSounds)
                        delete sub;
                    sound->m_SubSounds.clear();
                }
                if (sound->m_ReleaseWhenOpened)
                    sound->release();
            }
        }
        if (m_Test.deviceListChanged)
        {
            m_Test.deviceListChanged = false;
            if (m_Callback != nullptr)
                m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
        }
        for (Channel* channel : m_ChannelPool)
            if (channel->Live() && (channel->m_Mode & kMode3D) != 0)
                Update3D(*channel);
        for (Channel* channel : m_ChannelPool)
        {
            if (channel->Live() && channel->m_Virtual != channel->m_VirtualReported)
            {
                channel->m_VirtualReported = channel->m_Virtual;
                if (channel->m_Callback != nullptr)
                    channel->m_Callback(channel, kChannelCallbackVirtualVoice, reinterpret_cast<void*>(uintptr_t(channel->m_Virtual)), nullptr);
            }
        }
        DeliverEnds();
        return kOk;
    }

    void System::DeliverEnds()
    {
        // A callback may end further voices; they are delivered in the same call.
        for (size_t pass = 0; pass <= m_ChannelPool.size(); ++pass)
        {
            bool any = false;
            for (size_t i = 0; i < m_ChannelPool.size(); ++i)
            {
                Channel* channel = m_ChannelPool[i];
                if (!channel->m_EndPending)
                    continue;
                any = true;
                channel->m_EndPending = false;
                if (channel->m_Callback != nullptr)
                    channel->m_Callback(channel, kChannelCallbackEnd, nullptr, nullptr);
                channel->m_InUse = false;
            }
            if (!any)
                break;
        }
    }

    Result System::setVolumeRamp(bool enabled)
    {
        Mutex::AutoLock lock(KitMutex(this));
        m_VolumeRamp = enabled;
        return kOk;
    }

    CaptureOutput* System::getCaptureOutput()
    {
        return m_Capture;
    }

    uint32_t CaptureOutput::Frames() const
    {
        return uint32_t(m_Samples.size() / size_t(m_Channels));
    }

    void CaptureOutput::Clear()
    {
        m_Samples.clear();
    }

    Result CaptureOutput::Render(uint32_t frames)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        size_t channels = size_t(m_Channels);
        std::vector<float> block(size_t(m_System->m_BlockLength) * channels);
        while (frames > 0)
        {
            if (m_Leftover.empty())
            {
                m_LeftoverClock = m_System->m_Clock.load(std::memory_order_relaxed);
                m_System->MixBlock(block.data());
                m_Leftover = block;
            }
            if (m_Samples.empty())
                m_FirstClock = m_LeftoverClock;
            uint32_t available = uint32_t(m_Leftover.size() / channels);
            uint32_t take = std::min(frames, available);
            m_Samples.insert(m_Samples.end(), m_Leftover.begin(), m_Leftover.begin() + ptrdiff_t(take * channels));
            m_Leftover.erase(m_Leftover.begin(), m_Leftover.begin() + ptrdiff_t(take * channels));
            m_LeftoverClock += take;
            frames -= take;
        }
        return kOk;
    }

    bool CaptureOutput::WriteWav(const char* path) const
    {
        FILE* file = std::fopen(path, "wb");
        if (file == nullptr)
            return false;
        uint32_t rate = uint32_t(m_System->m_SampleRate);
        uint32_t dataBytes = uint32_t(m_Samples.size() * sizeof(float));
        uint16_t channels = uint16_t(m_Channels);
        uint8_t header[44];
        auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i)); };
        auto put16 = [&](int at, uint16_t v) { header[at] = uint8_t(v); header[at + 1] = uint8_t(v >> 8); };
        std::memcpy(header, "RIFF", 4);
        put32(4, 36 + dataBytes);
        std::memcpy(header + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 3);
        put16(22, channels);
        put32(24, rate);
        put32(28, rate * channels * 4);
        put16(32, uint16_t(channels * 4));
        put16(34, 32);
        std::memcpy(header + 36, "data", 4);
        put32(40, dataBytes);
        bool ok = std::fwrite(header, 1, sizeof(header), file) == sizeof(header) &&
                  std::fwrite(m_Samples.data(), 1, dataBytes, file) == dataBytes;
        return std::fclose(file) == 0 && ok;
    }
}
