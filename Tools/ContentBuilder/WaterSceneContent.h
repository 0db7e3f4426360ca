// The "water" player data: level0 holds the "Main Camera" looking along +z over a water plane
// (the built-in cube flattened, on the water layer, drawn with "Hidden/Effects/Water" and the game's
// ReflectiveWater in its reflective mode), a box of plain colour above the plane, a directional
// light whose direction the game's WaterSpecularLight hands to the tiles' material, ten water tiles
// under one PlanarReflector and WaterMaterialSetup, and a PlatformContentSwitch of group 1 that
// lists the box (written inactive, so that it is drawn only once the switch has read its list) and
// the specular light's behaviour and switches its own child. The box carries
// vexel-player's "Driven.WaterProbe" (WaterProbe.h), which logs the renders of each frame by
// camera and reads the water's reflection texture back. The description is plain data, so that
// the player test computes the mirrored box from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
namespace Vexel
{
class Material;
}

namespace WaterScene
{
    // The camera: unrotated (looking along +z), the camera's default field of view, near and far.
    inline const Vector3f kCameraPosition(0.0f, 2.0f, -6.0f);
    constexpr float kFieldOfView = 60.0f;
    inline const ColorRGBA kBackground(0.1f, 0.2f, 0.3f, 1.0f);

    // The water: its transform's position is the mirror plane (normal +y); the cube's top face lies
    // kPlaneThickness / 2 above it.
    inline const Vector3f kWaterPosition(0.0f, 0.0f, 2.0f);
    inline const Vector3f kWaterScale(16.0f, 0.002f, 16.0f);
    constexpr int32_t kReflectionTextureSize = 128;
    // The water mirrors about its plane raised by its clip plane offset (as its clip plane is).
    constexpr float kClipPlaneOffset = 0.07f;
    inline float MirrorPlaneHeight() { return kWaterPosition.y + kClipPlaneOffset; }
    // No horizon colour blended in: the water shows its reflection (plus the specular).
    inline const ColorRGBA kHorizonColor(0.17f, 0.46f, 0.6f, 0.0f);

    // The box: unrotated, of plain colour (Unlit/Color).
    inline const Vector3f kBoxPosition(0.0f, 1.2f, 3.0f);
    inline const Vector3f kBoxScale(1.4f, 1.0f, 1.0f);
    inline const ColorRGBA kBoxColor(0.9f, 0.15f, 0.1f, 1.0f);

    // The specular light's rotation in degrees (order Z, X, Y).
    inline const Vector3f kLightEulerDegrees(40.0f, 150.0f, 0.0f);

    // The tiles: kTileCount in a row at kTileHeight, kTileSpacing apart, centred on x 0 at kTileDepth.
    constexpr int32_t kTileCount = 10;
    constexpr float kTileHeight = 0.0f;
    constexpr float kTileSpacing = 2.0f;
    constexpr float kTileDepth = 30.0f;
    constexpr float kTileSize = 2.0f;

    // Names of the level's objects.
    constexpr const char* kWaterName = "Water";
    constexpr const char* kBoxName = "Mirrored Box";
    constexpr const char* kLightName = "Specular Light";
    constexpr const char* kTilesName = "Water Tiles";
    constexpr const char* kSwitchName = "Platform Content";
    constexpr const char* kSwitchChildName = "Platform Child";

    // Driven.WaterProbe's lines: "Driven.WaterProbe: frame <n> renders <camera name>=<count>;..."
    // for the previous frame's renders of the box, and once
    // "Driven.WaterProbe: reflection <width> <height> <texels>" (RGBA bytes as eight hex digits,
    // rows bottom-up) of the water's reflection texture in the Update of kReadbackFrame.
    constexpr const char* kProbeLogPrefix = "Driven.WaterProbe: ";
    constexpr int32_t kReadbackFrame = 10;
}

class WaterSceneContent
{
public:
    explicit WaterSceneContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~WaterSceneContent();
    WaterSceneContent(const WaterSceneContent&) = delete;
    WaterSceneContent& operator=(const WaterSceneContent&) = delete;

    // The script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The water's, the tiles' and the box's materials into the shared assets from the path id on.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID);
    // Sets up the camera and adds the scene's objects (roots) to the level.
    bool AddToLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The scripts' field values into level0's writer.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    std::vector<Object*> m_Scripts;  // in the order of kScriptClasses in the source
    std::vector<Vexel::Material*> m_Materials;  // water, tiles, box
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
