// The serialized form of AudioSource (version 4) with the conversions of older data, and of
// AudioListener, shared by every transfer backend.
#pragma once
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    const TransferMetaFlags kAlign = kTransferMetaAlignBytes;
    if constexpr (TransferFunction::IsReading())
    {
        if (!transfer.IsCurrentVersion())
            m_LoadedFromOlderVersion = true;
        if (transfer.IsOldVersion(1))
        {
            float minVolume = 0, maxVolume = 1, rolloffFactor = 1;
            transfer.Transfer(m_AudioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(m_Loop, "Loop");
            LoadFromVersion1(minVolume, maxVolume, rolloffFactor);
            return;
        }
    }
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", TransferMetaFlags(0x800 | kAlign));
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize", kAlign);
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones", kAlign);
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (TransferFunction::IsReading())
    {
        // Version 2 curves ran over the distance itself; later ones over distance / MaxDistance.
        if (transfer.IsOldVersion(2) && m_MaxDistance > 0)
            for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve})
            {
                for (Keyframe& key : curve->GetKeys())
                {
                    key.time *= 1.0f / m_MaxDistance;
                    key.inSlope *= m_MaxDistance;
                    key.outSlope *= m_MaxDistance;
                }
                curve->InvalidateCache();
            }
    }
}
