#include "Classes/Vexel/CMVideoSampling.h"
#include "Classes/Vexel/GlesHelper.h"
#include "Platform/AVFoundation/AVAssetReader.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

#define VIDEO_GLES_CHECK() CheckGLESError("Classes/Vexel/CMVideoSampling", __LINE__)

void InitVideoSampling(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling{};
    sampling->cvTextureCache = CreateCVTextureCache();
}

void ReleaseVideoSampling(CMVideoSampling* sampling)
{
    CFRelease(sampling->cvImageBuffer);
    sampling->cvImageBuffer = nullptr;
    CFRelease(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    CFRelease(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
}

uintptr_t SampleVideoFrame(CMVideoSampling* sampling, CMSampleBuffer* sampleBuffer, int* width, int* height)
{
    CFRelease(sampling->cvImageBuffer);
    sampling->cvImageBuffer = CMSampleBufferGetImageBuffer(sampleBuffer);
    CFRetain(sampling->cvImageBuffer);
    const size_t w = sampling->cvImageBuffer != nullptr ? sampling->cvImageBuffer->GetWidth() : 0;
    const size_t h = sampling->cvImageBuffer != nullptr ? sampling->cvImageBuffer->GetHeight() : 0;
    if (width != nullptr)
        *width = int(w);
    if (height != nullptr)
        *height = int(h);
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        CFRelease(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    if (sampling->cvTextureCache != nullptr && sampling->cvImageBuffer != nullptr)
        sampling->cvTextureCacheTexture = CreateTextureFromCVTextureCache(sampling->cvTextureCache, sampling->cvImageBuffer, w, h);
    if (sampling->cvTextureCacheTexture == nullptr)
        return 0;
    const uintptr_t texture = GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    const RenderingAPI api = VexelSelectedRenderingAPI();
    DisplaySurfaceGL* gl = EngineGetDisplaySurfaceGL();
    if ((api == apiOpenGLES2 || api == apiOpenGLES3) && gl != nullptr)
    {
        const uint32_t previous = gl->GetBoundTexture();
        VIDEO_GLES_CHECK();
        gl->BindTexture(uint32_t(texture));
        VIDEO_GLES_CHECK();
        gl->SetLinearClampSampling();
        VIDEO_GLES_CHECK();
        gl->BindTexture(previous);
        VIDEO_GLES_CHECK();
    }
    return texture;
}

uintptr_t GetVideoSamplingTexture(CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr ? GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture) : 0;
}
