// The frame of the showcase's particles corner (Tools/ContentBuilder/ShowcaseParticlesContent.h)
// once Driven.CornerView has put the main camera at its viewpoint, computed from the description:
// the background, and each of the three dots and the three movers as its View billboard projects,
// a square of its size facing the camera in its colour (the particle material draws the white
// texture times the vertex colour). The movers stand where their modules have taken them over the
// steps given, those after the one their particle was born at the end of. The cone's stream is
// random: its region (the cone swept to its speed times its life, widened by half a particle) is
// masked and kept apart. Below them the "Fade" row (ShowcaseFadeFrame.h). Nothing else of the
// showcase lies in that view; its screen-space GUI (and, for simplicity, every pixel the GUI
// painter touches) is masked. Rows run top down.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/ShowcaseFadeFrame.h"

struct ShowcaseParticlesFrame : ExpectedFrame
{
    // Per dot: its projected square (convex, pixels) and the pixel centres it holds.
    std::vector<Vector2f> squares[3];
    size_t dotPixels[3] = {};
    // Per mover: its centre in the world, its projected square and the pixel centres it holds.
    Vector3f moverCentres[3];
    std::vector<Vector2f> moverSquares[3];
    size_t moverPixels[3] = {};
    // Pixels the cone's particles may cover (1), inside the projection of its swept region.
    std::vector<uint8_t> coneRegion;
    // The "Fade" row below the dots.
    ShowcaseFadeRow fade;
};

// The particle steps of frames of the given delta times (a system's first frame first), without
// the first step, at whose end a burst's particles are born.
std::vector<float> ParticleStepsAfterFirst(const std::vector<float>& frameDeltas);
ShowcaseParticlesFrame ComputeShowcaseParticlesFrame(uint32_t width, uint32_t height, const std::vector<float>& moverSteps);
// Pixels of the cone's colour (within tolerance) outside and inside its region.
void CountConePixels(const ShowcaseParticlesFrame& frame, const std::vector<uint8_t>& drawn, size_t& outside, size_t& inside);
