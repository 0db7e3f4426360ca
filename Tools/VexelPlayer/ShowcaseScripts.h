// The showcase data's scripts in the script assembly "DrivenScripts.dll". "Driven.CircleMover", on
// the trail's game object, sets the object's position to CircleMoverPositionAt of Time.frameCount
// each frame, so the trail it leaves depends on the frame count alone. "Driven.BoneTurner", on the
// skinned bar's second bone, turns that bone by Showcase::kBarBendDegrees about z at its start.
// "Driven.ImageLoader", on each decoded image's quad, decodes the file of its game object's name
// (a text asset among the resources) into its material's texture at its start. "Driven.WebFetcher",
// on the showcase's one object that draws nothing, fetches the address named by the environment
// variable Showcase::kWebFetcherURLVariable at its start (nothing when it is unset) and logs the
// body and the status line in the next frame. "Driven.CornerView", on the main camera, moves the
// camera to the particles corner's viewpoint (ShowcaseParticles::kViewpoint, looking along +z) in
// the frame its key (ShowcaseParticles::kCornerViewKey) goes down, to the animation corner's
// (ShowcaseAnimation::kViewpoint) in the frame ShowcaseAnimation::kCornerViewKey does, and to the
// services corner's (ShowcaseServices::kViewpoint) in the frame ShowcaseServices::kCornerViewKey does.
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

// Defines "Driven.CircleMover", "Driven.BoneTurner", "Driven.ImageLoader", "Driven.WebFetcher" and
// "Driven.CornerView" in the driven assembly.
void DefineShowcaseScriptClasses(ManagedImage* image);
