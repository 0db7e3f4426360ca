// The runtime of a reverb zone: one kit 3D reverb at a position with a minimum and maximum
// distance, with a preset's properties (0 to 26, the kit's records) or the zone's own. No reverb
// zone class is registered, so nothing in the player makes one; the audio manager keeps those
// added, places them every frame and makes their reverbs again after a kit restart.
#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Foundation/Math/Vector3.h"

class AudioReverbZone
{
public:
    AudioReverbZone() = default;
    ~AudioReverbZone();
    AudioReverbZone(const AudioReverbZone&) = delete;
    AudioReverbZone& operator=(const AudioReverbZone&) = delete;

    // Makes the kit reverb when missing (a failure logs the kit's text), activates it, lets the
    // manager re-route it into the master group, places it and sets its properties.
    void Activate();
    // Places the reverb again (the zone may have moved).
    void Update();
    void Release();
    AudioKit::Reverb3D* GetKitReverb() const { return m_Reverb; }

    Vector3f m_Position{0, 0, 0};
    float m_MinDistance = 10;
    float m_MaxDistance = 15;
    int m_Preset = 1;                        // above 26: m_Properties
    AudioKit::ReverbProperties m_Properties{}; // the zone's own settings

private:
    void Place();
    AudioKit::Reverb3D* m_Reverb = nullptr;
};
