// The lights one camera uses, in five sections: directional (the main light first), on-screen spot,
// on-screen point, off-screen spot and off-screen point lights.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector4.h"

class SharedLightData;

enum ActiveLightSection
{
    kActiveDirectionalLights = 0,
    kActiveSpotLights,
    kActivePointLights,
    kActiveOffscreenSpotLights,
    kActiveOffscreenPointLights,
    kActiveLightSectionCount
};

struct ActiveLight
{
    SharedLightData* light = nullptr;  // a counted reference, dropped by ActiveLights::Clear
    void* renderLoopSlot = nullptr;
    int32_t shadowedLight = -1;        // index of its shadowed-light record, -1 without one
    bool shadowCandidate = false;
    bool onScreen = false;
    int32_t bakeState = 0;
    uint32_t cullingMask = 0;
    bool crossesNear = false;
    bool crossesFar = false;
    AABB bounds;
    Rectf screenRect;                  // fractions of the viewport
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    int32_t index = -1;                // position among the camera's spot and point lights
    Vector4f sphere;                   // position and range
    float luminance = 0.0f;            // base importance
    bool offScreen = false;
    float fade = 1.0f;
};

// One light of a visible renderer's list.
struct PerObjectLightEntry
{
    int32_t lightIndex;  // into the active lights
    float importance;
};

struct ActiveLights
{
    ActiveLights() = default;
    ~ActiveLights() { Clear(); }
    ActiveLights(const ActiveLights&) = delete;
    ActiveLights& operator=(const ActiveLights&) = delete;

    // Drops the light references and empties every section.
    void Clear();
    size_t SectionStart(ActiveLightSection section) const;
    size_t SectionCount(ActiveLightSection section) const { return counts[section]; }

    dynamic_array<ActiveLight> lights{kMemTempJobAlloc};
    bool hasMainLight = false;
    uint32_t counts[kActiveLightSectionCount] = {};
    bool hasShadowedDirectional = false;
};
