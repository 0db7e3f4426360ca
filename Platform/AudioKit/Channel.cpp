// Channels (voices) and sounds: their settings as the mixer reads them.
#include <algorithm>
#include <cmath>
#include "Platform/AudioKit/AudioKitInternal.h"

namespace AudioKit
{
// A voice that stopped or finished answers kErrInvalidObject until its slot is reused.
#define AUDIOKIT_LIVE_CHANNEL()                      \
    Mutex::AutoLock lock(KitMutex(m_System));        \
    if (!Live())                                     \
        return kErrInvalidObject

    void Channel::Reset()
    {
        System* system = m_System;
        *this = Channel();
        m_System = system;
    }

    void Channel::EndVoice()
    {
        if (!m_Playing)
            return;
        m_Playing = false;
        m_EndPending = true;
        if (m_Group != nullptr)
            m_Group->m_Channels.erase(std::remove(m_Group->m_Channels.begin(), m_Group->m_Channels.end(), this), m_Group->m_Channels.end());
        m_Group = nullptr;
        if (m_PlayDSP != nullptr)
            m_PlayDSP->m_PlayingChannel = nullptr;
        m_PlayDSP = nullptr;
        m_Sound = nullptr;
        delete m_Reader;
        m_Reader = nullptr;
    }

    Result Channel::setUserData(void* userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (!m_InUse)
            return kErrInvalidObject;
        m_UserData = userData;
        return kOk;
    }

    Result Channel::getUserData(void** userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (!m_InUse)
            return kErrInvalidObject;
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_UserData;
        return kOk;
    }

    Result Channel::setCallback(ChannelCallback callback)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (!m_InUse)
            return kErrInvalidObject;
        m_Callback = callback;
        return kOk;
    }

    Result Channel::setFrequency(float frequency)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (!std::isfinite(frequency))
            return kErrInvalidParamValue;
        m_Frequency = frequency;
        return kOk;
    }

    Result Channel::getFrequency(float* frequency)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (frequency == nullptr)
            return kErrInvalidParam;
        *frequency = m_Frequency;
        return kOk;
    }

    Result Channel::setVolume(float volume)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (std::isnan(volume))
            return kErrInvalidParamValue;
        m_Volume = std::max(0.0f, volume);
        return kOk;
    }

    Result Channel::getVolume(float* volume)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (volume == nullptr)
            return kErrInvalidParam;
        *volume = m_Volume;
        return kOk;
    }

    Result Channel::setPaused(bool paused)
    {
        AUDIOKIT_LIVE_CHANNEL();
        m_Paused = paused;
        return kOk;
    }

    Result Channel::getPaused(bool* paused)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (paused == nullptr)
            return kErrInvalidParam;
        *paused = m_Paused;
        return kOk;
    }

    Result Channel::stop()
    {
        AUDIOKIT_LIVE_CHANNEL();
        EndVoice();
        return kOk;
    }

    Result Channel::isPlaying(bool* playing)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (playing == nullptr)
            return kErrInvalidParam;
        *playing = true;
        return kOk;
    }

    Result Channel::isVirtual(bool* isVirtual)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (isVirtual == nullptr)
            return kErrInvalidParam;
        *isVirtual = m_Virtual;
        return kOk;
    }

    Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (position != nullptr)
            m_Position3D = *position;
        if (velocity != nullptr)
            m_Velocity3D = *velocity;
        return kOk;
    }

    Result Channel::get3DAttributes(Vector* position, Vector* velocity)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (position != nullptr)
            *position = m_Position3D;
        if (velocity != nullptr)
            *velocity = m_Velocity3D;
        return kOk;
    }

    Result Channel::set3DDopplerLevel(float level)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (!(level >= 0 && level <= 5))
            return kErrInvalidParamValue;
        m_DopplerLevel = level;
        return kOk;
    }

    Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (!(minDistance >= 0) || !(maxDistance >= minDistance))
            return kErrInvalidParamValue;
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
        return kOk;
    }

    Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (minDistance != nullptr)
            *minDistance = m_MinDistance;
        if (maxDistance != nullptr)
            *maxDistance = m_MaxDistance;
        return kOk;
    }

    Result Channel::set3DPanLevel(float level)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (std::isnan(level))
            return kErrInvalidParamValue;
        m_PanLevel3D = std::clamp(level, 0.0f, 1.0f);
        return kOk;
    }

    Result Channel::set3DSpread(float degrees)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (std::isnan(degrees))
            return kErrInvalidParamValue;
        m_Spread = std::clamp(degrees, 0.0f, 360.0f);
        return kOk;
    }

    Result Channel::set3DConeOrientation(const Vector* orientation)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (orientation == nullptr)
            return kErrInvalidParam;
        m_ConeOrientation = *orientation;
        return kOk;
    }

    Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (!(insideAngle >= 0 && outsideAngle >= insideAngle && outsideAngle <= 360 && outsideVolume >= 0 && outsideVolume <= 1))
            return kErrInvalidParamValue;
        m_ConeInside = insideAngle;
        m_ConeOutside = outsideAngle;
        m_ConeOutsideVolume = outsideVolume;
        return kOk;
    }

    Result Channel::setPan(float pan)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (std::isnan(pan))
            return kErrInvalidParamValue;
        m_Pan = std::clamp(pan, -1.0f, 1.0f);
        return kOk;
    }

    Result Channel::getPan(float* pan)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (pan == nullptr)
            return kErrInvalidParam;
        *pan = m_Pan;
        return kOk;
    }

    Result Channel::setChannelGroup(ChannelGroup* group)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (group == nullptr)
            group = m_System->m_Master;
        if (group->m_System != m_System)
            return kErrInvalidParam;
        if (m_Group != nullptr)
            m_Group->m_Channels.erase(std::remove(m_Group->m_Channels.begin(), m_Group->m_Channels.end(), this), m_Group->m_Channels.end());
        m_Group = group;
        group->m_Channels.push_back(this);
        return kOk;
    }

    Result Channel::getChannelGroup(ChannelGroup** group)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (group == nullptr)
            return kErrInvalidParam;
        *group = m_Group;
        return kOk;
    }

    Result Channel::setDelay(DelayType type, uint32_t high, uint32_t low)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (type < 0 || type >= kDelayTypeCount)
            return kErrInvalidParam;
        m_Delay[type] = uint64_t(high) << 32 | low;
        return kOk;
    }

    Result Channel::getDelay(DelayType type, uint32_t* high, uint32_t* low)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (type < 0 || type >= kDelayTypeCount)
            return kErrInvalidParam;
        if (high != nullptr)
            *high = uint32_t(m_Delay[type] >> 32);
        if (low != nullptr)
            *low = uint32_t(m_Delay[type]);
        return kOk;
    }

    Result Channel::setMute(bool mute)
    {
        AUDIOKIT_LIVE_CHANNEL();
        m_Mute = mute;
        return kOk;
    }

    Result Channel::getMute(bool* mute)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (mute == nullptr)
            return kErrInvalidParam;
        *mute = m_Mute;
        return kOk;
    }

    Result Channel::setPriority(int priority)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (priority < 0 || priority > 256)
            return kErrInvalidParamValue;
        m_Priority = priority;
        return kOk;
    }

    Result Channel::getPriority(int* priority)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (priority == nullptr)
            return kErrInvalidParam;
        *priority = m_Priority;
        return kOk;
    }

    Result Channel::setReverbProperties(const ReverbChannelProperties* properties)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (properties == nullptr)
            return kErrInvalidParam;
        m_Reverb = *properties;
        return kOk;
    }

    Result Channel::getReverbProperties(ReverbChannelProperties* properties)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (properties == nullptr)
            return kErrInvalidParam;
        *properties = m_Reverb;
        return kOk;
    }

    Result Channel::setPosition(uint32_t position, TimeUnit unit)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (m_Sound == nullptr)
            return kOk;  // a played DSP has no position
        uint64_t frame = m_Sound->ToFrames(position, unit);
        if (frame >= m_Sound->m_Frames && m_Sound->m_Frames > 0)
            return kErrInvalidParam;
        m_Position = double(frame);
        return kOk;
    }

    Result Channel::getPosition(uint32_t* position, TimeUnit unit)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (position == nullptr)
            return kErrInvalidParam;
        *position = m_Sound != nullptr ? m_Sound->FromFrames(uint64_t(std::max(0.0, m_Position)), unit) : 0;
        return kOk;
    }

    Result Channel::setMode(Mode mode)
    {
        AUDIOKIT_LIVE_CHANNEL();
        const Mode loopBits = kModeLoopOff | kModeLoopNormal;
        if ((mode & loopBits) != 0)
            m_Mode = (m_Mode & ~loopBits) | (mode & loopBits);
        if ((mode & kMode3D) != 0)
            m_Mode |= kMode3D;
        return kOk;
    }

    Result Channel::getMode(Mode* mode)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (mode == nullptr)
            return kErrInvalidParam;
        *mode = m_Mode;
        return kOk;
    }

    Result Channel::getCurrentSound(Sound** sound)
    {
        AUDIOKIT_LIVE_CHANNEL();
        if (sound == nullptr)
            return kErrInvalidParam;
        *sound = m_Sound;
        return kOk;
    }

#undef AUDIOKIT_LIVE_CHANNEL

    Sound::Sound(System* system) : m_System(system)
    {
    }

    Sound::~Sound()
    {
        delete m_Storage;
    }

    uint64_t Sound::ToFrames(uint32_t value, TimeUnit unit) const
    {
        switch (unit)
        {
        case kTimeUnitMS: return uint64_t(value) * uint64_t(std::max(m_Frequency, 0)) / 1000;
        case kTimeUnitPCMBytes: return value / (2 * uint64_t(std::max(m_Channels, 1)));
        case kTimeUnitRawBytes: return m_RawBytes > 0 ? uint64_t(double(value) / double(m_RawBytes) * double(m_Frames)) : 0;
        default: return value;
        }
    }

    uint32_t Sound::FromFrames(uint64_t frames, TimeUnit unit) const
    {
        uint64_t value = frames;
        switch (unit)
        {
        case kTimeUnitMS: value = m_Frequency > 0 ? frames * 1000 / uint64_t(m_Frequency) : 0; break;
        case kTimeUnitPCMBytes: value = frames * 2 * uint64_t(std::max(m_Channels, 1)); break;
        case kTimeUnitRawBytes: value = m_Frames > 0 ? uint64_t(double(frames) / double(m_Frames) * double(m_RawBytes)) : 0; break;
        default: break;
        }
        return uint32_t(std::min<uint64_t>(value, 0xFFFFFFFFu));
    }

#define AUDIOKIT_READY_SOUND()                                 \
    Mutex::AutoLock lock(KitMutex(m_System));                  \
    if (m_OpenState.load() == kOpenStateLoading)               \
        return kErrNotReady

    Result Sound::release()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (m_OpenState.load() == kOpenStateLoading)
        {
            // The opener still works on it: it is freed once the open ends.
            m_ReleaseWhenOpened = true;
            return kOk;
        }
        for (Sound* sub : std::vector<Sound*>(m_SubSounds))
            sub->release();
        if (m_Parent != nullptr)
            m_Parent->m_SubSounds.erase(std::remove(m_Parent->m_SubSounds.begin(), m_Parent->m_SubSounds.end(), this), m_Parent->m_SubSounds.end());
        m_System->StopSoundChannels(this);
        m_System->m_Sounds.erase(std::remove(m_System->m_Sounds.begin(), m_System->m_Sounds.end(), this), m_System->m_Sounds.end());
        delete this;
        return kOk;
    }

    Result Sound::getNumSubSounds(int* count)
    {
        AUDIOKIT_READY_SOUND();
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_SubSounds.size());
        return kOk;
    }

    Result Sound::getSubSound(int index, Sound** subSound)
    {
        AUDIOKIT_READY_SOUND();
        if (subSound == nullptr || index < 0 || size_t(index) >= m_SubSounds.size())
            return kErrInvalidParam;
        *subSound = m_SubSounds[size_t(index)];
        return kOk;
    }

    Result Sound::getLength(uint32_t* length, TimeUnit unit)
    {
        AUDIOKIT_READY_SOUND();
        if (length == nullptr)
            return kErrInvalidParam;
        *length = FromFrames(m_Frames, unit);
        return kOk;
    }

    Result Sound::getOpenState(OpenState* state)
    {
        if (state == nullptr)
            return kErrInvalidParam;
        *state = OpenState(m_OpenState.load());
        return kOk;
    }

    Result Sound::setLoopPoints(uint32_t start, TimeUnit startUnit, uint32_t end, TimeUnit endUnit)
    {
        AUDIOKIT_READY_SOUND();
        uint64_t first = ToFrames(start, startUnit);
        uint64_t last = ToFrames(end, endUnit);
        if (m_Frames == 0)
            return kErrInvalidParam;
        last = std::min(last, m_Frames - 1);
        if (first > last)
            return kErrInvalidParam;
        m_LoopStart = uint32_t(first);
        m_LoopEnd = uint32_t(last);
        return kOk;
    }

    Result Sound::getLoopPoints(uint32_t* start, TimeUnit startUnit, uint32_t* end, TimeUnit endUnit)
    {
        AUDIOKIT_READY_SOUND();
        if (start != nullptr)
            *start = FromFrames(m_LoopStart, startUnit);
        if (end != nullptr)
            *end = FromFrames(m_LoopEnd, endUnit);
        return kOk;
    }

    Result Sound::setUserData(void* userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_UserData = userData;
        return kOk;
    }

    Result Sound::getUserData(void** userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_UserData;
        return kOk;
    }

    Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
    {
        AUDIOKIT_READY_SOUND();
        if (type != nullptr)
            *type = m_Type;
        if (format != nullptr)
            *format = m_Format;
        if (channels != nullptr)
            *channels = m_Channels;
        if (bits != nullptr)
            *bits = BytesPerSample(m_Format) * 8;
        return kOk;
    }

    Result Sound::getDefaults(float* frequency)
    {
        AUDIOKIT_READY_SOUND();
        if (frequency == nullptr)
            return kErrInvalidParam;
        *frequency = float(m_Frequency);
        return kOk;
    }

    Result Sound::getMode(Mode* mode)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (mode == nullptr)
            return kErrInvalidParam;
        *mode = m_Mode;
        return kOk;
    }

    Result Sound::getSystemObject(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = m_System;
        return kOk;
    }

#undef AUDIOKIT_READY_SOUND
}
