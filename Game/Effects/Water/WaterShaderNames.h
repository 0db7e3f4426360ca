// The names the water components and the built-in water shader ("Hidden/Effects/Water") share:
// the material tag of the shader's best mode, texture and wave properties, and the global keywords
// of its variants.
#pragma once
#include <cstdint>

// The tag that states the shader's best mode, and its two values.
constexpr const char* kWaterModeTag = "WaterMode";
constexpr const char* kWaterModeRefractive = "Refractive";
constexpr const char* kWaterModeReflective = "Reflective";

constexpr const char* kWaterReflectionTexture = "_ReflectionTex";
constexpr const char* kWaterRefractionTexture = "_RefractionTex";

// Mode keywords: exactly one of the three is enabled after a render.
constexpr const char* kWaterSimpleKeyword = "WATER_SIMPLE";
constexpr const char* kWaterReflectiveKeyword = "WATER_REFLECTIVE";
constexpr const char* kWaterRefractiveKeyword = "WATER_REFRACTIVE";

// Waves: the speed vector and scale float set in the material, the offset and four-component
// scale that the wave animation derives from them each frame.
constexpr const char* kWaterWaveSpeed = "WaveSpeed";
constexpr const char* kWaterWaveScale = "_WaveScale";
constexpr const char* kWaterWaveOffset = "_WaveOffset";
constexpr const char* kWaterWaveScale4 = "_WaveScale4";

// Vertex displacement and soft edges against the scene's depth, each as an on/off pair.
constexpr const char* kWaterDisplaceOnKeyword = "WATER_DISPLACE_ON";
constexpr const char* kWaterDisplaceOffKeyword = "WATER_DISPLACE_OFF";
constexpr const char* kWaterEdgeBlendOnKeyword = "WATER_EDGEBLEND_ON";
constexpr const char* kWaterEdgeBlendOffKeyword = "WATER_EDGEBLEND_OFF";

// The direction towards which the specular light shines (w 0).
constexpr const char* kWaterSpecularDirection = "_SpecularLightDir";

// The layer the water surfaces are on; reflections never see it.
constexpr const char* kWaterLayerName = "Water";
constexpr int32_t kWaterLayer = 4;
