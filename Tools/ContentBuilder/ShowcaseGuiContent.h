// The showcase's text and GUI: a TextMesh in the built-in font in front of the main camera, a
// GUILayer on that camera with a GUITexture of the checker in the screen's middle, and
// vexel-player's "Driven.HudPanel", whose OnGUI draws fixed-rect controls on the built-in skin, a
// GUILayout area with a slider and a text field, and a window with a button of its own. Each
// stands where no other object of the showcase does, so that the frame computed for the showcase
// holds each by itself. The description is plain data for those computations.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
class ContentIdentifiers;

namespace ShowcaseGui
{
    // The text mesh: anchored at its middle (4), in the built-in font at its own size, white.
    constexpr const char* kTextMeshName = "Text Mesh";
    constexpr const char* kText = "Vexel 1.0";
    constexpr int kTextAnchor = 4;
    inline const Vector3f kTextPosition(-1.5f, 1.85f, 0.0f);
    constexpr float kCharacterSize = 0.25f;

    // The GUI texture: the checker at the screen's middle, 64 pixels square, in the element's
    // default colour (grey 0.5 at alpha 0.5: the GUI texture shader doubles it to the texel itself).
    constexpr const char* kGUITextureName = "GUI Texture";
    inline const Rectf kGUITextureInset(-32.0f, -32.0f, 64.0f, 64.0f);
    inline const Vector3f kGUITexturePosition(0.5f, 0.5f, 0.0f);

    // Driven.HudPanel's controls in GUI pixels (rows from the top), on the built-in skin. Its clicks
    // and its slider's value at each release are logged with kLogPrefix.
    constexpr const char* kHudPanelName = "HUD Panel";
    constexpr const char* kLogPrefix = "Driven.HudPanel: ";
    inline const Rectf kBoxRect(400.0f, 8.0f, 340.0f, 100.0f);
    constexpr const char* kBoxText = "HUD";
    inline const Rectf kLabelRect(412.0f, 36.0f, 160.0f, 28.0f);
    constexpr const char* kLabelText = "Score 42";
    inline const Rectf kButtonRect(600.0f, 40.0f, 120.0f, 48.0f);
    constexpr const char* kButtonText = "Go";
    constexpr const char* kButtonLog = "clicked";
    // The layout area: a vertical group holding the slider, then the text field at a fixed rect
    // inside the area (relative to it).
    inline const Rectf kAreaRect(520.0f, 1120.0f, 220.0f, 90.0f);
    constexpr float kSliderStart = 0.0f, kSliderEnd = 100.0f, kSliderValue = 25.0f;
    inline const Rectf kFieldRectInArea(4.0f, 40.0f, 212.0f, 28.0f);
    constexpr const char* kFieldText = "abc";
    // The window (id kWindowID, its title in the skin's window style) and its button, relative to it.
    constexpr int kWindowID = 7;
    inline const Rectf kWindowRect(520.0f, 1220.0f, 220.0f, 100.0f);
    constexpr const char* kWindowTitle = "Window";
    inline const Rectf kWindowButtonRect(10.0f, 30.0f, 200.0f, 50.0f);
    constexpr const char* kWindowButtonText = "Press";
    constexpr const char* kWindowButtonLog = "window clicked";

    // The built-in skin's horizontal slider: its fixed height, no padding; its thumb's fixed width
    // (GUISkinContent.cpp).
    constexpr float kSliderHeight = 12.0f, kSliderThumbWidth = 10.0f;
    // The slider's rect: the area's top, across its whole width (the area's group has no style, so
    // it passes the slider's margins out as its own, and the area's rect is fixed).
    inline Rectf SliderRect() { return Rectf(kAreaRect.x, kAreaRect.y, kAreaRect.width, kSliderHeight); }
    // The value a press on the slider's track at GUI x, dragged nowhere, gives (the thumb's middle
    // under the pointer), clamped to the range.
    inline float SliderValueAt(float x)
    {
        const Rectf r = SliderRect();
        const float perValue = (r.width - kSliderThumbWidth) / (kSliderEnd - kSliderStart);
        const float value = (x - r.x - kSliderThumbWidth * 0.5f) / perValue + kSliderStart;
        return value < kSliderStart ? kSliderStart : value > kSliderEnd ? kSliderEnd : value;
    }
}

class ShowcaseGuiContent
{
public:
    // Makes the HUD panel's script asset (vexel-player's "DrivenScripts.dll").
    bool MakeScript(std::vector<Object*>& assets);
    // Lists the script in the preload data and writes it at pathID of the global managers' assets.
    void AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID);
    // The text mesh and the HUD panel as roots of the level, the GUI layer on the camera and the GUI
    // texture of `checker`; false when a component could not be added.
    bool AddToFirstLevel(GameObject& camera, InstanceID checker, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_Script = nullptr;
};
