// The "game" data's settings screen under the menu interface's screens root (GameMenuContent.h),
// over the kit atlas's shapes and the bitmap fonts. "Settings" holds its SettingsScreen over a
// backdrop that covers the main menu and takes the taps beside its controls: its heading in the
// title font, the sign-in line (its button hidden by the screen), the music and effects sliders
// (track, fill and thumb), the cloud and second switches (kit toggles on check boxes, their check
// mark shown while on), the layout chooser with its label and the connected controller's line, the
// bindings list (a vertical grid with its list builder over a row template: the action's label,
// then the Primary and Secondary buttons whose captions the row's key texts fill) and the bottom
// row: back (its button relay, the screen's back handler, answers the back binding and Escape),
// reset controls, reset progress; no resolutions or option texts. Its buttons show the atlas's
// button shape of their state. The hub's settingsScreen slot names
// it. Positions are panel units, y up, a unit a pixel; GameSettings's constants give the layout the
// player test taps.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr int64_t kSettingsFirstPathID = 600;

namespace GameSettings
{
    constexpr const char* kScreenName = "Settings";
    constexpr const char* kRowTemplateName = "SettingsRow";
    // The backdrop covers the screen (the camera's view is 2 x 667 units high) above the main
    // menu's widgets; the screen's widgets draw from kDepth on.
    constexpr int32_t kBackWidth = 760;
    constexpr int32_t kBackHeight = 1340;
    constexpr int32_t kDepth = 40;
    // How much nearer the camera than the main menu the screen stands (its backdrop half as much).
    constexpr float kNearer = 4.0f;
    constexpr float kLabelX = -200.0f;
    // The heading in the title font, then the rows.
    constexpr float kTitleY = 610.0f;
    constexpr float kSignInY = 550.0f;
    constexpr float kMusicY = 490.0f;
    constexpr float kEffectsY = 430.0f;
    constexpr float kCloudY = 370.0f;
    constexpr float kSecondY = 310.0f;
    constexpr float kLayoutY = 250.0f;
    constexpr float kControllerY = 195.0f;
    // A slider: its track of kSliderWidth (the value's range, left to right), the fill from the
    // track's left end to the value and the thumb at the value; a touch anywhere on the slider's
    // collider (the track and half a thumb beyond either end) sets the value.
    constexpr float kSliderX = 120.0f;
    constexpr int32_t kSliderWidth = 360;
    constexpr int32_t kTrackHeight = 16;
    constexpr int32_t kThumbSize = 44;
    constexpr float kToggleX = 270.0f;
    constexpr int32_t kToggleSize = 48;
    constexpr int32_t kCheckSize = 40;
    constexpr float kPreviousX = 150.0f;
    constexpr float kNextX = 270.0f;
    constexpr int32_t kSmallButtonWidth = 100;
    // The colours of a slider's track, its fill and thumb and a toggle's mark.
    constexpr ColorRGBA kTrackColour(0.08f, 0.1f, 0.15f, 1.0f);
    constexpr ColorRGBA kAccentColour(0.96f, 0.68f, 0.22f, 1.0f);
    // The bindings list: its first row and the step down to the next (the grid's cell height), the
    // two buttons' centres in a row.
    constexpr float kListY = 130.0f;
    constexpr float kRowStep = 54.0f;
    constexpr float kPrimaryX = 60.0f;
    constexpr float kSecondaryX = 230.0f;
    constexpr int32_t kRowButtonWidth = 150;
    constexpr int32_t kRowButtonHeight = 50;
    // The bottom row: back, reset controls, reset progress and the (hidden) sign-in button.
    constexpr float kBottomY = -560.0f;
    constexpr float kBackX = -250.0f;
    constexpr float kResetControlsX = -70.0f;
    constexpr float kResetProgressX = 110.0f;
    constexpr float kSignInX = 280.0f;
    constexpr int32_t kBottomButtonWidth = 160;
    constexpr int32_t kBottomButtonHeight = 70;
}

class GameSettingsContent
{
public:
    explicit GameSettingsContent(ContentIdentifiers& identifiers);
    GameSettingsContent(const GameSettingsContent&) = delete;
    GameSettingsContent& operator=(const GameSettingsContent&) = delete;

    // The scripts, placed in the shared assets from kSettingsFirstPathID on.
    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the menus' level content: the screen under the screens root and the hub's slot.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script { kGrid, kSlider, kToggle, kListBuilder, kSettings, kRelay, kScriptCount };

    ContentScriptSet m_Scripts;
};
