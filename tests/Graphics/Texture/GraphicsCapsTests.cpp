// The capability record: its values before a device exists, the derived rendering-path flags and
// the start-up check of the GPU's version.
#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
TEST(GraphicsCapsRecord, DefaultsBeforeAnyDevice)
{
    GraphicsCaps caps;
    caps.maxTextureSize = 1;
    InitDefaultGraphicsCaps(caps);
    EXPECT_TRUE(caps.supportsTextureFormat[4]);
    EXPECT_FALSE(caps.supportsTextureFormat[10]);
    EXPECT_FALSE(caps.hasPrePassLighting);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxTextureUnits, 8);
    EXPECT_EQ(caps.maxTextureImageUnits, 1);
    EXPECT_EQ(caps.maxTextureCoords, 1);
    EXPECT_EQ(caps.defaultedVertexChannels, 4);
    for (int32_t f = 0; f < kRenderTextureFormatCount; ++f)
        EXPECT_EQ(caps.supportsRenderTextureFormat[f], f == 7 || f == 9) << "render-texture format " << f;
    EXPECT_FALSE(caps.hasDepthCubeTextures);
    EXPECT_TRUE(caps.isDesktopGL);
}

// Each row takes away one condition of the pre-pass path from a device that has them all.
TEST(GraphicsCapsRecord, PrePassLightingNeedsEveryFeatureAndTheMemory)
{
    const struct
    {
        const char* what;
        void (*change)(GraphicsCaps&);
        int32_t memory;
        bool allowed;
    } cases[] = {
        {"everything, 1 GB", [](GraphicsCaps&) {}, 1024, true},
        {"memory unknown", [](GraphicsCaps&) {}, 0, true},
        {"450 MB", [](GraphicsCaps&) {}, 450, true},
        {"449 MB", [](GraphicsCaps&) {}, 449, false},
        {"256 MB", [](GraphicsCaps&) {}, 256, false},
        {"shader level 20", [](GraphicsCaps& c) { c.shaderLevel = 20; }, 1024, false},
        {"no render textures", [](GraphicsCaps& c) { c.hasRenderTextures = false; }, 1024, false},
        {"no depth render textures", [](GraphicsCaps& c) { c.supportsRenderTextureFormat[1] = false; }, 1024, false},
        {"no depth cube textures", [](GraphicsCaps& c) { c.hasDepthCubeTextures = false; }, 1024, false},
        {"no two-sided stencil", [](GraphicsCaps& c) { c.hasTwoSidedStencil = false; }, 1024, false},
        {"no render-target stencil (not a condition)", [](GraphicsCaps& c) { c.hasRenderTargetStencil = false; }, 1024, true},
    };
    for (const auto& c : cases)
    {
        GraphicsCaps caps;
        ApplyGraphicsCapsProfile(caps, kGraphicsCapsProfileIOSES3);
        caps.supportsRenderTextureFormat[1] = true;
        c.change(caps);
        caps.hasDeferredShading = true;
        SetupDerivedGraphicsCaps(caps, c.memory);
        EXPECT_EQ(caps.hasPrePassLighting, c.allowed) << c.what;
        EXPECT_FALSE(caps.hasDeferredShading) << c.what;
    }
}

TEST(GraphicsCapsRecord, GPUMinimumVersion)
{
    struct Case
    {
        int32_t level, major, minor;
        const char* message;
    };
    const Case cases[] = {
        {3, 3, 0, "OpenGL ES 3.1 is required. Your GPU (gpu) or OpenGL ES drivers only supports OpenGL 3.0"},
        {3, 3, 1, ""},
        {1, 1, 9, "OpenGL ES 2.0 is required. Your GPU (gpu) or OpenGL ES drivers only supports OpenGL 1.9"},
        {2, 0, 0, "Your GPU (gpu) or driver doesn't support OpenGL ES 3"},
        {2, 2, 0, "OpenGL ES 3.0 is required. Your GPU (gpu) or OpenGL ES drivers only supports OpenGL 2.0"},
        {8, 3, 1, "OpenGL 3.2 is required. Your GPU (gpu) or OpenGL drivers only supports OpenGL 3.1"},
        {8, 4, 5, ""},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps caps;
        caps.rendererString = "gpu";
        caps.gles.featureLevel = c.level;
        caps.gles.majorVersion = c.major;
        caps.gles.minorVersion = c.minor;
        EXPECT_EQ(CheckGPUMinimumVersion(caps), c.message) << "level " << c.level;
    }
}
}
