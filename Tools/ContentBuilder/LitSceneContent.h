// level0 of the "lit" data: the cube scene's camera and cubes (CubeSceneContent.h) drawn with the
// built-in "Lit/Color" in colours of their own, lit by a directional Light on the "Light" game
// object, with the scene's render settings giving a flat ambient and exponential fog. The
// description is plain data, so that the player tests compute the frame they expect from it.
#pragma once
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class RenderSettings;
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

    // The render settings: flat ambient (mode 3) of this colour at intensity 1, exponential fog
    // (mode 2) of this colour and density.
    inline const ColorRGBA kAmbientColor(0.25f, 0.25f, 0.3f, 1.0f);
    inline const ColorRGBA kFogColor(0.55f, 0.6f, 0.7f, 1.0f);
    constexpr float kFogDensity = 0.04f;

    // The cubes' "Lit/Color" materials over the shader (by instance id); the caller owns them.
    std::vector<Vexel::Material*> MakeMaterials(InstanceID litColorShader);
    // The cube scene with the lit materials, and the Light component on the light's game object;
    // false when a component could not be added.
    bool AddToLevel(GameObject& camera, GameObject& light, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // Gives the scene's render settings the ambient and fog above.
    void FillRenderSettings(RenderSettings& settings);
}
