// The pair filter of the 3D scene: which pairs of shapes interact and how they are reported, from
// the layer collision matrix, the colliders' ignore lists and the shapes' filter words. One pure
// function, called by the kit for every candidate pair on whichever thread steps the scene.
#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

// Filter word 2 bits.
enum : uint32_t
{
    kFilterStaticActor = 0x1,
    kFilterDynamicActor = 0x2,
    kFilterContinuous = 0x4,
    kFilterContinuousDynamic = 0x8,
    kFilterCollisionsDisabled = 0x10
};

uint32_t PhysicsFilterShader(uint32_t attributes0, const PhysicsKit::FilterData& data0, uint32_t attributes1,
                             const PhysicsKit::FilterData& data1, uint32_t& pairFlags);
// Whether the colliders named by words 1 and 3 of a and b ignore each other (false unless both exist).
bool IgnorePair(const PhysicsKit::FilterData& a, const PhysicsKit::FilterData& b);
