#include "Classes/Vexel/CVTextureCache.h"
#include <cstdio>
#include "Classes/VexelAppController.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalApi.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    const uint32_t kGLTexture2D = 0x0DE1, kGLRGBA = 0x1908, kGLBGRA = 0x80E1, kGLUnsignedByte = 0x1401;

    bool UsingMetal() { return VexelSelectedRenderingAPI() == apiMetal; }
}

CVObject* CreateCVTextureCache()
{
    CVReturn status;
    CVObject* cache = nullptr;
    if (UsingMetal())
    {
        CVMetalTextureCache* metal = nullptr;
        status = CVMetalTextureCacheCreate(nullptr, nullptr, static_cast<MetalDevice*>(ShellGetMetalDevice()), nullptr, &metal);
        cache = metal;
    }
    else
    {
        CVOpenGLESTextureCache* gles = nullptr;
        status = CVOpenGLESTextureCacheCreate(nullptr, nullptr, static_cast<EAGLContext*>(ShellGetMainScreenGLContext()), nullptr, &gles);
        cache = gles;
    }
    if (status != kCVReturnSuccess)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d", int(status));
        return nullptr;
    }
    return cache;
}

void FlushCVTextureCache(CVObject* cache)
{
    if (UsingMetal())
        CVMetalTextureCacheFlush(static_cast<CVMetalTextureCache*>(cache), 0);
    else
        CVOpenGLESTextureCacheFlush(static_cast<CVOpenGLESTextureCache*>(cache), 0);
}

CVObject* CreateTextureFromCVTextureCache(CVObject* cache, CVPixelBuffer* buffer, size_t width, size_t height)
{
    CVReturn status;
    CVObject* texture = nullptr;
    if (UsingMetal())
    {
        CVMetalTexture* metal = nullptr;
        status = CVMetalTextureCacheCreateTextureFromImage(nullptr, static_cast<CVMetalTextureCache*>(cache), buffer, nullptr,
                                                           kMetalPixelFormatBGRA8Unorm, width, height, 0, &metal);
        texture = metal;
    }
    else
    {
        CVOpenGLESTexture* gles = nullptr;
        status = CVOpenGLESTextureCacheCreateTextureFromImage(nullptr, static_cast<CVOpenGLESTextureCache*>(cache), buffer, nullptr, kGLTexture2D,
                                                              int32_t(kGLRGBA), int32_t(width), int32_t(height), kGLBGRA, kGLUnsignedByte, 0, &gles);
        texture = gles;
    }
    if (status != kCVReturnSuccess)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", int(status));
        return nullptr;
    }
    return texture;
}

uint32_t GetGLTextureFromCVTextureCache(CVObject* texture)
{
    if (UsingMetal())
        ShellReportProgrammingError("VexelSelectedRenderingAPI() != apiMetal");
    return CVOpenGLESTextureGetName(static_cast<CVOpenGLESTexture*>(texture));
}

void* GetMetalTextureFromCVTextureCache(CVObject* texture)
{
    if (!UsingMetal())
        ShellReportProgrammingError("VexelSelectedRenderingAPI() == apiMetal");
    return CVMetalTextureGetTexture(static_cast<CVMetalTexture*>(texture));
}

uintptr_t GetTextureFromCVTextureCache(CVObject* texture)
{
    if (UsingMetal())
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return uintptr_t(GetGLTextureFromCVTextureCache(texture));
}

CVPixelBuffer* CreatePixelBufferForTextureCache(size_t width, size_t height)
{
    CVPixelBufferAttributes attributes;
    attributes.pixelFormatType = kCVPixelFormatType_32BGRA;
    attributes.width = width;
    attributes.height = height;
    attributes.metalCompatibility = UsingMetal();
    attributes.openGLESCompatibility = !UsingMetal();
    attributes.ioSurfaceProperties = true;
    CVPixelBuffer* buffer = nullptr;
    CVPixelBufferCreate(nullptr, width, height, kCVPixelFormatType_32BGRA, &attributes, &buffer);
    return buffer;
}

CVObject* CreateCachedRenderTarget(CVObject* cache, size_t width, size_t height, CVPixelBuffer** pixelBuffer)
{
    CVPixelBuffer* buffer = CreatePixelBufferForTextureCache(width, height);
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return buffer != nullptr ? CreateTextureFromCVTextureCache(cache, buffer, width, height) : nullptr;
}
