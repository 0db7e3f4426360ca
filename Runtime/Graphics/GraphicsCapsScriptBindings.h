// The graphics capabilities of the script class SystemInfo (the rows of the internal-call list's
// graphics-capabilities block): what the current device's back end reported when it was made.
// The player registers them at start-up, before any managed code runs.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace SystemInfoGraphicsScriptBindings
{
    int32_t get_graphicsDeviceID();
    ManagedString* get_graphicsDeviceVersion();
    int32_t get_graphicsShaderLevel();
    ManagedBool get_supportsRenderTextures();
    // Render textures and the capabilities' image-effect value above 0. That value is the device's
    // non-power-of-two render-texture level (npotRenderTextureSupport: 0 none, 1 restricted, 2
    // full), which the OpenGL ES and Metal devices fill; image effects need render textures of the
    // screen's size.
    ManagedBool get_supportsImageEffects();
    ManagedBool get_supports3DTextures();
    ManagedBool get_supportsComputeShaders();
    // Formats 0 to 21: false without render textures, else the device's flag; 22 or more (or a
    // negative number) raises ArgumentException.
    ManagedBool SupportsRenderTextureFormat(int32_t format);
}

void RegisterGraphicsCapsInternalCalls();
