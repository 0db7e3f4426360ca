// Capability detection of the OpenGL ES back end: fills GraphicsCaps from the driver once.
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Utilities/PhysicalMemory.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
struct Detector
{
    GLESApi& api;
    const char* vendor;
    const char* renderer;
    const char* version;
    int32_t level;
    bool clamped;
    bool Has(const char* e) const { return api.HasExtension(e); }
    // An extension test that runs only when the context is not clamped.
    bool Free(const char* e) const { return !clamped && Has(e); }
    GLint Int(GLenum name) const
    {
        GLint v = 0;
        api.gl.glGetIntegerv(name, &v);
        return v;
    }
    bool ES() const { return IsGLESLevel(level); }
    bool ES2() const { return level == kGLContextLevelES2; }
    bool ES3() const { return IsGLES3Level(level); }
    bool ES31() const { return IsGLES31Level(level); }
    bool Core() const { return IsGLCoreLevel(level); }
    bool CoreAtLeast(int32_t l) const { return level >= l && level <= 13; }
    bool AEP() const { return level == kGLContextLevelES31AEP; }
};

bool InString(const char* s, const char* word) { return std::strstr(s, word) != nullptr; }

bool HasS3TC(const Detector& d)
{
    return !d.clamped && (d.Has("GL_EXT_texture_compression_s3tc") || d.Has("WEBGL_compressed_texture_s3tc") ||
                          d.Has("WEBKIT_WEBGL_compressed_texture_s3tc"));
}

int32_t BackBufferFormat(const Detector& d)
{
    if (d.Core())
        return 0;
    return (d.Int(GL_RED_BITS) == 5 && d.Int(GL_GREEN_BITS) == 6 && d.Int(GL_BLUE_BITS) == 5) ? 4 : 0;
}

float VideoMemoryMB()
{
    const int physical = GetPhysicalMemoryMB();
    const uint64_t mb = physical > 0 ? uint64_t(physical) : 0;
    uint64_t power = 1;
    while (power < mb)
        power <<= 1;
    return float(power) / 4.0f;
}

// The context version, and the feature level lowered to what the driver reports.
void DetectVersionAndLevel(Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    g.majorVersion = g.minorVersion = 0;
    if (d.ES2())
    {
        g.majorVersion = 2;
        g.minorVersion = 0;
    }
    else
    {
        g.majorVersion = d.Int(GL_MAJOR_VERSION);
        g.minorVersion = d.Int(GL_MINOR_VERSION);
        if (d.level >= 6)
        {
            int32_t supported = 13;
            if (g.majorVersion == 4)
                supported = g.minorVersion + 8;
            else if (g.majorVersion == 3)
                supported = g.minorVersion > 2 ? 7 : 6;
            if (supported < d.level)
                d.level = supported;
        }
    }
    g.featureLevel = d.level;
}

// Default vertex channels, the shader level of the feature level, no vendor or device id.
void DetectShaderLevel(const Detector& d, GraphicsCaps& caps)
{
    caps.defaultedVertexChannels = 0x86;
    caps.shaderLevel = d.ES2() ? 30 : d.ES3() ? (d.ES31() ? 50 : 40) : d.CoreAtLeast(11) ? 50 : d.CoreAtLeast(9) ? 41 : 40;
    caps.vendorID = caps.deviceID = 0;
}

// Driver strings, and the ES major version and driver text split from the version string.
void DetectDriverStrings(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.vendorString = d.vendor;
    caps.rendererString = d.renderer;
    caps.driverVersionString = d.version;
    g.isClamped = d.clamped;
    caps.driverString = "n/a";
    g.driverESMajorVersion = 0;
    {
        std::string pieces[4];
        int32_t count = 0;
        const char* at = d.version;
        while (*at != 0 && count < 4)
        {
            while (*at == ' ')
                ++at;
            if (*at == 0)
                break;
            if (count == 3)
            {
                pieces[count++] = at;
                break;
            }
            const char* end = std::strchr(at, ' ');
            pieces[count++] = end != nullptr ? std::string(at, end) : std::string(at);
            at = end != nullptr ? end : at + std::strlen(at);
        }
        if (count >= 3 && pieces[0] == "OpenGL" && pieces[1] == "ES")
        {
            g.driverESMajorVersion = std::atoi(pieces[2].c_str());
            if (count == 4)
                caps.driverString = pieces[3];
        }
        caps.deviceVersionString = (count > 0 && pieces[0] == "OpenGL") ? std::string(d.version) : "OpenGL " + std::string(d.version);
    }
}

// Vendor flags from the renderer and vendor strings, and the tiled-GPU behaviour the device assumes.
void DetectVendorFlags(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.noRenderTextureFlipY = true;
    g.backBufferFormat = BackBufferFormat(d);
    g.isPowerVR = InString(d.renderer, "PowerVR");
    g.isMali = InString(d.renderer, "Mali");
    g.isAdreno = InString(d.renderer, "Adreno");
    g.isTegra = InString(d.renderer, "Tegra");
    g.isIntel = InString(d.renderer, "Intel");
    g.isAMD = InString(d.renderer, "AMD") || InString(d.renderer, "ATI");
    g.isVivante = InString(d.vendor, "Vivante");
    g.isNvidia = InString(d.vendor, "NVIDIA");
    caps.hasNativePartialClear = false;
    g.isPowerVR = true;
    caps.hasTiledGPU = caps.hasHiddenSurfaceRemoval = true;
    g.discardOnRenderTargetBind = g.isAdreno;
    g.clearOnRenderTargetBind = g.isPowerVR || g.isMali;
    g.hasRenderToMipLevels = true;
}

// Video memory, stereo, debug labels and the NVIDIA depth and coverage extensions.
void DetectMemoryAndDebug(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.videoMemoryMB = VideoMemoryMB();
    caps.hasStereo = d.Core() && d.Int(0x0C33 /* GL_STEREO */) == 1;
    g.hasDebugLabel = d.Has("GL_EXT_debug_label");
    g.hasNVDepthNonlinear = d.Free("GL_NV_depth_nonlinear");
    g.hasNVCoverageSample = d.Free("GL_NV_coverage_sample");
}

// Compute shaders with their buffer binding limits, indirect, base-vertex and instanced draws.
void DetectComputeAndDraws(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasComputeShaders = (d.CoreAtLeast(11) || d.ES31()) ||
                             (d.Free("GL_ARB_compute_shader") && d.Free("GL_ARB_shader_image_load_store") &&
                              d.Free("GL_ARB_shader_storage_buffer_object"));
    if (caps.hasComputeShaders)
    {
        g.maxShaderStorageBufferBindings = std::min<GLint>(d.Int(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        g.maxAtomicCounterBufferBindings = std::min<GLint>(d.Int(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8);
    }
    g.hasDrawIndirect = d.CoreAtLeast(8) || d.ES31() || d.Free("GL_ARB_draw_indirect");
    g.hasDrawBaseVertex = d.Core() || (d.ES() && (d.Free("GL_EXT_draw_elements_base_vertex") ||
                                                  d.Free("GL_OES_draw_elements_base_vertex") ||
                                                  d.Free("GL_ARB_draw_elements_base_vertex")));
    g.hasMultiDrawIndirect = d.CoreAtLeast(11) || d.Free("GL_EXT_multi_draw_indirect") || d.Free("GL_ARB_multi_draw_indirect");
    caps.hasInstancing = d.Core() || d.ES3() || d.Free("GL_NV_draw_instanced") || d.Free("GL_EXT_draw_instanced") ||
                         d.Free("GL_ARB_draw_instanced");
}

// Prints the driver strings and the extension list.
void ReportDriver(const Detector& d, const GraphicsCaps& caps)
{
    const GraphicsCapsGLES& g = caps.gles;
    ConsolePrintf("Renderer: %s\n", d.renderer);
    ConsolePrintf("Vendor:   %s\n", d.vendor);
    ConsolePrintf("Version:  %s\n", d.version);
    ConsolePrintf("GLES:     %d\n", g.driverESMajorVersion);
    const std::string extensions = d.api.GetExtensionsString();
    if (extensions.empty())
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure");
    else
        PrintLongMessageByLines(extensions.c_str());
}

// Direct state access, the AMD sample-query rebind and buffer copies.
void DetectBufferAccess(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    g.hasDirectStateAccess = d.level == 13 || d.Free("GL_ARB_direct_state_access");
    g.rebindAfterSampleQuery = (g.majorVersion * 10 + g.minorVersion) >= 45 && g.isAMD;
    g.hasCopyBuffer = d.Core() || d.ES3() || d.Free("GL_ARB_copy_buffer");
    g.bufferUploadTarget = g.hasCopyBuffer ? 2 : 1;
}

// Multisampling, its automatic resolve and the sample limit.
void DetectMultisampling(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasMultiSampleAutoResolve = !d.clamped && (d.Has("GL_EXT_multisampled_render_to_texture") ||
                                                    d.Has("GL_IMG_multisampled_render_to_texture"));
    if (d.ES3() || d.Core())
        caps.hasMultiSample = true;
    else if (d.clamped || caps.hasMultiSampleAutoResolve)
        caps.hasMultiSample = caps.hasMultiSampleAutoResolve;
    else if (d.Has("GL_ARB_framebuffer_object") || d.Has("GL_APPLE_framebuffer_multisample"))
        caps.hasMultiSample = true;
    else
        caps.hasMultiSample = d.Has("GL_NV_framebuffer_multisample") && d.Has("GL_NV_framebuffer_blit");
    g.maxSamples = 1;
    if (caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
    {
        g.maxSamples = d.Int(d.Has("GL_IMG_multisampled_render_to_texture") ? 0x9135 /* MAX_SAMPLES_IMG */ : GL_MAX_SAMPLES);
        if (g.maxSamples == 0)
        {
            caps.hasMultiSample = caps.hasMultiSampleAutoResolve = false;
            g.maxSamples = 1;
        }
    }
    // Every format takes the counts up to the driver's limit.
    int32_t mask = 0;
    for (int32_t samples = 2; samples <= 8; samples *= 2)
        if (samples <= g.maxSamples)
            mask |= 1 << samples;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
        caps.sampleCountMask[format] = caps.sampleCountMaskSRGB[format] = mask;
    for (int32_t& depth : caps.depthSampleCountMask)
        depth = mask;
}

// sRGB textures, decode control and compressed sRGB formats.
void DetectSRGB(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    g.hasSRGB = d.Core() || d.ES3() || d.Free("GL_EXT_sRGB") || d.Free("GL_EXT_texture_sRGB");
    g.hasSRGBDecode = d.Free("GL_EXT_texture_sRGB_decode");
    const bool s3tc = HasS3TC(d);
    g.hasS3TCSRGB = d.Core() ? s3tc : d.Has("GL_NV_sRGB_formats");
    g.hasPVRTCSRGB = d.ES() && d.Has("GL_EXT_pvrtc_sRGB");
    caps.hasSRGBBlitDecode = caps.hasSRGBBlitEncode = false;
}

// Mip levels, non-power-of-two, storage, multisample and sparse textures, swizzling, 3D and float filtering, sampler objects.
void DetectTextureFeatures(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasMipLevelBias = d.Core();
    g.hasTextureMaxLevel = !d.ES2() || d.Has("GL_APPLE_texture_max_level");
    caps.hasMipMaxLevel = g.hasTextureMaxLevel;
    g.hasTextureBaseLevel = !d.ES2();
    caps.npotSupport = (d.Core() || d.ES3() || d.Free("GL_OES_texture_npot") || d.Free("GL_ARB_texture_non_power_of_two")) ? 2 : 1;
    if (d.CoreAtLeast(10) || d.ES3())
        g.hasTextureStorage = true;
    else if (d.clamped)
        g.hasTextureStorage = false;
    else if (d.Has("GL_ARB_texture_storage"))
        g.hasTextureStorage = true;
    else if (d.Has("GL_EXT_texture_storage"))
        g.hasTextureStorage = !(d.ES2() && !d.Has("GL_APPLE_texture_max_level")) || g.driverESMajorVersion > 2;
    else
        g.hasTextureStorage = false;
    g.hasTextureMultisample = d.Core() || d.ES31() || d.Free("GL_ARB_texture_multisample");
    caps.sparseTextureSupport = (d.Free("GL_ARB_sparse_texture") || d.Free("GL_EXT_sparse_texture")) ? 1 : 0;
    g.hasTextureStorageES2 = d.ES2() && g.hasTextureStorage;
    if (InString(d.renderer, "Radeon HD 2") || InString(d.renderer, "Radeon HD 3") || InString(d.renderer, "Radeon HD 4"))
        g.textureSwizzleMode = 0;
    else if (d.ES3() || d.CoreAtLeast(7))
        g.textureSwizzleMode = 2;
    else if (d.level == 6)
        g.textureSwizzleMode = 1;
    else if (!d.clamped && (d.Has("GL_ARB_texture_swizzle") || d.Has("GL_EXT_texture_swizzle")))
        g.textureSwizzleMode = 2;
    else if (!d.clamped && (d.Has("GL_APPLE_texture_format_BGRA8888") || d.Has("GL_EXT_texture_format_BGRA8888") ||
                            d.Has("GL_IMG_texture_format_BGRA8888")))
        g.textureSwizzleMode = 1;
    else
        g.textureSwizzleMode = 0;
    g.hasAlphaFormats = !d.Core();
    caps.has3DTextures = !d.ES2() || d.Has("GL_OES_texture_3D");
    g.hasHalfFloatLinearFilter = !d.ES2() || d.Has("GL_OES_texture_half_float_linear") || d.Has("GL_ARB_texture_float");
    g.hasFloatLinearFilter = d.Core() || d.Has("GL_OES_texture_float_linear") || d.Has("GL_ARB_texture_float");
    g.isNotES = !d.ES();
    g.useDesktopContextState = d.Core() || HasCommandLineArgument("force-desktop-glcontext");
    g.hasStencilTexturing = d.CoreAtLeast(11) || d.ES31() || d.Free("GL_ARB_stencil_texturing");
    g.hasSamplerObjects = d.CoreAtLeast(7) || d.ES3() || d.Free("GL_ARB_sampler_objects");
    g.hasInternalFormatQuery2 = d.CoreAtLeast(11) || d.Free("GL_ARB_internalformat_query2");
}

// Texture unit, size and anisotropy limits.
void DetectLimits(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.maxTextureUnits = std::min<GLint>(d.Int(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    caps.maxTextureImageUnits = caps.maxTextureCoords = caps.maxTextureUnits;
    g.hasVertexTextures = d.Int(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;
    caps.maxTextureSize = d.Int(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = d.Int(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxAnisotropy = 1;
    if (d.Free("GL_EXT_texture_filter_anisotropic") || d.Free("WEBKIT_EXT_texture_filter_anisotropic"))
        caps.maxAnisotropy = d.Int(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    caps.hasAnisoFilter = caps.maxAnisotropy > 1;
    g.backBufferFormat = BackBufferFormat(d);
}

// Render targets: depth and stencil, invalidation, blits and resolves, draw buffers, read formats, sRGB writes.
void DetectRenderTargets(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasRenderTextures = caps.hasRenderTextureMipMaps = caps.hasRenderToCubemap = true;
    // glClear ignores the viewport (only the scissor limits it).
    caps.hasViewportClear = false;
    caps.hasStencil = true;
    caps.hasRenderTargetStencil = !(d.ES2() && g.isAdreno) || d.Has("GL_OES_depth_texture_cube_map");
    caps.hasNativeDepthTexture = !d.ES2() || d.Has("GL_OES_depth_texture") || d.Has("GL_GOOGLE_depth_texture") ||
                                 d.Has("WEBGL_depth_texture") || d.Has("GL_WEBGL_depth_texture") ||
                                 d.Has("GL_ARB_depth_texture");
    g.hasPackedDepthStencil = !d.ES2() || d.Has("GL_OES_packed_depth_stencil") || d.Has("GL_EXT_packed_depth_stencil");
    caps.hasStencilInDepthTexture = caps.hasNativeDepthTexture && g.hasPackedDepthStencil && caps.hasRenderTargetStencil;
    caps.hasDepthCubeTextures = !d.ES2() || d.Has("GL_OES_depth_texture_cube_map");
    caps.hasTwoSidedStencil = true;
    g.hasInvalidateFramebuffer = d.CoreAtLeast(11) || d.ES3() || d.Free("GL_ARB_invalidate_subdata") ||
                                 d.Free("GL_EXT_discard_framebuffer");
    g.hasFramebufferBlit = d.Core() || d.ES3() ||
                           (d.Free("GL_NV_framebuffer_blit") && d.Free("GL_NV_read_buffer")) ||
                           d.Free("GL_ARB_framebuffer_blit");
    g.hasMultisampleResolve = g.hasFramebufferBlit || d.Has("GL_APPLE_framebuffer_multisample");
    g.hasBlitScaled = d.Free("GL_EXT_framebuffer_multisample_blit_scaled");
    g.setDrawBuffersOnBind = d.Core() && (!d.Has("GL_ARB_ES2_compatibility") || g.isIntel || g.isAMD);
    g.hasDrawBuffers = d.ES3() || d.Core() || d.Has("WEBGL_draw_buffers") ||
                       (d.Has("GL_NV_draw_buffers") && d.Has("GL_NV_fbo_color_attachments"));
    g.hasDepth24 = !d.ES2() || d.Has("GL_OES_depth24");
    caps.hasDeferredShadingHDR = !d.ES2();
    caps.maxMRTs = 1;
    if (g.hasDrawBuffers)
        caps.maxMRTs = std::max<GLint>(1, std::min<GLint>(d.Int(GL_MAX_COLOR_ATTACHMENTS), 8));
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.isOpenGLES2 = d.ES2();
    caps.usesCoreProfile = caps.isDesktopGL = d.Core();
    g.hasReadFormatQuery = d.ES() || ((d.CoreAtLeast(9) || d.Free("GL_ARB_ES2_compatibility")) && !g.isIntel);
    g.hasSRGBWriteControl = d.Core() || d.Free("GL_EXT_sRGB_write_control") || d.Free("GL_ARB_framebuffer_sRGB");
    g.drawFramebufferTarget = (g.hasMultisampleResolve && g.isVivante) ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    caps.hasSRGBReadWrite = false;
    g.hasClearDepthf = d.CoreAtLeast(9) || d.ES() || d.Free("GL_ARB_ES2_compatibility");
    caps.maxRenderTextureSize = d.Int(GL_MAX_RENDERBUFFER_SIZE);
}

// Shadow samplers, buffer mapping, half vertices, vertex arrays, indirect parameters and buffer queries.
void DetectShadowsAndBuffers(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasNativeShadowMaps = !d.ES2() || d.Has("GL_EXT_shadow_samplers");
    caps.hasShadows = caps.hasNativeShadowMaps;
    g.hasMapBuffer = d.Core() || d.Free("GL_OES_mapbuffer") || d.Free("GL_ARB_vertex_buffer_object");
    g.hasMapBufferRange = d.Core() || d.ES3() || d.Free("GL_EXT_map_buffer_range") || d.Free("GL_ARB_map_buffer_range");
    caps.hasHalfVertexFormat = d.Core() || d.ES3() || d.Free("GL_OES_vertex_half_float");
    g.useVertexArrayObjects = d.Core() || d.ES31();
    g.hasIndirectParameters = d.Free("GL_ARB_indirect_parameters");
    g.hasQueryBufferObject = d.CoreAtLeast(12) || d.Free("GL_ARB_query_buffer_object") || d.Free("GL_AMD_query_buffer_object");
    g.hasClearBufferObject = d.CoreAtLeast(12) || d.Free("GL_ARB_clear_buffer_object");
    g.usePersistentDynamicVBO = false;
}

// Shader precision, languages, geometry and tessellation stages, transform feedback and uniform limits and buffers.
void DetectShaderFeatures(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    g.hasES3Compatibility = d.Core() && d.Has("GL_ARB_ES3_compatibility");
    g.hasES31Compatibility = d.Core() && d.Has("GL_ARB_ES3_1_compatibility");
    g.hasHighPrecisionFragment = true;
    if (d.ES2() && d.api.gl.glGetShaderPrecisionFormat != nullptr)
    {
        GLint range[2] = {}, precision = 0;
        d.api.gl.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        g.hasHighPrecisionFragment = range[0] != 0 || range[1] != 0 || precision != 0;
    }
    caps.usesOpenGLES = d.ES();
    g.hasShaderTextureLod = !d.ES2() || d.Has("GL_EXT_shader_texture_lod");
    g.hasFenceSync = d.Core() || d.ES3();
    g.vivanteFormatVariant = g.isVivante;
    g.shaderLanguages[0] = d.Core() ? "glcore " : d.ES2() ? "gles " : "gles3 ";
    g.shaderLanguageCount = 1;
    g.useProgramBinaryCache = false;
    g.hasGeometryShader = d.Core() || ((d.AEP() || !d.clamped) && (d.Has("GL_ARB_geometry_shader4") ||
                                                            d.Has("GL_OES_geometry_shader") || d.Has("GL_EXT_geometry_shader")));
    g.isES3OrCore = d.Core() || d.ES3();
    g.hasTessellation = d.CoreAtLeast(8) || ((d.AEP() || !d.clamped) && (d.Has("GL_ARB_tessellation_shader") ||
                                                                  d.Has("GL_OES_tessellation_shader") ||
                                                                  d.Has("GL_EXT_tessellation_shader")));
    g.maxTransformFeedbackBuffers = d.ES2() ? 0 : d.CoreAtLeast(8) ? std::min<GLint>(d.Int(GL_MAX_TRANSFORM_FEEDBACK_BUFFERS), 4) : 1;
    caps.hasTransformFeedback = g.maxTransformFeedbackBuffers > 0;
    // Skinning on the GPU runs through transform feedback.
    caps.hasGPUSkinning = caps.hasTransformFeedback;
    g.maxVertexUniformComponents = d.ES2() ? d.Int(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4 : d.Int(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    g.hasBufferStorage = d.CoreAtLeast(12) || d.Free("GL_ARB_buffer_storage") || d.Free("GL_EXT_buffer_storage");
    g.hasUniformBuffer = d.Core() || d.ES3() || d.Free("GL_ARB_uniform_buffer_object");
    if (g.hasUniformBuffer)
    {
        g.maxUniformBlockSize = d.Int(GL_MAX_UNIFORM_BLOCK_SIZE);
        g.maxUniformBufferBindings = std::min<GLint>(d.Int(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
    }
    g.useUniformBuffers = g.hasUniformBuffer && !g.isAdreno;
    g.maxVertexAttribs = std::min<GLint>(d.Int(GL_MAX_VERTEX_ATTRIBS), 11);
    g.bindBuffersToOwnTarget = g.isMali;
}

// Blend modes and timer queries.
void DetectBlendingAndTimers(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    caps.hasColorFactorBlend = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = !d.ES2() || d.Has("GL_EXT_blend_minmax");
    caps.hasBlendAdvanced = (d.AEP() || !d.clamped) && (d.Has("GL_KHR_blend_equation_advanced") ||
                                                    d.Has("GL_NV_blend_equation_advanced"));
    caps.hasBlendAdvancedCoherent = d.Free("GL_KHR_blend_equation_advanced_coherent") ||
                                    d.Free("GL_NV_blend_equation_advanced_coherent");
    g.isCore = d.Core();
    caps.hasTimerQuery = d.CoreAtLeast(7) || d.Free("GL_ARB_timer_query") || d.Free("GL_NV_timer_query") ||
                         d.Free("GL_EXT_disjoint_timer_query") || d.Free("GL_INTEL_timer_query");
    g.hasDisjointTimerQuery = d.Free("GL_EXT_disjoint_timer_query");
}

// Supported texture formats and random-write formats.
void DetectTextureFormats(const Detector& d, GraphicsCaps& caps)
{
    GraphicsCapsGLES& g = caps.gles;
    const bool s3tc = HasS3TC(d);
    const bool pvrtc = d.Free("GL_IMG_texture_compression_pvrtc") || d.Free("WEBGL_compressed_texture_pvrtc");
    const bool atc = d.Free("GL_AMD_compressed_ATC_texture") || d.Free("GL_ATI_texture_compression_atitc") ||
                     d.Free("WEBGL_compressed_texture_atc");
    const bool astc = (d.AEP() || !d.clamped) && (d.Has("GL_KHR_texture_compression_astc_ldr") ||
                                              d.Has("WEBGL_compressed_texture_astc_ldr"));
    const bool etc2 = !g.isAMD && (d.CoreAtLeast(11) || d.ES3() || d.Free("GL_ARB_ES3_compatibility") ||
                                   d.Free("WEBGL_compressed_texture_es3"));
    const bool etc1 = d.Free("GL_OES_compressed_ETC1_RGB8_texture") || d.Free("WEBGL_compressed_texture_etc1");
    const bool rg = d.Core() || d.ES3() || d.Free("GL_EXT_texture_rg") || d.Free("GL_ARB_texture_rg");
    const bool floats = d.Core() || d.ES3() || d.Free("GL_OES_texture_float") || d.Free("GL_ARB_texture_float");
    const bool halfs = d.Core() || d.ES3() || d.Free("GL_OES_texture_half_float") || d.Free("GL_ARB_texture_float");
    const bool norm16 = d.ES() ? d.Has("GL_EXT_texture_norm16") : true;
    bool* tf = caps.supportsTextureFormat;
    for (int32_t i = 0; i < kTextureFormatCount; ++i)
        tf[i] = i <= 21;
    tf[2] = false;
    tf[5] = false;
    tf[6] = false;
    tf[7] = true;
    tf[8] = d.Core();
    tf[9] = norm16 && g.textureSwizzleMode == 2;
    tf[10] = !d.clamped && (s3tc || d.Has("GL_EXT_texture_compression_dxt1") || d.Has("GL_ANGLE_texture_compression_dxt1"));
    tf[11] = !d.clamped && (s3tc || d.Has("GL_CHROMIUM_texture_compression_dxt3") || d.Has("GL_ANGLE_texture_compression_dxt3"));
    tf[12] = !d.clamped && (s3tc || d.Has("GL_CHROMIUM_texture_compression_dxt5") || d.Has("GL_ANGLE_texture_compression_dxt5"));
    tf[14] = g.textureSwizzleMode != 0;
    tf[15] = tf[16] = rg && halfs;
    tf[17] = halfs;
    tf[18] = tf[19] = rg && floats;
    tf[20] = floats;
    for (int32_t i = 30; i <= 33; ++i) tf[i] = pvrtc;
    tf[34] = etc1 || etc2;
    tf[35] = tf[36] = atc;
    for (int32_t i = 41; i <= 47; ++i) tf[i] = etc2;
    for (int32_t i = 48; i <= 59; ++i) tf[i] = astc;
    caps.hasS3TCCompression = s3tc;
    for (bool& rw : caps.supportsRandomWriteFormat)
        rw = false;
    if (caps.hasComputeShaders)
    {
        for (int32_t f : {0, 2, 11, 14, 17, 19})
            caps.supportsRandomWriteFormat[f] = true;
        if (d.Core())
            for (int32_t f : {8, 12, 13, 15, 16, 18})
                caps.supportsRandomWriteFormat[f] = true;
    }
    caps.hasRenderTo3DTexture = caps.has3DTextures && caps.hasComputeShaders;
}
}

void DetectGLESCaps(GLESApi& api, GraphicsCaps& caps, int32_t& levelInOut)
{
    GraphicsCapsGLES& g = caps.gles;
    // A context that cannot answer for its driver (none current, lost, or failed) cannot be driven.
    const char* vendor = api.GetDriverString(0);
    const char* renderer = api.GetDriverString(1);
    const char* version = api.GetDriverString(2);
    if (api.gl.glGetIntegerv == nullptr || vendor == nullptr || renderer == nullptr || version == nullptr)
    {
        levelInOut = kGLContextLevelNone;
        g.featureLevel = kGLContextLevelNone;
        return;
    }
    Detector d{api, vendor, renderer, version, levelInOut, HasCommandLineArgument("force-clamped")};
    DetectVersionAndLevel(d, caps);
    levelInOut = d.level;
    DetectShaderLevel(d, caps);
    DetectDriverStrings(d, caps);
    DetectVendorFlags(d, caps);
    DetectMemoryAndDebug(d, caps);
    DetectComputeAndDraws(d, caps);
    ReportDriver(d, caps);
    DetectBufferAccess(d, caps);
    DetectMultisampling(d, caps);
    DetectSRGB(d, caps);
    DetectTextureFeatures(d, caps);
    DetectLimits(d, caps);
    DetectRenderTargets(d, caps);
    DetectShadowsAndBuffers(d, caps);
    DetectShaderFeatures(d, caps);
    DetectBlendingAndTimers(d, caps);
    DetectTextureFormats(d, caps);
    // The device profile may stand in for a driver with less non-power-of-two support than this one.
    const int32_t npotCeiling = GetDeviceProfile().npotTextureSupport;
    caps.npotSupport = std::min(caps.npotSupport, npotCeiling);
    caps.npotRenderTextureSupport = std::min(caps.npotRenderTextureSupport, npotCeiling);
}
