#include "Runtime/Objects/Misc/TargetFrameRate.h"

namespace
{
    int32_t s_TargetFrameRate = -1;
    TargetFrameRateListener s_Listener = nullptr;
}

int32_t GetTargetFrameRate() { return s_TargetFrameRate; }

void SetTargetFrameRate(int32_t frameRate)
{
    s_TargetFrameRate = frameRate;
    if (s_Listener != nullptr)
        s_Listener(frameRate);
}

void SetTargetFrameRateListener(TargetFrameRateListener listener) { s_Listener = listener; }
