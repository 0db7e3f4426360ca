// The "game" data's menu interface, over the widget kit: an orthographic "Menu Camera" (layer
// kUILayer only, depth 1, clearing depth) with the kit's event camera holds the menu root
// (kMenuRootObjectName, its MenuHub) so that the hub finds its event camera above it; below the root
// a KitPanel over the baked kit atlas and the "Screens" root with the four modal boxes (the message
// box with its three buttons in a grid, the slider box, the checklist box and the text-input
// screen), all hidden by the hub's Init, the hub's plain controls, screenshot and pause screens
// (hidden from the start; the pause screen holds the debug highlight's target). Every button is a
// box sprite with a kit button, a box collider of its size, an explicit key navigation and a
// caption label. The main camera stops drawing the UI layer. The widget scripts and the atlas sit
// in the level's shared assets. With the probes (the "game" fixture) the screens also hold the
// menu probe's test screen of three buttons A, B and C in a row with explicit links (A right to C,
// C right to B, and back) and a list of the list builder with its row template, and the probe
// script "Driven.MenuProbe" (Tools/VexelPlayer/MenuProbe.h) on a root object of level0 is among
// the global managers' assets at kMenuProbeScriptPathID. Positions are in panel units, y up, one
// unit a pixel of a screen kMenuOrthographicSize * 2 pixels high.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "Tools/VexelPlayer/MenuProbe.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

constexpr int64_t kMenuProbeScriptPathID = 43;

namespace GameMenu
{
    constexpr uint32_t kUILayer = 5;
    constexpr float kOrthographicSize = 667.0f;
    constexpr float kCameraDistance = 100.0f;
    constexpr const char* kCameraName = "Menu Camera";
    constexpr const char* kListRowName = "ListRow";
    constexpr const char* kListRowLabelName = "RowLabel";
    // The hub's plain screens below "Screens", and the pause screen's child the debug highlight shows.
    constexpr const char* kControlsScreenName = "Controls";
    constexpr const char* kScreenshotScreenName = "Screenshot";
    constexpr const char* kPauseScreenName = "Pause";
    constexpr const char* kPauseHighlightTargetName = "PauseHighlightTarget";
    constexpr int32_t kButtonWidth = 180;
    constexpr int32_t kButtonHeight = 90;
    // The test screen's buttons A, B and C (kMenuProbeButtonNames): A left, C in the middle, B right.
    constexpr float kTestButtonX[3] = {-250.0f, 250.0f, 0.0f};
    constexpr float kTestButtonY = 100.0f;
    // The message box's button grid: its origin and cell width; the shown buttons take the cells in
    // the grid's child order A, C, B (the box's row left to right).
    constexpr float kBoxButtonsX = -200.0f;
    constexpr float kBoxButtonsY = -150.0f;
    constexpr float kBoxButtonCell = 200.0f;
    constexpr const char* kBoxButtonNames[3] = {"BoxA", "BoxB", "BoxC"};
    // The colours of boxes (AddSprite's shade below 0), buttons and texts.
    constexpr ColorRGBA kBoxColour(0.16f, 0.2f, 0.3f, 1.0f);
    constexpr ColorRGBA kButtonColour(0.45f, 0.5f, 0.62f, 1.0f);
    constexpr ColorRGBA kTextColour(0.95f, 0.95f, 0.9f, 1.0f);
}

class GameMenuContent
{
public:
    // probes: the menu probe and its test screen too.
    GameMenuContent(ContentIdentifiers& identifiers, bool probes);
    ~GameMenuContent();
    GameMenuContent(const GameMenuContent&) = delete;
    GameMenuContent& operator=(const GameMenuContent&) = delete;

    // The scripts: the probe's (with the probes) among the global managers' assets, the others in
    // the shared assets.
    bool MakeAssets(const std::string& assetsFile);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // Bakes the atlas; the scripts, the atlas's texture and the panel's material into the shared
    // assets from kFirstSharedPathID on.
    bool AddSharedAssets(SerializedFileWriter& writer);
    // The camera over the menu root (taken out of roots: the camera holds it), the panel, the
    // screens and, with the probes, the probe and its test screen; the hub component's field
    // values name the boxes.
    bool AddToFirstLevel(GameObject& menuRoot, Object& hub, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

    // For the screens' own content files (Game<Screen>Content), once AddToFirstLevel has run: the
    // panel the screens draw in and its screens root, the atlas and font components, and the
    // widgets as this interface makes them (their field values written with its).
    GameObject* Panel() const { return m_Panel; }
    GameObject* GetScreensRoot() const { return m_ScreensRoot; }
    InstanceID AtlasComponent() const { return m_AtlasComponent; }
    InstanceID FontComponent() const { return m_FontComponent; }
    // The atlas's title font (kKitAtlasTitleFont), for a screen's heading.
    InstanceID TitleFontComponent() const { return m_TitleFontComponent; }
    // The panel's material, for a screen that draws in a panel of its own.
    InstanceID PanelMaterial() const;
    bool Failed() const { return m_Scripts.Failed(); }
    GameObject& NewObject(const char* name, GameObject* parent, float x, float y, std::vector<GameObject*>& levelObjects);
    // A shade below 0 gives the box colour, else the button colour.
    InstanceID AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, float shade);
    InstanceID AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, const ColorRGBA& colour);
    InstanceID AddLabel(GameObject& gameObject, const char* text, int32_t width, int32_t depth);
    // A label in the title font, as high as its line.
    InstanceID AddTitle(GameObject& gameObject, const char* text, int32_t width, int32_t depth);
    // A sprite of the atlas by name (a sliced one stretches by its borders), tinted by the colour.
    InstanceID AddAtlasSprite(GameObject& gameObject, const char* spriteName, int32_t width, int32_t height, int32_t depth, const ColorRGBA& colour);
    // The button's sprite at the depth, its caption one above; GameMenu's button size unless given.
    GameObject* AddButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                          int32_t depth = 10, int32_t width = GameMenu::kButtonWidth, int32_t height = GameMenu::kButtonHeight);
    // A button drawn with the atlas's button shapes, one per state (normal, focused, pressed,
    // disabled); with a sprite name, that one shape in every state. Otherwise as AddButton.
    GameObject* AddShapedButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                                int32_t depth, int32_t width, int32_t height, const char* spriteName = nullptr);
    // The button's explicit links (null: none that way).
    void SetLinks(GameObject& button, GameObject* left, GameObject* right, GameObject* up = nullptr, GameObject* down = nullptr);
    // A key-navigation component on an object that is no button, for SetLinks: a list builder's
    // container, whose links its last row and its sides take over.
    bool AddNavigation(GameObject& object);
    // The key-navigation component AddButton gave the button (0 once SetLinks has written it, or
    // for another object), for a screen field that holds it.
    InstanceID NavigationOf(const GameObject& button) const;
    // One more field value of the hub's (a screen's slot), placed among the others in the hub's
    // field order, so no screen's content depends on the order the screens are added in.
    void AddHubField(ScriptFieldValue value);
    // The one object the hub clicks by this name (its game-state messages are found by name, and a
    // name finds one object), made on the first ask under a holder beside the screens; every
    // screen that answers the message adds its components to it.
    GameObject& StateTarget(const char* name, std::vector<GameObject*>& levelObjects);

private:
    enum Script
    {
        kAtlas, kFont, kPanel, kSprite, kLabel, kButton, kCamera, kNavigation, kInput, kSlider, kGrid,
        kMessageBox, kPlainScreen, kSliderScreen, kToggleScreen, kTextInputScreen, kListBuilder, kScreenshotScreen, kLocalizedLabel, kScriptCount
    };
    static constexpr int64_t kFirstSharedPathID = 300;

    GameObject* AddButtonWith(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                              int32_t depth, int32_t width, int32_t height, const char* spriteName, const ScriptFieldValues& buttonFields);
    // The label's text kept on the text table's entry of the key.
    void AddLocalizedLabel(GameObject& gameObject, const char* key);

    // The menu probe's screen: A, B and C in a row and the list below them.
    bool AddTestScreen(GameObject& screens, std::vector<GameObject*>& levelObjects);

    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    ContentScriptSet m_Scripts;
    Object* m_Probe = nullptr;
    Object* m_Texture = nullptr;
    Object* m_Material = nullptr;
    KitAtlasBake m_Bake;
    GameObject* m_LastCaption = nullptr;  // the caption object of the button AddButton made last
    InstanceID m_AtlasComponent = 0;
    InstanceID m_FontComponent = 0;
    InstanceID m_TitleFontComponent = 0;
    GameObject* m_ScreensRoot = nullptr;
    GameObject* m_StateTargets = nullptr;
    std::map<std::string, GameObject*> m_StateTargetsByName;
    InstanceID m_HubComponent = 0;
    // The navigations' field values are kept once every button exists (SetLinks).
    std::vector<std::pair<GameObject*, InstanceID>> m_Navigations;
    GameObject* m_Panel = nullptr;
};
