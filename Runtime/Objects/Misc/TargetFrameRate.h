// The frame rate that scripts ask for (-1: the platform default). The shell derives its
// display-link interval from it; the player loop reads it for the frame time.
#pragma once
#include <cstdint>

int32_t GetTargetFrameRate();
void SetTargetFrameRate(int32_t frameRate);

// The shell's listener, told of every change.
typedef void (*TargetFrameRateListener)(int32_t frameRate);
void SetTargetFrameRateListener(TargetFrameRateListener listener);
