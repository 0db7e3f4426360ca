#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
    const char* const kReverbZoneSource = "Runtime/Audio/AudioReverbZone";
}

AudioReverbZone::~AudioReverbZone() { Release(); }

void AudioReverbZone::Activate()
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr && !manager->m_DisableAudio ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return;
    if (m_Reverb == nullptr)
    {
        const AudioKit::Result result = system->createReverb(&m_Reverb);
        if (result != AudioKit::kOk)
        {
            m_Reverb = nullptr;
            AudioLog(kAudioLogError, AudioKit::ResultString(result));
            return;
        }
    }
    VEXEL_AUDIO_CHECK_TEXT(kReverbZoneSource, m_Reverb->setActive(true), "m_Reverb->setActive(true)");
    manager->RerouteReverb();
    Place();
    VEXEL_AUDIO_CHECK(kReverbZoneSource, system->update());
}

void AudioReverbZone::Update()
{
    if (m_Reverb != nullptr)
        Place();
}

void AudioReverbZone::Place()
{
    const AudioKit::Vector position{m_Position.x, m_Position.y, m_Position.z};
    VEXEL_AUDIO_CHECK_TEXT(kReverbZoneSource, m_Reverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance),
                           "m_Reverb->set3DAttributes(&pos, m_MinDistance, m_MaxDistance)");
    AudioKit::ReverbProperties properties = m_Properties;
    if (m_Preset >= 0 && m_Preset < AudioKit::kReverbPresetCount)
        AudioKit::GetReverbPreset(m_Preset, &properties);
    VEXEL_AUDIO_CHECK_TEXT(kReverbZoneSource, m_Reverb->setProperties(&properties), "m_Reverb->setProperties(&properties)");
}

void AudioReverbZone::Release()
{
    if (m_Reverb == nullptr)
        return;
    VEXEL_AUDIO_CHECK(kReverbZoneSource, m_Reverb->release());
    m_Reverb = nullptr;
}
