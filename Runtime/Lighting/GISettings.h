// GISettings: a scene's global realtime and baked GI parameters, stored in its lightmap settings
// (version 2; version 1 stored the environment's source as the flag "m_DynamicEnv").
#pragma once
#include <cstdint>
#include "Runtime/Objects/BaseClasses/TransferBase.h"

struct GISettings
{
    enum { kVersion = 2 };
    enum EnvironmentLightingMode : uint32_t { kEnvironmentRealtime = 0, kEnvironmentBaked = 1 };

    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;  // also scales the realtime part of light probes
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = kEnvironmentRealtime;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    // Realtime GI lights the environment too: realtime lightmaps on, and the environment realtime
    // or nothing baked.
    bool UsesRealtimeEnvironment() const
    {
        return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == kEnvironmentRealtime || !m_EnableBakedLightmaps);
    }

    static const char* GetTypeString() { return "GISettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_BounceScale, "m_BounceScale");
        transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
        transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
        transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
        transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
        transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
        transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            if (transfer.IsVersionSmallerOrEqual(1))
            {
                // Absent, the flag stays on: a realtime environment.
                bool dynamicEnvironment = true;
                transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
                m_EnvironmentLightingMode = dynamicEnvironment ? kEnvironmentRealtime : kEnvironmentBaked;
            }
    }
};
