// The mixer of one system: runs under the kit lock, on the output thread or in CaptureOutput::Render.
#pragma once
#include <vector>
#include "Platform/AudioKit/AudioKitInternal.h"

namespace AudioKit
{
    class Mixer
    {
    public:
        explicit Mixer(System* system);
        ~Mixer();
        // Sizes the buffers for the system's block length and output channels.
        void Configure();
        // One block of m_BlockLength frames into out (interleaved output channels); advances
        // the DSP clock by the block.
        void MixBlock(float* out);

    private:
        const float* Process(DSP* unit);
        float* Buffer(float*& buffer);
        void SelectRealVoices();
        void RenderVoice(Channel& channel, float* dest);
        void MixInto(Channel& channel, const float* source, int channels, uint32_t frames, float* dest);
        float ReverbSendGain(const Channel& channel) const;
        float ReverbGain(const DSP* unit) const;

        System* m_System;
        uint64_t m_Tick = 0;
        uint64_t m_BlockClock = 0;
        std::vector<float> m_Zero;
        std::vector<float> m_Voice;
        std::vector<float> m_DSPOut;
        std::vector<float> m_ReverbSend;  // the voices' sends to the 3D reverbs this block
        std::vector<float> m_VoiceMix;
        std::vector<Channel*> m_Live;
    };
}
