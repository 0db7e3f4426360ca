// The textures' part of a super-sampled screenshot: for the capture every live texture's mip bias
// and the global anisotropic limits are saved, the limits raised to 16 and each 2D texture with
// mip levels sharpened by -1 - log2(factor); the end restores them. Main thread only.
#pragma once
#include <cstdint>

void BeginTextureSuperSampling(int32_t superSize);
void EndTextureSuperSampling();
