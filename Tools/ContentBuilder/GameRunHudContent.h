// The "game" data's in-run display: a RunHudScreen on kRunHudObjectName under the menu panel (out
// of the screens the hub hides at its start), hidden until a run shows it, over the kit atlas's box
// sprite and the bitmap font: the score on its anchor over its plate and the set count at the top,
// the message panel with the blink label, the strip's caption and grid with its cell template (rim,
// lit marker, base, and the two play targets: the single one shows the lit marker and pops it, the
// sequence one flashes the base), two captioned counter rows on their plates, three goal rows, the
// flash strip, the popup
// template (rising and fading as it plays), the pause button and the pause panel's four controls
// and hint (the resume control is named as the session's resume target and hides the panel), the
// use-item button and the mobile hint. Beside the display, always active so that a click by name
// finds them: the objects the display clicks at a run's start (shows the display and the pause
// button, hides the pause panel) and when pausing (shows the pause panel), the hub's game-state
// targets (the menus hide the display, a run's end hides the pause controls) and the targets of the
// craft's messages, which the RunHudMessageRelay on the menu root clicks (the message panel shown
// and hidden, the flash on a streak bonus, the set count's flash on a multiplier loss, the pause
// hint). Everything answers through the kit's activation and tween components. The hub's runHud
// slot names the display.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr const char* kRunHudObjectName = "RunHud";

// Where the display's plates and the strip's cells lie (panel units from the panel's centre, y up)
// and their colours: what a drawn run frame shows of the display behind its texts.
namespace RunHudLayout
{
    struct Box
    {
        float x, y;  // centre
        int32_t width, height;
        float r, g, b;
    };
    constexpr Box kScorePlate = {0.0f, 620.0f, 440, 56, 0.1f, 0.12f, 0.18f};
    constexpr Box kFlash = {0.0f, 586.0f, 420, 8, 1.0f, 1.0f, 1.0f};
    // The buttons' colour, which also rims the strip's cells and the counter rows.
    constexpr float kButtonR = 0.45f, kButtonG = 0.5f, kButtonB = 0.62f;
    // The counter rows (jumps, then shields): a rim in the buttons' colour round a dark inset that
    // holds the row's caption at its left, then its icon, count and capacity marker.
    constexpr Box kRowPlates[2] = {{-250.0f, -420.0f, 200, 48, kButtonR, kButtonG, kButtonB}, {-250.0f, -480.0f, 200, 48, kButtonR, kButtonG, kButtonB}};
    constexpr Box kRowInsets[2] = {{-250.0f, -420.0f, 188, 36, 0.1f, 0.12f, 0.18f}, {-250.0f, -480.0f, 188, 36, 0.1f, 0.12f, 0.18f}};
    constexpr float kRowCaptionX = -295.0f;
    constexpr int32_t kRowCaptionWidth = 100;
    constexpr float kRowIconX = -232.0f;
    constexpr float kRowCountX = -192.0f;
    constexpr float kRowCapacityX = -163.0f;
    constexpr float kCellWidth = 90.0f;
    constexpr float kCellsX = -2.0f * kCellWidth;
    constexpr float kCellsY = 540.0f;
    // A cell: its rim in the buttons' colour, and over it the base as a run's start leaves it, black.
    constexpr Box kCellFrame = {0.0f, 0.0f, 82, 36, kButtonR, kButtonG, kButtonB};
    constexpr Box kCellBase = {0.0f, 0.0f, 70, 24, 0.0f, 0.0f, 0.0f};
    // The strip's caption, left of its first cell.
    constexpr Box kStripCaption = {-295.0f, kCellsY, 140, 40, 0.95f, 0.95f, 0.9f};
    // The buttons' sprites (their captions centred on them, kButtonCaptionWidth wide): the pause
    // button, and the pause panel's resume, view, steering and quit buttons down from its top.
    constexpr int32_t kButtonCaptionWidth = 160;
    constexpr Box kPauseButton = {270.0f, 440.0f, 180, 90, kButtonR, kButtonG, kButtonB};
    constexpr float kPausePanelY = 300.0f;
    constexpr Box kPanelButtons[4] = {{0.0f, 400.0f, 180, 90, kButtonR, kButtonG, kButtonB},
                                      {0.0f, 300.0f, 180, 90, kButtonR, kButtonG, kButtonB},
                                      {0.0f, 200.0f, 180, 90, kButtonR, kButtonG, kButtonB},
                                      {0.0f, 100.0f, 180, 90, kButtonR, kButtonG, kButtonB}};
    // Where the score popups start, below the strip and the pause button, and how far they rise
    // as they fade out over their second: far enough that the popups of coins taken four frames
    // apart stand a line apart, and still below the strip at their end.
    constexpr float kPopupsY = 190.0f;
    constexpr float kPopupRise = 300.0f;
    // The pause hint's label above them, in the labels' colour.
    constexpr Box kPauseHint = {0.0f, 490.0f, 500, 40, 0.95f, 0.95f, 0.9f};
}

class GameRunHudContent
{
public:
    explicit GameRunHudContent(ContentIdentifiers& identifiers);
    GameRunHudContent(const GameRunHudContent&) = delete;
    GameRunHudContent& operator=(const GameRunHudContent&) = delete;

    // The scripts, placed in the shared assets from kFirstSharedPathID on.
    bool MakeAssets() { return m_Scripts.Make(); }
    void AddSharedAssets(SerializedFileWriter& writer) const { m_Scripts.AddShared(writer); }
    // The display under the menus' panel (after GameMenuContent::AddToFirstLevel); its slot on the hub.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script
    {
        kSprite, kLabel, kButton, kNavigation, kGrid, kListener, kTween, kPlayTween, kActivate, kScreen, kRelay, kLocalized, kScriptCount
    };
    static constexpr int64_t kFirstSharedPathID = 360;

    GameObject& NewObject(const char* name, GameObject* parent, float x, float y, std::vector<GameObject*>& levelObjects);
    InstanceID AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, float r, float g, float b);
    InstanceID AddLabel(GameObject& gameObject, const char* text, int32_t width, int32_t depth);
    // A label kept on the text table's entry of the key (its English text until the table loads).
    void AddCaption(GameObject& gameObject, const char* key, int32_t width, int32_t depth);
    // The kit's answers to a click on the object: show or hide the target; play the target's tweens
    // from their start; a tween of the object's own (written disabled, so it waits for a play).
    void AddActivate(GameObject& gameObject, GameObject& target, bool state);
    void AddPlay(GameObject& gameObject, GameObject& target);
    void AddTween(GameObject& gameObject, int32_t property, const Vector4f& from, const Vector4f& to, float duration);
    // A button: its object (null on failure), its sprite and its caption label.
    struct Button
    {
        GameObject* object = nullptr;
        InstanceID sprite = 0;
        InstanceID caption = 0;
    };
    Button AddButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects);

    ContentScriptSet m_Scripts;
    InstanceID m_AtlasComponent = 0;
    InstanceID m_FontComponent = 0;
};
