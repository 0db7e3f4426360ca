#include "Runtime/Audio/SoundChannel.h"
#include <algorithm>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SoundManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    const char* const kSoundChannelSource = "Runtime/Audio/sound/SoundChannel";

    uint32_t ChannelTag()
    {
        static const uint32_t tag = AudioUserDataTag(SoundChannelInstance::UserDataTypeText());
        return tag;
    }

    AudioKit::Result Check(AudioKit::Result result, int line, const char* text) { return ReportAudioKitError(result, kSoundChannelSource, line, text); }
}

// The kit keeps an ended voice's slot until its end callback runs at the next System::update, and
// answers kErrInvalidObject to it meanwhile (a device's finished handle is invalid the same way).
// That answer on a bound channel means the voice played out: nothing more is sent to it.
AudioKit::Result SoundChannelInstance::Send(AudioKit::Result result, int line, const char* text)
{
    if (result == AudioKit::kErrInvalidObject && m_KitChannel != nullptr)
    {
        m_KitEnded = true;
        return result;
    }
    return Check(result, line, text);
}

SoundChannel::SoundChannel(WeakPtrSharedData* shared) : m_Shared(shared) {}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    if (m_Shared != nullptr)
        m_Shared->Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Shared != nullptr)
        m_Shared->Release();
}

SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SoundChannelInstance* instance = VEXEL_NEW(SoundChannelInstance, kMemAudio, sound, paused);
    WeakPtrSharedData* shared = instance->GetSharedData();
    shared->Retain();
    return SoundChannel(shared);
}

SoundChannelInstance* SoundChannel::Get() const
{
    return m_Shared != nullptr ? static_cast<SoundChannelInstance*>(m_Shared->GetObject()) : nullptr;
}

SoundChannelInstance* SoundChannel::operator->() const
{
    AudioMainThreadCheck("SoundChannelInstance* SoundChannel::operator->() const");
    return Get();
}

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused) : m_Paused(paused), m_Sound(sound)
{
    m_UserData = SoundUserDataGeneric{ChannelTag(), this, UserDataTypeText()};
    m_SoundNode.owner = m_WaitingNode.owner = m_ManagerNode.owner = this;
    m_Shared = VEXEL_NEW(WeakPtrSharedData, kMemAudio, kMemAudio, this);
    if (SoundManager* manager = GetSoundManager())
        manager->AddChannel(*this);
}

SoundChannelInstance::~SoundChannelInstance()
{
    if (m_Owner != nullptr)
    {
        SoundChannelOwner* owner = m_Owner;
        m_Owner = nullptr;
        owner->RemoveChannel(*this);
    }
    m_SoundNode.Unlink();
    m_WaitingNode.Unlink();
    m_ManagerNode.Unlink();
    m_Shared->SetObject(nullptr);
    m_Shared->Release();
    m_Sound.Release();
}

void SoundChannelInstance::SetKitChannel(AudioKit::Channel* channel)
{
    AudioMainThreadCheck("void SoundChannelInstance::SetKitChannel(AudioKit::Channel *)");
    m_KitChannel = channel;
    m_KitEnded = false;
    if (channel == nullptr)
        return;
    channel->setUserData(&m_UserData);
    channel->setCallback(&KitChannelCallback);
    channel->getFrequency(&m_BaseFrequency);
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    AudioMainThreadCheck("void SoundChannelInstance::ApplyBufferedParameters()");
    if (m_KitChannel == nullptr)
        return;
    m_Buffer.Apply(m_KitChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_Owner != nullptr)
        m_Owner->UpdateEffectActivity(false);
}

void SoundChannelInstance::ParameterBuffer::Apply(AudioKit::Channel* channel)
{
    if ((pendingOther & kAnyPending) == 0)
        return;
    pendingOther &= uint16_t(~kAnyPending);
    auto other = [&](uint16_t bits) { const bool set = (pendingOther & bits) != 0; pendingOther &= uint16_t(~bits); return set; };
    auto threeD = [&](uint16_t bits) { const bool set = (pending3D & bits) != 0; pending3D &= uint16_t(~bits); return set; };
    if (other(kMute))
        Check(channel->setMute(mute), __LINE__, "channel->setMute(mute)");
    if (threeD(k3DCallback))
        Check(channel->setCallback(callback), __LINE__, "channel->setCallback(callback)");
    if (other(kLoop))
        channel->setMode(loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff);
    if (other(kPositionPCM))
        Check(channel->setPosition(positionPCM, AudioKit::kTimeUnitPCM), __LINE__, "channel->setPosition(position_pcm, kTimeUnitPCM)");
    if (other(kPositionMS))
        Check(channel->setPosition(positionMS, AudioKit::kTimeUnitMS), __LINE__, "channel->setPosition(position_ms, kTimeUnitMS)");
    if (threeD(k3DChannelGroup))
        Check(channel->setChannelGroup(channelGroup), __LINE__, "channel->setChannelGroup(group)");
    if (other(kPriority))
        Check(channel->setPriority(priority), __LINE__, "channel->setPriority(priority)");
    if (other(kReverb))
        Check(channel->setReverbProperties(&reverb), __LINE__, "channel->setReverbProperties(&reverbproperties)");
    static const char* const kDelayTexts[AudioKit::kDelayTypeCount] = {
        "", "channel->setDelay(kDelayTypeDSPClockStart, delayhi[kDelayTypeDSPClockStart], delaylo[kDelayTypeDSPClockStart])",
        "channel->setDelay(kDelayTypeDSPClockEnd, delayhi[kDelayTypeDSPClockEnd], delaylo[kDelayTypeDSPClockEnd])",
        "channel->setDelay(kDelayTypeDSPClockPause, delayhi[kDelayTypeDSPClockPause], delaylo[kDelayTypeDSPClockPause])"};
    // Delay type 0 (milliseconds to the end) is never applied from the buffer.
    for (int type = AudioKit::kDelayTypeDSPClockStart; type < AudioKit::kDelayTypeCount; ++type)
        if (other(uint16_t((kDelayHighBase | kDelayLowBase) << type)))
            Check(channel->setDelay(AudioKit::DelayType(type), delayHigh[type], delayLow[type]), __LINE__, kDelayTexts[type]);
    if (other(kPan))
        Check(channel->setPan(pan), __LINE__, "channel->setPan(pan)");
    if ((pending3D & k3DPosition) != 0)
    {
        threeD(k3DPosition | k3DVelocity);
        Check(channel->set3DAttributes(&position, &velocity), __LINE__, "channel->set3DAttributes(&pos, &vel)");
    }
    if (threeD(k3DConeOrientation))
        Check(channel->set3DConeOrientation(&coneOrientation), __LINE__, "channel->set3DConeOrientation(&orientation)");
    if (threeD(k3DConeSettings))
        Check(channel->set3DConeSettings(coneInsideAngle, coneOutsideAngle, coneOutsideVolume), __LINE__,
              "channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
    if (threeD(k3DDopplerLevel))
        Check(channel->set3DDopplerLevel(dopplerLevel), __LINE__, "channel->set3DDopplerLevel(dopplerlevel)");
    if (threeD(k3DMinMaxDistance))
        Check(channel->set3DMinMaxDistance(minDistance, maxDistance), __LINE__, "channel->set3DMinMaxDistance(minDist, maxDist)");
    if (threeD(k3DPanLevel))
        Check(channel->set3DPanLevel(panLevel), __LINE__, "channel->set3DPanLevel(panlevel)");
    if (threeD(k3DSpread))
        Check(channel->set3DSpread(spread), __LINE__, "channel->set3DSpread(spread)");
}

void SoundChannelInstance::UpdateVolume()
{
    AudioMainThreadCheck("void SoundChannelInstance::UpdateVolume()");
    if (m_KitChannel == nullptr || m_KitEnded)
        return;
    float mixVolume = m_SourceVolume;
    if ((m_Flags & kFlagUseOneShotScale) != 0)
        mixVolume *= m_OneShotScale;
    Send(m_KitChannel->setVolume(mixVolume), __LINE__, "m_KitChannel->setVolume(mixVolume)");
}

void SoundChannelInstance::UpdatePitch()
{
    AudioMainThreadCheck("void SoundChannelInstance::UpdatePitch()");
    if (m_KitChannel != nullptr && !m_KitEnded)
        Send(m_KitChannel->setFrequency(m_Pitch * m_BaseFrequency), __LINE__, "m_KitChannel->setFrequency(m_Pitch * m_BaseFrequency)");
}

void SoundChannelInstance::UpdatePauseState()
{
    AudioMainThreadCheck("void SoundChannelInstance::UpdatePauseState()");
    if (m_KitChannel != nullptr && !m_KitEnded)
        Send(m_KitChannel->setPaused(m_Paused), __LINE__, "m_KitChannel->setPaused(paused)");
}

void SoundChannelInstance::Stop()
{
    AudioMainThreadCheck("void SoundChannelInstance::Stop()");
    if (m_WaitingNode.IsLinked())
    {
        if (m_Owner != nullptr)
        {
            SoundChannelOwner* owner = m_Owner;
            m_Owner = nullptr;
            owner->RemoveChannel(*this);
        }
        m_StopRequested = true;
    }
    // A voice that already played out only waits for its end callback.
    bool playing = false;
    if (m_KitChannel != nullptr && !m_KitEnded && isPlaying(&playing) == AudioKit::kOk && playing)
        Send(m_KitChannel->stop(), __LINE__, "m_KitChannel->stop()");
}

void SoundChannelInstance::Update()
{
    AudioMainThreadCheck("void SoundChannelInstance::Update()");
    if (m_KitChannel == nullptr || m_KitEnded)
        return;
    if ((m_Buffer.pendingOther & kPositionPCM) != 0 && m_KitChannel->setPosition(m_Buffer.positionPCM, AudioKit::kTimeUnitPCM) == AudioKit::kOk)
        m_Buffer.pendingOther &= uint16_t(~kPositionPCM);
    if ((m_Buffer.pendingOther & kPositionMS) != 0 && m_KitChannel->setPosition(m_Buffer.positionMS, AudioKit::kTimeUnitMS) == AudioKit::kOk)
        m_Buffer.pendingOther &= uint16_t(~kPositionMS);
}

AudioKit::Result SoundChannelInstance::KitChannelCallback(AudioKit::Channel* channel, AudioKit::ChannelCallbackType type, void*, void*)
{
    SoundUserDataGeneric* userData = nullptr;
    Check(channel->getUserData(reinterpret_cast<void**>(&userData)), __LINE__, "kitchannel->getUserData ((void**)&userData)");
    if (userData == nullptr || userData->tag != ChannelTag() || userData->instance == nullptr)
        return AudioKit::kOk;
    SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(userData->instance);
    if (type == AudioKit::kChannelCallbackVirtualVoice)
    {
        if (instance->m_Owner != nullptr)
            instance->m_Owner->UpdateEffectActivity(false);
        return AudioKit::kOk;
    }
    if (type != AudioKit::kChannelCallbackEnd)
        return AudioKit::kOk;
    if (instance->m_Owner != nullptr)
        instance->m_Owner->UpdateEffectActivity(false);
    Check(channel->setUserData(nullptr), __LINE__, "kitchannel->setUserData(NULL)");
    instance->m_KitChannel = nullptr;
    // A finished stream is let go by its clip at once.
    if (instance->m_Sound.IsStream())
        if (SampleClip* clip = instance->m_Sound.GetOwningClip())
            clip->ReleaseSoundIfCurrent(instance->m_Sound);
    VEXEL_DELETE(instance, kMemAudio);
    return AudioKit::kOk;
}

AudioKit::Result SoundChannelInstance::isPlaying(bool* playing)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::isPlaying(bool *)");
    if (m_KitChannel == nullptr)
    {
        *playing = false;
        return AudioKit::kOk;
    }
    *playing = false;
    if (m_KitEnded)
        return AudioKit::kErrInvalidObject;
    const AudioKit::Result result = m_KitChannel->isPlaying(playing);
    if (result == AudioKit::kErrInvalidObject)
        m_KitEnded = true;
    return result;
}

AudioKit::Result SoundChannelInstance::isVirtual(bool* isVirtual)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::isVirtual(bool *)");
    if (m_KitChannel == nullptr || m_KitEnded)
    {
        *isVirtual = true;
        return AudioKit::kOk;
    }
    return m_KitChannel->isVirtual(isVirtual);
}

AudioKit::Result SoundChannelInstance::getReverbProperties(AudioKit::ReverbChannelProperties* properties)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::getReverbProperties(AudioKit::ReverbChannelProperties *)");
    *properties = m_Buffer.reverb;
    return m_KitChannel != nullptr && !m_KitEnded ? m_KitChannel->getReverbProperties(properties) : AudioKit::kOk;
}

AudioKit::Result SoundChannelInstance::getDelay(AudioKit::DelayType type, uint32_t* high, uint32_t* low)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::getDelay(AudioKit::DelayType, unsigned int *, unsigned int *)");
    if (type < 0 || type >= AudioKit::kDelayTypeCount)
        return AudioKit::kErrInvalidParam;
    *high = m_Buffer.delayHigh[type];
    *low = m_Buffer.delayLow[type];
    return AudioKit::kOk;
}

bool SoundChannelInstance::Buffer3D(uint16_t bits)
{
    if (m_KitEnded)
        return true; // the value stays in the buffer; the ended voice takes no more
    if (m_KitChannel != nullptr)
    {
        m_Buffer.pending3D &= uint16_t(~bits);
        return false;
    }
    m_Buffer.pending3D |= bits;
    m_Buffer.pendingOther |= kAnyPending;
    return true;
}

bool SoundChannelInstance::BufferOther(uint16_t bits)
{
    if (m_KitEnded)
        return true; // the value stays in the buffer; the ended voice takes no more
    if (m_KitChannel != nullptr)
    {
        m_Buffer.pendingOther &= uint16_t(~bits);
        return false;
    }
    m_Buffer.pendingOther |= uint16_t(bits | kAnyPending);
    return true;
}

AudioKit::Result SoundChannelInstance::set3DAttributes(const AudioKit::Vector* position, const AudioKit::Vector* velocity)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::set3DAttributes(const AudioKit::Vector *, const AudioKit::Vector *)");
    uint16_t bits = 0;
    if (position != nullptr)
    {
        m_Buffer.position = *position;
        bits |= k3DPosition;
    }
    if (velocity != nullptr)
    {
        m_Buffer.velocity = *velocity;
        bits |= k3DVelocity;
    }
    if (Buffer3D(bits))
        return AudioKit::kOk;
    return Send(m_KitChannel->set3DAttributes(position, velocity), __LINE__, "m_KitChannel->set3DAttributes(pos, vel)");
}

AudioKit::Result SoundChannelInstance::set3DDopplerLevel(float level)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::set3DDopplerLevel(float)");
    m_Buffer.dopplerLevel = level;
    if (Buffer3D(k3DDopplerLevel))
        return AudioKit::kOk;
    return Send(m_KitChannel->set3DDopplerLevel(level), __LINE__, "m_KitChannel->set3DDopplerLevel(dopplerlevel)");
}

AudioKit::Result SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::set3DMinMaxDistance(float, float)");
    m_Buffer.minDistance = minDistance;
    m_Buffer.maxDistance = maxDistance;
    if (Buffer3D(k3DMinMaxDistance))
        return AudioKit::kOk;
    const float low = std::max(minDistance, 0.0f);
    return Send(m_KitChannel->set3DMinMaxDistance(low, std::max(maxDistance, low)), __LINE__, "m_KitChannel->set3DMinMaxDistance(minDist, maxDist)");
}

AudioKit::Result SoundChannelInstance::set3DPanLevel(float level)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::set3DPanLevel(float)");
    m_Buffer.panLevel = level;
    if (Buffer3D(k3DPanLevel))
        return AudioKit::kOk;
    return Send(m_KitChannel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)), __LINE__, "m_KitChannel->set3DPanLevel(panlevel)");
}

AudioKit::Result SoundChannelInstance::set3DSpread(float spread)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::set3DSpread(float)");
    m_Buffer.spread = spread;
    if (Buffer3D(k3DSpread))
        return AudioKit::kOk;
    return Send(m_KitChannel->set3DSpread(std::clamp(spread, 0.0f, 360.0f)), __LINE__, "m_KitChannel->set3DSpread(spread)");
}

AudioKit::Result SoundChannelInstance::setChannelGroup(AudioKit::ChannelGroup* group)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setChannelGroup(AudioKit::ChannelGroup *)");
    m_Buffer.channelGroup = group;
    if (Buffer3D(k3DChannelGroup))
        return AudioKit::kOk;
    return Send(m_KitChannel->setChannelGroup(group), __LINE__, "m_KitChannel->setChannelGroup(group)");
}

AudioKit::Result SoundChannelInstance::setDelay(AudioKit::DelayType type, uint32_t high, uint32_t low)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setDelay(AudioKit::DelayType, unsigned int, unsigned int)");
    if (type < 0 || type >= AudioKit::kDelayTypeCount)
        return AudioKit::kErrInvalidParam;
    m_Buffer.delayHigh[type] = high;
    m_Buffer.delayLow[type] = low;
    if (BufferOther(uint16_t((kDelayHighBase | kDelayLowBase) << type)))
        return AudioKit::kOk;
    return Send(m_KitChannel->setDelay(type, high, low), __LINE__, "m_KitChannel->setDelay(delaytype, delayhi, delaylo)");
}

AudioKit::Result SoundChannelInstance::setMute(bool mute)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setMute(bool)");
    m_Buffer.mute = mute;
    if (BufferOther(kMute))
        return AudioKit::kOk;
    return Send(m_KitChannel->setMute(mute), __LINE__, "m_KitChannel->setMute(mute)");
}

AudioKit::Result SoundChannelInstance::setPan(float pan)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setPan(float)");
    m_Buffer.pan = pan;
    if (BufferOther(kPan))
        return AudioKit::kOk;
    return Send(m_KitChannel->setPan(pan), __LINE__, "m_KitChannel->setPan(pan)");
}

AudioKit::Result SoundChannelInstance::setPriority(int priority)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setPriority(int)");
    m_Buffer.priority = priority;
    if (BufferOther(kPriority))
        return AudioKit::kOk;
    return Send(m_KitChannel->setPriority(priority), __LINE__, "m_KitChannel->setPriority(priority)");
}

AudioKit::Result SoundChannelInstance::setReverbProperties(const AudioKit::ReverbChannelProperties* properties)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::setReverbProperties(AudioKit::ReverbChannelProperties *)");
    if (properties == nullptr)
        return m_KitChannel != nullptr && !m_KitEnded ? m_KitChannel->setReverbProperties(properties) : AudioKit::kOk;
    m_Buffer.reverb = *properties;
    if (BufferOther(kReverb))
        return AudioKit::kOk;
    return Send(m_KitChannel->setReverbProperties(properties), __LINE__, "m_KitChannel->setReverbProperties(reverbproperties)");
}

AudioKit::Result SoundChannelInstance::SetPositionPCM(uint32_t position)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Buffer.positionPCM = position;
    if (BufferOther(kPositionPCM))
        return AudioKit::kOk;
    const AudioKit::Result result = m_KitChannel->setPosition(position, AudioKit::kTimeUnitPCM);
    if (result == AudioKit::kErrNotReady)
        m_Buffer.pendingOther |= uint16_t(kPositionPCM | kAnyPending); // retried by Update
    else
        Send(result, __LINE__, "result");
    return AudioKit::kOk;
}

AudioKit::Result SoundChannelInstance::SetLoop(bool loop)
{
    AudioMainThreadCheck("AudioKit::Result SoundChannelInstance::SetLoop(bool)");
    m_Buffer.loop = loop;
    if (BufferOther(kLoop))
        return AudioKit::kOk;
    return Send(m_KitChannel->setMode(loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff), __LINE__,
                 "m_KitChannel->setMode(loop ? kModeLoopNormal : kModeLoopOff)");
}
