// level0 of the "lit" data: the cube scene's camera and cubes (CubeSceneContent.h) drawn with the
// built-in "Lit/Color" in colours of their own, lit by a directional Light on the "Light" game
// object and by an important point and spot light (pixel lights, drawn by the forward add pass),
// with the scene's render settings giving a flat ambient, exponential fog and a "Skybox/Gradient"
// sky that the main camera clears to. A second camera sees only the sky, through a Skybox
// component of another gradient, in a corner of the screen. A lens flare on the directional
// light's game object shines in the sky and, moved behind the near cube (which has a box
// collider), fades away. The description is plain data, so that the player tests compute the
// frame they expect from it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class Flare;
class Object;
class RenderSettings;
class Texture2D;
namespace Vexel
{
class Material;
}

namespace LitScene
{
    // The cubes' colours, in the order of CubeScene::kCubes (far, then near).
    inline const ColorRGBA kCubeColors[2] = {ColorRGBA(0.3f, 0.8f, 0.5f, 1.0f), ColorRGBA(0.9f, 0.4f, 0.3f, 1.0f)};
    inline const char* const kMaterialNames[2] = {"Far Lit Material", "Near Lit Material"};

    // The light: directional, rotated by these angles (rotation order 4, as the cubes'), so it
    // shines down, forward and to the left; no shadows.
    inline const Vector3f kLightEulerDegrees(50.0f, -30.0f, 0.0f);
    inline const ColorRGBA kLightColor(1.0f, 0.96f, 0.88f, 1.0f);
    constexpr float kLightIntensity = 1.1f;

    // The local lights: important (always pixel lights), no shadows, no cookie.
    struct LocalLight
    {
        const char* name;
        int type;  // kLightPoint or kLightSpot
        Vector3f position;
        Vector3f eulerDegrees;  // rotation order 4; a spot light shines along its forward axis
        ColorRGBA color;
        float intensity;
        float range;
        float spotAngle;  // the full cone, degrees
    };
    // A warm point light between the cubes, to the right, on the far cube; a reddish spot light in
    // front of the near cube, shining on its face turned from the directional light.
    inline const LocalLight kLocalLights[2] = {
        {"Point Light", kLightPoint, Vector3f(1.6f, 3.1f, -5.2f), Vector3f(0.0f, 0.0f, 0.0f), ColorRGBA(1.0f, 0.7f, 0.35f, 1.0f), 1.6f, 4.5f, 30.0f},
        {"Spot Light", kLightSpot, Vector3f(-1.6f, 3.4f, -8.8f), Vector3f(10.0f, 25.0f, 0.0f), ColorRGBA(1.0f, 0.45f, 0.2f, 1.0f), 2.0f, 12.0f, 30.0f}};

    // The point light draws a halo: sized by the settings' halo strength times its range and
    // coloured by its colour and intensity times that strength (in gamma space). Its centre lies
    // nearer the camera plane than twice that size, so the halo is faded.
    constexpr size_t kHaloLight = 0;
    constexpr float kHaloStrength = 0.55f;

    // A projector on its own game object in front of the cubes, looking along +z like the camera
    // (no rotation), with a narrow perspective frustum aimed at the far cube: its material, over the
    // built-in "Projector/AddColor", adds its colour to the cube faces inside the frustum only.
    struct ProjectorDescription
    {
        const char* name;
        const char* materialName;
        Vector3f position;
        float fieldOfView;  // degrees, vertical
        float aspect;
        float nearClip, farClip;
        ColorRGBA color;
    };
    inline const ProjectorDescription kProjector = {"Projector", "Projector Material", Vector3f(0.55f, 3.35f, -9.0f), 10.0f, 1.0f,
                                                    0.5f, 20.0f, ColorRGBA(0.0f, 0.15f, 0.3f, 1.0f)};

    // The lens flare: a LensFlare (not directional) on the directional light's game object, so the
    // flare stands where that object stands (a directional light lights the same from anywhere),
    // seen by the main camera through its FlareLayer, at the component's default brightness 1 and
    // fade speed 3. Its asset draws one element: the single image of its own texture (layout 2),
    // centred on the source, kFlareElementSize hundredths of the source's depth across each half,
    // in its own colour faded by the brightness, without fog, light colour or zoom.
    inline const char* const kFlareName = "Sun Flare";
    inline const char* const kFlareTextureName = "Sun Flare Texture";
    constexpr int32_t kFlareTextureSize = 64;
    constexpr int32_t kFlareTextureLayout = 2;
    constexpr float kFlareElementSize = 10.0f;
    inline const ColorRGBA kFlareElementColor(0.6f, 0.5f, 0.3f, 0.0f);
    constexpr float kFlareFadeSpeed = 3.0f;
    // The flare texture, grey in every channel: a soft disc, (1 - d²)² with d the texel centre's
    // distance from the middle over 30 texels, 0 beyond; the texels along the edges are 0.
    inline uint8_t FlareTexel(int32_t x, int32_t y)
    {
        const float half = float(kFlareTextureSize) * 0.5f;
        const float u = (float(x) + 0.5f - half) / 30.0f, v = (float(y) + 0.5f - half) / 30.0f;
        const float falloff = std::max(0.0f, 1.0f - (u * u + v * v));
        return uint8_t(falloff * falloff * 255.0f + 0.5f);
    }
    // Where the light's game object stands (Driven.FlareMover moves it each frame): off to the left
    // of the view until frame count kFlareShowFrame, while the clock's first deltas are still the
    // start-up ones; then in the open sky above the cubes; from kFlareMoveFrame on behind the near
    // cube as the camera sees it.
    inline const Vector3f kFlareOffScreen(-30.0f, 11.0f, 10.0f);
    inline const Vector3f kFlareOpenSky(-2.9f, 11.0f, 10.0f);
    inline const Vector3f kFlareBehindCube(-0.4f, 2.5f, -2.0f);
    constexpr int32_t kFlareShowFrame = 5;
    constexpr int32_t kFlareMoveFrame = 40;
    inline Vector3f FlareSourceAt(int32_t frameCount)
    {
        return frameCount < kFlareShowFrame ? kFlareOffScreen : frameCount < kFlareMoveFrame ? kFlareOpenSky : kFlareBehindCube;
    }

    // A gradient sky's colours: at the zenith, the horizon and the nadir.
    struct GradientSky
    {
        const char* materialName;
        ColorRGBA sky, horizon, ground;
    };
    // The render settings' sky, behind the main camera's cubes, and the sky camera's own.
    inline const GradientSky kSceneSky = {"Scene Sky Material", ColorRGBA(0.15f, 0.35f, 0.75f, 1.0f), ColorRGBA(0.75f, 0.8f, 0.85f, 1.0f),
                                          ColorRGBA(0.3f, 0.25f, 0.2f, 1.0f)};
    inline const GradientSky kCameraSky = {"Camera Sky Material", ColorRGBA(0.6f, 0.1f, 0.45f, 1.0f), ColorRGBA(0.95f, 0.75f, 0.4f, 1.0f),
                                           ColorRGBA(0.1f, 0.3f, 0.15f, 1.0f)};

    // The sky camera: where the main camera stands, pitched up, drawn after it (depth 1) into the
    // normalised rectangle (x, y from the bottom left, width, height), culling every layer.
    inline const char* const kSkyCameraName = "Sky Camera";
    inline const Vector3f kSkyCameraEulerDegrees(-20.0f, 0.0f, 0.0f);
    constexpr float kSkyCameraRect[4] = {0.0f, 0.0f, 0.4f, 0.25f};

    // The render settings: flat ambient (mode 3) of this colour at intensity 1, exponential fog
    // (mode 2) of this colour and density, and the halo strength above.
    inline const ColorRGBA kAmbientColor(0.25f, 0.25f, 0.3f, 1.0f);
    inline const ColorRGBA kFogColor(0.55f, 0.6f, 0.7f, 1.0f);
    constexpr float kFogDensity = 0.04f;

    // The cubes' "Lit/Color" materials over the shader (by instance id); the caller owns them.
    std::vector<Vexel::Material*> MakeMaterials(InstanceID litColorShader);
    // The "Skybox/Gradient" materials over the shader (by instance id): kSceneSky's, then
    // kCameraSky's; the caller owns them.
    std::vector<Vexel::Material*> MakeSkyMaterials(InstanceID gradientSkyShader);
    // The projector's material over the shader (by instance id); the caller owns it.
    Vexel::Material* MakeProjectorMaterial(InstanceID projectorShader);
    // The flare's texture and the flare asset over it; the caller owns both; the flare is null when
    // either cannot be made.
    struct FlareAssets
    {
        Texture2D* texture;
        Flare* flare;
    };
    FlareAssets MakeFlareAssets();
    // The game objects the lit scene adds beside the cube scene's: the local lights' (in the order
    // of kLocalLights), the sky camera's and the projector's.
    struct LevelObjects
    {
        GameObject* localLights[2];
        GameObject* skyCamera;
        GameObject* projector;
    };
    // The cube scene with the lit materials, the main camera clearing to the sky with a FlareLayer,
    // the Light components on the lights' game objects, the directional one's with the LensFlare of
    // `flare` and the script `flareMover` at the open-sky position, a box collider on the near cube,
    // the sky camera with its Skybox of the second sky material and the projector with its
    // material; false when a component could not be added.
    bool AddToLevel(GameObject& camera, GameObject& light, const LevelObjects& objects, InstanceID cubeMesh,
                    const std::vector<Vexel::Material*>& materials, const std::vector<Vexel::Material*>& skyMaterials,
                    Vexel::Material& projectorMaterial, const Flare& flare, Object& flareMover, std::vector<GameObject*>& levelObjects,
                    std::vector<GameObject*>& roots);
    // The script asset of "Driven.FlareMover"; the caller owns it.
    Object* MakeFlareMoverScript();
    // Gives the scene's render settings the ambient, the fog, the halo strength and the sky material
    // above.
    void FillRenderSettings(RenderSettings& settings, Vexel::Material* skyMaterial);
}
