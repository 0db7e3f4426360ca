// Video frames as native textures: the current frame's pixel buffer wrapped by the texture cache
// of the selected rendering API, sampled linearly with clamped edges under OpenGL ES. Used for
// video frames played to a texture and for camera frames. Main thread only.
#pragma once
#include <cstdint>
#include "Classes/Vexel/CVTextureCache.h"

class CMSampleBuffer;

struct CMVideoSampling
{
    CVObject* cvTextureCache;
    CVObject* cvTextureCacheTexture;
    CVPixelBuffer* cvImageBuffer;
};

// Clears the record and creates the texture cache.
void InitVideoSampling(CMVideoSampling* sampling);
// Releases the pixel buffer, the cache texture and the cache, in that order.
void ReleaseVideoSampling(CMVideoSampling* sampling);
// Wraps the sample buffer's image buffer as the current texture and answers its native texture
// (0 when it cannot be wrapped); width and height receive the buffer's size.
uintptr_t SampleVideoFrame(CMVideoSampling* sampling, CMSampleBuffer* sampleBuffer, int* width, int* height);
uintptr_t GetVideoSamplingTexture(CMVideoSampling* sampling);
