// The "effects-fog" player data: level0 holds a scene with depth to fog and no cube scene. The
// "Main Camera" (perspective, unrotated, looking along +z, cleared to a solid colour) sees a floor
// and three boxes at known depths, all axis-aligned boxes on the built-in "Cube.fbx" with their own
// "Unlit/Color" materials; the render settings turn linear fog on. The camera holds the game's
// "GlobalFogEffect" (distance and height fog, its fog top and layer density from kFogTop and
// kFogLayerDensity) and then its "VignetteAndChromaticAberrationEffect" (the class's defaults: darkening 0.375,
// lateral aberration 0.2, no corner blur). "Sun Anchor" is a bare transform high in front of the
// camera for effects that aim at the sun. The two script assets sit at path ids 2 and 3 of the
// global managers' assets, listed in their preload data; the materials at path ids 2 on of
// "sharedassets0.assets". The description is plain data, so that the player tests compute the
// frame they expect from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class RenderSettings;
class SerializedFileWriter;
namespace Vexel
{
class Material;
}

namespace EffectsFogScene
{
    struct Box
    {
        const char* name;
        const char* materialName;
        Vector3f centre;
        Vector3f size;
        ColorRGBA color;
    };

    inline const Vector3f kCameraPosition(0.0f, 2.0f, 0.0f);
    constexpr float kFieldOfView = 60.0f;
    constexpr float kNear = 0.5f;
    constexpr float kFar = 60.0f;
    inline const ColorRGBA kBackground(0.1f, 0.15f, 0.3f, 1.0f);
    // The floor's top is at height 0, below the fog top; the boxes stand on it.
    inline const Box kBoxes[4] = {
        {"Floor", "Floor Material", Vector3f(0.0f, -0.25f, 20.0f), Vector3f(24.0f, 0.5f, 40.0f), ColorRGBA(0.55f, 0.5f, 0.4f, 1.0f)},
        {"Near Box", "Near Box Material", Vector3f(-1.5f, 0.75f, 6.0f), Vector3f(1.5f, 1.5f, 1.5f), ColorRGBA(0.9f, 0.2f, 0.2f, 1.0f)},
        {"Middle Box", "Middle Box Material", Vector3f(1.8f, 1.0f, 14.0f), Vector3f(2.0f, 2.0f, 2.0f), ColorRGBA(0.2f, 0.8f, 0.3f, 1.0f)},
        {"Far Box", "Far Box Material", Vector3f(-3.0f, 1.5f, 28.0f), Vector3f(3.0f, 3.0f, 3.0f), ColorRGBA(0.3f, 0.4f, 0.9f, 1.0f)}};
    // Linear fog over the scene.
    constexpr float kFogStart = 2.0f;
    constexpr float kFogEnd = 45.0f;
    inline const ColorRGBA kFogColor(0.7f, 0.75f, 0.8f, 1.0f);
    // The global fog's height fog: below the camera, thin enough that the floor still shows.
    constexpr float kFogTop = 1.0f;
    constexpr float kFogLayerDensity = 0.2f;
    constexpr const char* kSunAnchorName = "Sun Anchor";
    inline const Vector3f kSunAnchorPosition(20.0f, 30.0f, 80.0f);

    // The scene without its effects, for every data that shows it: the boxes' "Unlit/Color"
    // materials appended to `materials` and written from pathID on (advanced past them); one box
    // (a root on the built-in cube mesh); the camera placed, the four boxes and the sun anchor.
    bool AddBoxMaterials(SerializedFileWriter& writer, int64_t& pathID, InstanceID unlitColorShader, std::vector<Vexel::Material*>& materials);
    bool AddBox(const Box& box, InstanceID cubeMesh, const Vexel::Material& material, std::vector<GameObject*>& levelObjects,
                std::vector<GameObject*>& roots);
    bool AddScene(GameObject& camera, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials, std::vector<GameObject*>& levelObjects,
                  std::vector<GameObject*>& roots);
}

class EffectsFogSceneContent
{
public:
    explicit EffectsFogSceneContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~EffectsFogSceneContent();
    EffectsFogSceneContent(const EffectsFogSceneContent&) = delete;
    EffectsFogSceneContent& operator=(const EffectsFogSceneContent&) = delete;

    // The two script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The boxes' materials over the shader into the shared assets from the path id on.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader);
    // Sets up the camera (placed, perspective, cleared to the background) and adds the boxes and the
    // sun anchor (roots), without effects; the "effects-motion" data's scene too.
    bool AddScene(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The scene with the camera's two effects.
    bool AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    static void FillRenderSettings(RenderSettings& settings);
    // The effects' field values into level0's writer.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Fog = nullptr;
    Object* m_Vignette = nullptr;
    std::vector<Vexel::Material*> m_Materials;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
