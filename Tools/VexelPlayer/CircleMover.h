// "Driven.CircleMover" of the script assembly "DrivenScripts.dll": the showcase data puts it on its
// trail's game object. Each frame it sets the object's position to CircleMoverPositionAt of
// Time.frameCount, so the trail it leaves depends on the frame count alone.
#pragma once
#include <cmath>
#include <cstdint>
#include "Tools/ContentBuilder/ShowcaseContent.h"

struct ManagedImage;

// Anticlockwise on the circle of Showcase::kTrailCircle, one turn in kTrailPeriodFrames frames,
// starting at its rightmost point.
inline Vector3f CircleMoverPositionAt(int32_t frameCount)
{
    const double angle = 2.0 * M_PI * double(frameCount) / double(Showcase::kTrailPeriodFrames);
    const Vector3f& centre = Showcase::Find(Showcase::kTrail).position;
    return centre + Vector3f(float(std::cos(angle)), float(std::sin(angle)), 0.0f) * Showcase::kTrailRadius;
}

// Defines "Driven.CircleMover" in the driven assembly.
void DefineCircleMoverClass(ManagedImage* image);
