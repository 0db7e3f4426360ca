// The "touch-controls" player data: level0 holds the game's touch controls and its key-binding
// menu. "Main Camera" (the builder's, with a GUILayer, cleared to kBackground) sees "Cube", a box on the built-in
// "Cube.fbx" with its own "Unlit/Color" material high in the view, pitched by the game's
// AxisTransformController from "Touch Pad", a TouchJoystick in touch-pad mode over the lower
// left of the screen (its GUITexture carries the small "Touch Control" texture, so the pad's area
// is its rest inset). "Thumb Stick" is a thumb-stick TouchJoystick with its GUITexture of the
// same texture at the lower right. "Key Binding Menu" holds the game's KeyBindingMenu, and
// "TouchControlsProbe" Driven.TouchControlsProbe (Tools/VexelPlayer/TouchControlsProbe.h), which
// defines the menu's five bindings and opens its page. The joysticks update before the other
// scripts (execution order), so the cube reads the pad's value of the same frame. The four
// scripts sit at path ids 50 to 53 of the global managers' assets, listed in their preload data;
// the material and the texture at path ids 2 and 3 of "sharedassets0.assets". Everything is
// plain data here, so that the player test computes what it expects from it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
class Texture2D;
namespace Vexel
{
class Material;
}

namespace TouchControls
{
    constexpr int64_t kFirstScriptPathID = 50;  // TouchJoystick, AxisTransformController, KeyBindingMenu, the probe
    constexpr int64_t kMaterialPathID = 2;
    constexpr int64_t kTexturePathID = 3;
    constexpr int kJoystickExecutionOrder = -100;

    constexpr const char* kPadName = "Touch Pad";
    constexpr const char* kThumbName = "Thumb Stick";
    constexpr const char* kCubeName = "Cube";
    constexpr const char* kMenuName = "Key Binding Menu";
    constexpr const char* kProbeName = "TouchControlsProbe";
    constexpr const char* kTextureName = "Touch Control";
    constexpr int32_t kTextureSize = 8;
    inline const ColorRGBA32 kTextureColor(200, 200, 200, 255);
    // Screen pixels, rows up (the GUI textures' own coordinates), on the object at the origin.
    inline const Rectf kPadInset(0.0f, 0.0f, 450.0f, 300.0f);
    // The thumb on its object at a share of the screen, its inset around that point.
    inline const Vector3f kThumbPosition(0.8f, 0.1f, 0.0f);
    inline const Rectf kThumbInset(-48.0f, -48.0f, 96.0f, 96.0f);
    // The cube above the menu's window, unrotated at the start; degrees a frame at full deflection.
    inline const Vector3f kCubePosition(0.0f, 7.5f, 0.0f);
    inline const Vector3f kCubeSize(1.5f, 1.5f, 1.5f);
    inline const ColorRGBA kCubeColor(0.9f, 0.5f, 0.1f, 1.0f);
    constexpr float kPitchSpeed = 5.0f;
    constexpr const char* kMaterialName = "Cube Material";
    // The camera clears to this colour, which the menu's window blends over.
    inline const ColorRGBA kBackground(0.2f, 0.3f, 0.45f, 1.0f);
}

class TouchControlsContent
{
public:
    explicit TouchControlsContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~TouchControlsContent();
    TouchControlsContent(const TouchControlsContent&) = delete;
    TouchControlsContent& operator=(const TouchControlsContent&) = delete;

    // The four script assets, placed in the global managers' assets.
    bool MakeAssets(const std::string& assetsFile);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The cube's material over the shader and the controls' texture into the shared assets.
    bool AddSharedAssets(SerializedFileWriter& writer, InstanceID unlitColorShader);
    // The camera's GUI layer, the cube, the two joysticks, the menu and the probe (roots).
    bool AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The scripts' field values into level0's writer.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Scripts[4] = {};
    Vexel::Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
