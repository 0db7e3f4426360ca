// The capability record: its values before a device exists, the derived rendering-path flags and
// the start-up check of the GPU's version.
#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
TEST(GraphicsCapsRecord, DefaultsBeforeAnyDevice)
{
    GraphicsCaps caps;
    InitDefaultGraphicsCaps(caps);
    EXPECT_TRUE(caps.supportsTextureFormat[4]);
    EXPECT_FALSE(caps.supportsTextureFormat[10]);
    EXPECT_FALSE(caps.hasPrePassLighting);
}

TEST(GraphicsCapsRecord, PrePassLightingNeedsTheFeaturesAndMemory)
{
    GraphicsCaps caps;
    ApplyGraphicsCapsProfile(caps, kGraphicsCapsProfileIOSES3);
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasRenderTargetStencil = true;
    const struct
    {
        int32_t memory;
        bool allowed;
    } cases[] = {{1024, true}, {0, true}, {256, false}, {449, false}};
    for (const auto& c : cases)
    {
        caps.hasDeferredShading = true;
        SetupDerivedGraphicsCaps(caps, c.memory);
        EXPECT_EQ(caps.hasPrePassLighting, c.allowed) << c.memory << " MB";
        EXPECT_FALSE(caps.hasDeferredShading);
    }
    caps.supportsRenderTextureFormat[1] = false;
    SetupDerivedGraphicsCaps(caps, 1024);
    EXPECT_FALSE(caps.hasPrePassLighting);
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
