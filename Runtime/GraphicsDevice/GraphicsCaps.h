// What the current graphics back end can do. Filled once by the back end when the device is
// created and only read afterwards.
#pragma once
#include <cstdint>

struct GraphicsCapsGLES
{
    int32_t featureLevel = 0;  // the GL context level
    bool hasES31Compatibility = false;
    bool hasES3Compatibility = false;
    bool hasES2Compatibility = false;
};

struct GraphicsCaps
{
    int32_t maxRenderTextureSize = 4096;
    int32_t maxTextureSize = 4096;
    int32_t maxCubeMapSize = 4096;
    int32_t maxRandomWriteTargets = 8;
    int32_t defaultRenderTextureFormat = 0;
    bool hasNativeQuads = false;
    // Immediate-mode batches are written into the dynamic vertex buffer instead of their own buffer.
    bool useDynamicVBOForImmediate = false;
    // Shader inputs of the immediate vertex start at 12 instead of 0.
    bool useHighImmediateInputs = false;
    bool hasHalfFloatRenderTargets = false;
    bool hasGPUSkinning = false;
    GraphicsCapsGLES gles;
};

GraphicsCaps& GetGraphicsCaps();
