// The frame level0 of the "lit" data should show, computed from the scene's description alone
// (Tools/ContentBuilder/LitSceneContent.h over CubeSceneContent.h): a ray through each pixel's
// centre meets the nearest cube face, lit by Lambert shading from the directional light plus the
// flat ambient (through the linear ambient probe and back to gamma, as the shader does), then
// blended towards the fog colour by the exponential fog at the point's view depth; the point and
// spot lights add their Lambert terms times LightFalloff (and the spot's cone) on top, faded to
// black by the same fog. Pixels meeting no cube show the scene's gradient sky by the ray's height;
// the sky camera's rectangle shows its own sky by its rays. Rows run top down. The point light's
// halo is added on top where the camera sees it in front of the cubes: the strip's fan around its
// pulled centre, its colour bytes faded by the centre's depth as halos fade, times the built-in
// fall-off texture sampled bilinearly. Before the halo, the projector adds its colour to the shown
// cube points inside its frustum. After both, over everything, the lens flare adds its element: a
// square around its source's point, its colour faded by the gamma value of the flare's brightness,
// times the flare texture sampled bilinearly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/LitSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

// The lens flare as presented frame n shows it (Time.frameCount n + 1): its source's position for
// that frame count, whether the flare manager finds it visible (in the main camera's viewport and
// no ray from the camera to it through the near cube's box, the one collider), and its brightness,
// stepped once per frame from 0 by the fade rule: up by the fade speed times the frame's 1/60 s
// while visible, down by half that while not, within 0 to 1 (a value within 1e-5 of an end is
// that end).
struct LitFlare
{
    Vector3f source;
    bool visible = false;
    float brightness = 0.0f;
};
LitFlare LitFlareAtFrame(int32_t presentedFrame);
// Whether the flare manager finds a source at `source` visible to the main camera.
bool LitFlareVisibleAt(const Vector3f& source);
// The presented frame the committed image shows: the flare at full brightness in the open sky.
constexpr int32_t kLitSteadyFrame = 30;

// nearOutline: 1 where a neighbour of the pixel shows another surface.
struct LitSceneFrame : ExpectedFrame
{
    static constexpr uint8_t kSkyCameraSurface = 13;
    // Per pixel: what its centre shows, 0 the scene's sky, 1 + cube × 6 + face a cube, kSkyCameraSurface the sky
    // camera's sky.
    std::vector<uint8_t> surface;
    // Per pixel: the view depth of the point its centre shows, 0 for the background.
    std::vector<float> depth;
    // Per cube and face, the unfogged lit colour and the pixels showing it.
    ColorRGBA faceColor[2][6];
    size_t facePixels[2][6] = {};
    // Per local light (LitScene::kLocalLights) and pixel: the colour it adds, before the fog.
    std::vector<ColorRGBA> added[2];
    // Per pixel: 1 inside the sky camera's rectangle.
    std::vector<uint8_t> skyCamera;
    // Per pixel: what the halo adds (0 where it is hidden or outside it), and the halo's colour as
    // its vertices carry it, and its size and centre in camera space.
    std::vector<ColorRGBA> halo;
    ColorRGBA haloColor;
    float haloSize = 0.0f;
    Vector3f haloCentre;
    // Per pixel: what the projector adds (its colour inside its frustum, else 0).
    std::vector<ColorRGBA> projected;
    // Per pixel: the colour before the projector, the halo and the flare add theirs (unused in the
    // sky camera's rectangle).
    std::vector<ColorRGBA> base;
    // The flare drawn, and per pixel what it adds.
    LitFlare flareState;
    std::vector<ColorRGBA> flare;
    // Per cube, the least and greatest view depth of its shown pixels.
    float nearestDepth[2] = {1e30f, 1e30f};
    float farthestDepth[2] = {0.0f, 0.0f};
};

// How the halo is drawn: faded as halos are (the scene), not faded, or not at all.
enum class LitHalo { kFaded, kUnfaded, kNone };

// How the projector is drawn: inside its frustum (the scene), over the whole of every cube it
// reaches (as it would without its frustum test), or not at all.
enum class LitProjector { kFrustum, kWholeCubes, kNone };

// `skyCameraSky`: the sky the sky camera shows (its Skybox's by default).
// `flare`: the lens flare drawn (by default none, at brightness 0).
LitSceneFrame ComputeLitSceneFrame(uint32_t width, uint32_t height, const LitScene::GradientSky& skyCameraSky = LitScene::kCameraSky,
                                   LitHalo halo = LitHalo::kFaded, LitProjector projector = LitProjector::kFrustum,
                                   const LitFlare& flare = LitFlare());
// The frame with `flare` drawn instead of its own (the rest of the scene stays as it is).
void SetLitFlare(LitSceneFrame& frame, const LitFlare& flare);
// A channel's byte after the additive projector, halo and flare passes: the stored byte plus each
// one's share in turn, clamped.
uint8_t LitOutputByte(float channel, float projected, float halo, float flare = 0.0f);

// The drawn colour of a cube pixel whose unfogged base colour (directional light and ambient) is
// `base` and whose local lights add `added`, under the fog factor: the base pass's fogged colour as
// the target stores it, plus the added light faded by the fog.
ColorRGBA LitPixelColor(const ColorRGBA& base, const ColorRGBA& added, float fog);
// A gradient sky's colour for a view direction (any length).
ColorRGBA GradientSkyColor(const LitScene::GradientSky& sky, const Vector3f& direction);

// The expected image beside the player tests.
std::string LitSceneExpectedImagePath();
