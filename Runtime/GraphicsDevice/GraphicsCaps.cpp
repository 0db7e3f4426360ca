#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include <cstdio>

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

void InitDefaultGraphicsCaps(GraphicsCaps& caps) { caps = GraphicsCaps(); }

void SetupDerivedGraphicsCaps(GraphicsCaps& caps, int32_t systemMemoryMB)
{
    caps.hasPrePassLighting = caps.shaderLevel >= 30 && caps.hasRenderTextures && caps.supportsRenderTextureFormat[1] &&
                              caps.hasDepthCubeTextures && caps.hasTwoSidedStencil &&
                              (systemMemoryMB == 0 || systemMemoryMB >= 450);
    caps.hasDeferredShading = false;
}

namespace
{
std::string Format(const char* format, const GraphicsCaps& caps)
{
    char text[512];
    std::snprintf(text, sizeof(text), format, caps.rendererString.c_str(), caps.gles.majorVersion, caps.gles.minorVersion);
    return text;
}
}

std::string CheckGPUMinimumVersion(const GraphicsCaps& caps)
{
    const int32_t level = caps.gles.featureLevel;
    const int32_t version = caps.gles.majorVersion * 10 + caps.gles.minorVersion;
    if (level >= 6 && level <= 13)
        return version > 31 ? std::string()
                            : Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", caps);
    switch (level)
    {
        case 1:
            return version > 19 ? std::string()
                                : Format("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        case 2:
            if (version > 29)
                return std::string();
            if (version == 0)
                return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", caps);
            return Format("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        case 3:
        case 4:
            return version > 30 ? std::string()
                                : Format("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        default:
            return std::string();
    }
}

void ApplyGraphicsCapsProfile(GraphicsCaps& caps, GraphicsCapsProfile profile)
{
    InitDefaultGraphicsCaps(caps);
    caps.usesOpenGLES = true;
    caps.hasRenderTextures = caps.hasRenderToCubemap = caps.hasRenderTextureMipMaps = true;
    caps.supportsRenderTextureFormat[0] = true;
    caps.hasTwoSidedStencil = true;
    caps.isDesktopGL = false;
    caps.supportsTextureFormat[5] = caps.supportsTextureFormat[2] = caps.supportsTextureFormat[6] = false;
    switch (profile)
    {
        case kGraphicsCapsProfileIOSES2:
            // An ES 2 iPhone GPU: PVRTC only, restricted non-power-of-two textures.
            caps.rendererString = "PowerVR SGX 543";
            caps.gles.featureLevel = 1;
            caps.gles.majorVersion = 2;
            caps.isOpenGLES2 = true;
            caps.shaderLevel = 30;
            caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
            caps.npotSupport = caps.npotRenderTextureSupport = 1;
            caps.requiresPOTCompressedTextures = true;
            for (int f = 30; f <= 33; ++f)
                caps.supportsTextureFormat[f] = true;
            break;
        case kGraphicsCapsProfileIOSES3:
            caps.rendererString = "Apple A7 GPU";
            caps.gles.featureLevel = 2;
            caps.gles.majorVersion = 3;
            caps.shaderLevel = 40;
            caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
            caps.npotSupport = caps.npotRenderTextureSupport = 2;
            caps.has3DTextures = caps.hasDepthCubeTextures = true;
            for (int f = 30; f <= 34; ++f)
                caps.supportsTextureFormat[f] = true;
            for (int f = 41; f <= 47; ++f)
                caps.supportsTextureFormat[f] = true;
            break;
        case kGraphicsCapsProfileMesa:
            // The software rasteriser of this machine at an ES 3.1 context: ETC2 and EAC, no DXT.
            caps.rendererString = "llvmpipe";
            caps.gles.featureLevel = 3;
            caps.gles.majorVersion = 3;
            caps.gles.minorVersion = 1;
            caps.shaderLevel = 50;
            caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 16384;
            caps.npotSupport = caps.npotRenderTextureSupport = 2;
            caps.has3DTextures = caps.hasComputeShaders = caps.hasDepthCubeTextures = true;
            caps.supportsTextureFormat[34] = true;
            for (int f = 41; f <= 47; ++f)
                caps.supportsTextureFormat[f] = true;
            break;
    }
}
