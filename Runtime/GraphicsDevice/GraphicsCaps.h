// What the current graphics back end can do. Filled once by the back end when the device is
// created and only read afterwards.
#pragma once
#include <cstdint>
#include <string>

// The OpenGL ES back end's part: filled by its capability detection.
struct GraphicsCapsGLES
{
    int32_t featureLevel = 0;  // the GL context level (1 ES 2.0, 2 ES 3.0, 3 ES 3.1, 4 AEP, 6-13 core)
    bool hasES31Compatibility = false;
    bool hasES3Compatibility = false;
    bool hasES2Compatibility = false;
    bool isClamped = false;
    int32_t maxVertexAttribs = 0;
    int32_t maxSamples = 0;
    int32_t hasVertexTextures = 0;
    int32_t maxUniformBufferBindings = 0;
    int32_t maxTransformFeedbackBuffers = 0;
    int32_t maxShaderStorageBufferBindings = 0;
    int32_t maxAtomicCounterBufferBindings = 0;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    int32_t driverESMajorVersion = 0;
    const char* shaderLanguages[10] = {};
    int32_t shaderLanguageCount = 0;
    int32_t backBufferFormat = 0;
    int32_t bufferUploadTarget = 0;
    bool isPowerVR = false, isMali = false, isAdreno = false, isTegra = false, isIntel = false, isAMD = false;
    bool isVivante = false, isNvidia = false;
    bool discardOnRenderTargetBind = false;
    bool clearOnRenderTargetBind = false;
    bool hasSRGB = false, hasSRGBDecode = false, hasS3TCSRGB = false, hasPVRTCSRGB = false;
    bool useProgramBinaryCache = false;
    bool hasGeometryShader = false, hasTessellation = false;
    bool hasUniformBuffer = false, useUniformBuffers = false, hasBufferStorage = false;
    bool hasDebugLabel = false;
    // KHR_debug entry points for labels and debug output, and the debug output itself; left off by
    // the detection, set by a caller that wants the driver's messages.
    bool hasKHRDebug = false, useDebugOutput = false;
    bool hasFramebufferBlit = false, hasMultisampleResolve = false;
    int32_t drawFramebufferTarget = 0;
    bool hasSRGBWriteControl = false, hasBlitScaled = false, hasInvalidateFramebuffer = false;
    bool hasDrawBuffers = false, setDrawBuffersOnBind = false, hasDepth24 = false;
    int32_t textureSwizzleMode = 0;
    bool hasTextureStorage = false, hasAlphaFormats = false;
    bool hasHalfFloatLinearFilter = false, hasFloatLinearFilter = false, hasDepthLinearFilter = false;
    bool isNotES = false, hasTextureMultisample = false, hasTextureBaseLevel = false;
    bool useDesktopContextState = false, hasTextureStorageES2 = false, hasSamplerObjects = false;
    bool hasMapBuffer = false, hasMapBufferRange = false, hasQueryBufferObject = false, hasCopyBuffer = false;
    bool hasIndirectParameters = false, hasClearBufferObject = false, usePersistentDynamicVBO = false;
    bool useVertexArrayObjects = false, hasDrawIndirect = false, hasMultiDrawIndirect = false, hasDrawBaseVertex = false;
    bool hasPackedDepthStencil = false, hasStencilTexturing = false, hasFenceSync = false, isES3OrCore = false;
    bool rebindAfterSampleQuery = false, hasHighPrecisionFragment = false, hasShaderTextureLod = false;
    bool vivanteFormatVariant = false, hasTextureMaxLevel = false, bindBuffersToOwnTarget = false, isCore = false;
    bool hasClearDepthf = false, hasDisjointTimerQuery = false, hasReadFormatQuery = false;
    bool hasInternalFormatQuery2 = false, hasDirectStateAccess = false;
    bool hasNVDepthNonlinear = false, hasNVCoverageSample = false, hasRenderToMipLevels = false;
    int32_t majorVersion = 0, minorVersion = 0;
};

enum { kTextureFormatCount = 62, kRenderTextureFormatCount = 22 };

// The defaults are the conservative values from before any device; a back end overwrites them
// while it is created.
struct GraphicsCaps
{
    int32_t maxRenderTextureSize = 128;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRandomWriteTargets = 8;
    int32_t defaultRenderTextureFormat = 0;
    bool hasNativeQuads = false;
    // Immediate-mode batches are written into the dynamic vertex buffer instead of their own buffer.
    bool useDynamicVBOForImmediate = false;
    // Shader inputs of the immediate vertex start at 12 instead of 0.
    bool useHighImmediateInputs = false;
    bool hasHalfFloatRenderTargets = false;
    bool hasGPUSkinning = false;
    // Textures that change in parts are written into their CPU image and applied whole, instead of
    // device sub-uploads (the dynamic fonts' glyph atlas). No back end of this build asks for it.
    bool updateTexturesThroughCPUImage = false;

    // Filled from the driver by the back end.
    std::string rendererString, vendorString, driverVersionString, deviceVersionString, driverString;
    int32_t vendorID = 0, deviceID = 0;
    int32_t shaderLevel = 20;
    int32_t defaultedVertexChannels = 4;
    float videoMemoryMB = 16.0f;
    bool noRenderTextureFlipY = false;
    int32_t maxAnisotropy = 1;
    int32_t maxTextureUnits = 8, maxTextureImageUnits = 1, maxTextureCoords = 1;
    int32_t maxMRTs = 1;
    bool hasDeferredShadingHDR = false, hasAnisoFilter = false, hasMipLevelBias = false, hasMipMaxLevel = false;
    bool hasStereo = false, hasMultiSample = false, hasMultiSampleAutoResolve = false;
    bool hasColorFactorBlend = false, hasSeparateAlphaBlend = false, hasBlendSubtract = false, hasBlendMinMax = false;
    bool hasBlendAdvanced = false, hasBlendAdvancedCoherent = false, hasS3TCCompression = false, hasTimerQuery = false;
    bool hasRenderTextureMipMaps = false;
    // By texture-format number; the uncompressed formats 0 to 21 are supported until a back end says
    // otherwise, the compressed ones (DXT 10 to 12 among them) are not.
    bool supportsTextureFormat[kTextureFormatCount] = {true, true, true, true, true, true, true, true, true, true, false,
                                                       false, false, true, true, true, true, true, true, true, true, true};
    // By render-texture format number: 7 and 9 until a back end says otherwise.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {false, false, false, false, false, false, false, true, false, true};
    bool supportsRandomWriteFormat[kRenderTextureFormatCount] = {};
    bool usesOpenGLES = false, has3DTextures = false;
    int32_t npotSupport = 0, npotRenderTextureSupport = 0;
    bool hasSRGBReadWrite = false, hasComputeShaders = false, hasInstancing = false, hasNativePartialClear = false;
    bool hasRenderTextures = false, hasRenderToCubemap = false, hasRenderTo3DTexture = false, hasStencil = false;
    bool hasShadows = false, hasRenderTargetStencil = false, hasNativeDepthTexture = false;
    // Depth cube maps (a condition of the pre-pass lighting path).
    bool hasDepthCubeTextures = false;
    // Shadow-map restrictions and workarounds: no soft shadows; no cube shadow maps for point
    // lights; cube shadow maps keep their depth in ARGB32 colour; depth bias doubled for spot and
    // point lights; native shadow maps keep their bilinear filtering for hard shadows, or are
    // always point-filtered. No back end of this build sets them.
    bool disableSoftShadows = false, disableCubeShadowMaps = false, cubeShadowMapsInColor = false;
    bool doubleShadowDepthBias = false, keepShadowMapFiltering = false, pointFilterShadowMaps = false;
    bool hasStencilInDepthTexture = false, hasNativeShadowMaps = false, hasTiledGPU = false;
    bool hasHiddenSurfaceRemoval = false, hasTwoSidedStencil = false, usesCoreProfile = false;
    // A desktop OpenGL context (true until a back end says otherwise).
    bool isDesktopGL = true;
    bool hasTransformFeedback = false, hasHalfVertexFormat = false;
    int32_t sparseTextureSupport = 0;
    bool isOpenGLES2 = false, hasSRGBBlitDecode = false, hasSRGBBlitEncode = false;
    // With restricted non-power-of-two support, compressed textures must be powers of two.
    bool requiresPOTCompressedTextures = false;
    // Sample counts a render texture may have: bit n for each count n of 2, 4 and 8, per colour
    // format (and its sRGB form) and per depth format; -1 until a back end narrows them.
    int32_t sampleCountMask[kRenderTextureFormatCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t sampleCountMaskSRGB[kRenderTextureFormatCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t depthSampleCountMask[3] = {-1, -1, -1};
    // The device's clear can be limited to the viewport; without it partial clears draw a quad.
    bool hasViewportClear = true;
    // Cube and volume render textures may have mip levels.
    bool hasRenderToCubemapMipLevels = true, hasRenderTo3DMipLevels = true;
    // Device workarounds: every clear draws a quad; render textures keep their depth in a surface
    // that is not a sampleable texture.
    bool forceQuadClears = false, noDepthTextureForRenderTextures = false;
    // Derived right after device creation (SetupDerivedGraphicsCaps): camera rendering paths 2 and 3.
    bool hasPrePassLighting = false, hasDeferredShading = false;

    GraphicsCapsGLES gles;
};

GraphicsCaps& GetGraphicsCaps();

// Gives the record its values from before any device exists.
void InitDefaultGraphicsCaps(GraphicsCaps& caps);
// The flags derived from what the created device filled in; systemMemoryMB 0 when unknown. Pre-pass
// lighting needs shader level 30, render textures with the depth format, depth cube textures,
// two-sided stencil and 450 MB of memory (or an unknown amount); deferred shading is never allowed.
void SetupDerivedGraphicsCaps(GraphicsCaps& caps, int32_t systemMemoryMB);
// Empty when the device's GL version is new enough for its level, else the message that stops
// the player (naming the renderer and the version found).
std::string CheckGPUMinimumVersion(const GraphicsCaps& caps);

// Records of devices for tests and tools: what an iOS OpenGL ES 2 or ES 3 device and the Mesa
// driver of this machine report, applied over the defaults.
enum GraphicsCapsProfile
{
    kGraphicsCapsProfileIOSES2,
    kGraphicsCapsProfileIOSES3,
    kGraphicsCapsProfileMesa
};
void ApplyGraphicsCapsProfile(GraphicsCaps& caps, GraphicsCapsProfile profile);
