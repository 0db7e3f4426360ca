// level0 of the "kit" data: the widget kit drawn by an orthographic UI camera over the main
// camera's flat background. The "UI Camera" (layer kUILayer only, depth 1, clearing depth) holds the
// kit's event camera "UICamera"; the "Panel" below it a KitPanel whose material is the built-in
// "Kit/Panel" over the baked kit atlas (texture and material in "sharedassets0.assets"), and as its
// children three KitSprites of the atlas's box, a KitTextureWidget "Picture" drawing a texture of
// its own ("Kit Swatch", made here) between the first two by depth, a UILabel in the kit's bitmap
// font and a button: a
// KitSprite with a KitButton, a box collider of its size for the event camera's rays and
// vexel-player's "Driven.KitClickLogger". "Kit Atlas" and "Kit Font" hold the baked atlas's sprite
// rectangles and glyphs (KitAtlas, KitBitmapFont). Every kit component stores its own field values.
// "kit-faded" is the same with the panel's alpha kFadedPanelAlpha. The description is plain data,
// so that the player tests compute the frame they expect from it: one unit is one pixel of a screen
// kOrthographicSize * 2 pixels high, the panel's origin at the screen's centre, y up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

namespace KitScene
{
    // The main camera's background, in whole bytes so the frame holds it exactly.
    inline const ColorRGBA kBackground(24.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f);
    constexpr uint32_t kUILayer = 5;
    constexpr float kOrthographicSize = 667.0f;
    constexpr float kCameraDistance = 100.0f;
    constexpr float kFadedPanelAlpha = 0.5f;

    // A widget: its game object's name, its centre in the panel, its size and colour, its depth.
    struct Widget
    {
        const char* name;
        float x, y;
        int32_t width, height;
        ColorRGBA color;
        int32_t depth;
    };
    // Three boxes of the atlas, the last over the first two's corners.
    inline const Widget kSprites[3] = {
        {"Red Box", -150.0f, 330.0f, 260, 160, ColorRGBA(0.9f, 0.2f, 0.1f, 1.0f), 1},
        {"Green Box", 150.0f, 330.0f, 200, 220, ColorRGBA(0.2f, 0.8f, 0.3f, 1.0f), 3},
        {"Blue Box", 0.0f, 240.0f, 320, 60, ColorRGBA(0.2f, 0.35f, 0.9f, 1.0f), 4},
    };
    // The texture widget, by depth between the red box and the green one: over the red box's right
    // end, under the green box's left edge; white, so that its texels show as they are.
    inline const Widget kPicture = {"Picture", 10.0f, 350.0f, 140, 100, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 2};
    // Its texture: kSwatchSize x kSwatchSize opaque texels, the top row first, point-filtered and
    // clamped, so that each texel covers its quarter of the picture exactly.
    constexpr int32_t kSwatchSize = 2;
    inline const uint8_t kSwatchTexels[kSwatchSize][kSwatchSize][3] = {{{240, 200, 40}, {40, 200, 220}}, {{200, 60, 220}, {250, 250, 250}}};
    // The label's box, in which its text is centred.
    inline const Widget kLabel = {"Title", 0.0f, 60.0f, 300, 40, ColorRGBA(1.0f, 0.85f, 0.3f, 1.0f), 5};
    inline const char* const kLabelText = "VEXEL KIT";
    inline const Widget kButton = {"Button", 0.0f, -200.0f, 280, 120, ColorRGBA(0.55f, 0.55f, 0.6f, 1.0f), 6};
    inline const char* const kPanelName = "Panel";
    inline const char* const kCameraName = "UI Camera";
}

// Makes and writes the "kit" data's scene: the scripts, the atlas's texture and material, the
// level's objects and their components' field values.
class KitSceneContent
{
public:
    KitSceneContent(ContentIdentifiers& identifiers, float panelAlpha);
    ~KitSceneContent();
    KitSceneContent(const KitSceneContent&) = delete;
    KitSceneContent& operator=(const KitSceneContent&) = delete;

    // The script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID) { return m_Scripts.Make(assetsFile, firstPathID); }
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // Bakes the atlas; its texture, the panel's material and the picture's texture into the shared
    // assets from firstPathID on.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID);
    // The main camera's background and culling, the UI camera and the kit's objects; new roots are
    // appended to roots (the caller destroys them).
    bool AddToFirstLevel(GameObject& mainCamera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // Every kit component's own field values, for the level's writer.
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum ScriptIndex { kAtlasScript, kFontScript, kPanelScript, kSpriteScript, kLabelScript, kButtonScript, kCameraScript, kLoggerScript, kTextureScript, kScriptCount };
    // A script component of the script on the game object, with its field values.
    bool AddKitComponent(GameObject& gameObject, ScriptIndex script, ScriptFieldValues fields);
    bool AddWidget(GameObject& panel, const KitScene::Widget& widget, ScriptIndex script, ScriptFieldValues own,
                   std::vector<GameObject*>& levelObjects, GameObject*& made);

    ContentIdentifiers& m_Identifiers;
    float m_PanelAlpha;
    ContentScriptSet m_Scripts;
    Object* m_Texture = nullptr;
    Object* m_Material = nullptr;
    Object* m_Swatch = nullptr;
    KitAtlasBake m_Bake;
    InstanceID m_AtlasComponent = 0;
    InstanceID m_FontComponent = 0;
};
