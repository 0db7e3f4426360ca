#include "Tools/ContentBuilder/GameRunHudContent.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Menus/RunHudScreen.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/TextKeys.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Tools/ContentBuilder/KitWidgetFields.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Game/GameImage.h"

namespace
{
    typedef ScriptFieldValue Value;

    const char* const kHudKitAssembly = "WidgetKit.dll";
    // By GameRunHudContent's Script: the kit's, then the screen (the game's).
    const ContentScriptClass kHudScriptClasses[] = {
        {"KitSprite", kHudKitAssembly},        {"UILabel", kHudKitAssembly},             {"KitButton", kHudKitAssembly},
        {"KitKeyNavigation", kHudKitAssembly}, {"KitGrid", kHudKitAssembly},             {"KitEventListener", kHudKitAssembly},
        {"KitTween", kHudKitAssembly},         {"KitPlayTweenOnClick", kHudKitAssembly}, {"KitActivateOnClick", kHudKitAssembly},
        {"RunHudScreen", kGameAssembly},       {"RunHudMessageRelay", kGameAssembly},    {"LocalizedLabel", kGameAssembly}};
    constexpr int32_t kHudHorizontal = 0;
    constexpr int32_t kHudExplicitLinks = 3;
    constexpr float kHudCellWidth = 90.0f;
    const ColorRGBA kHudTextColour(RunHudLayout::kPauseHint.r, RunHudLayout::kPauseHint.g, RunHudLayout::kPauseHint.b, 1.0f);
    const ColorRGBA kHudButtonColour(RunHudLayout::kButtonR, RunHudLayout::kButtonG, RunHudLayout::kButtonB, 1.0f);
    // KitTweenProperty: local scale and the widget's colour.
    constexpr int32_t kHudTweenScale = 1;
    constexpr int32_t kHudTweenAlpha = 2;
    constexpr int32_t kHudTweenColour = 3;
    constexpr int32_t kHudTweenPosition = 0;
    const Vector4f kHudGold(1.0f, 0.8f, 0.2f, 1.0f);

    Vector4f Colour(const ColorRGBA& c) { return Vector4f(c.r, c.g, c.b, c.a); }

    // The layout's buttons are the menus' buttons.
    static_assert(RunHudLayout::kPauseButton.width == GameMenu::kButtonWidth && RunHudLayout::kPauseButton.height == GameMenu::kButtonHeight);
    static_assert(RunHudLayout::kPanelButtons[0].width == GameMenu::kButtonWidth && RunHudLayout::kPanelButtons[0].height == GameMenu::kButtonHeight);
}

GameRunHudContent::GameRunHudContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kFirstSharedPathID, kHudScriptClasses)
{
    static_assert(std::size(kHudScriptClasses) == kScriptCount);
}

GameObject& GameRunHudContent::NewObject(const char* name, GameObject* parent, float x, float y, std::vector<GameObject*>& levelObjects)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
    gameObject.SetLayer(GameMenu::kUILayer);
    if (parent != nullptr)
        gameObject.GetTransform().SetParent(parent->GetTransformPtr());
    gameObject.GetTransform().SetLocalPosition(Vector3f(x, y, 0.0f));
    levelObjects.push_back(&gameObject);
    return gameObject;
}

InstanceID GameRunHudContent::AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, float r, float g, float b)
{
    return m_Scripts.AddID(gameObject, kSprite,
                           KitFields::Joined(KitFields::WidgetFields(ColorRGBA(r, g, b, 1.0f), width, height, depth),
                                             {Value::Reference("atlas", "KitAtlas", m_AtlasComponent), Value::String("spriteName", kKitAtlasBoxSprite)}));
}

InstanceID GameRunHudContent::AddLabel(GameObject& gameObject, const char* text, int32_t width, int32_t depth)
{
    return m_Scripts.AddID(gameObject, kLabel,
                           KitFields::Joined(KitFields::WidgetFields(kHudTextColour, width, 40, depth),
                                             {Value::String("text", text), Value::Reference("font", "KitBitmapFont", m_FontComponent)}));
}

void GameRunHudContent::AddCaption(GameObject& gameObject, const char* key, int32_t width, int32_t depth)
{
    AddLabel(gameObject, GameEnglishText(key), width, depth);
    m_Scripts.AddID(gameObject, kLocalized, {Value::String("key", key)});
}

void GameRunHudContent::AddActivate(GameObject& gameObject, GameObject& target, bool state)
{
    m_Scripts.AddID(gameObject, kActivate, {Value::Reference("target", "GameObject", target.GetInstanceID()), Value::Bool("state", state)});
}

void GameRunHudContent::AddPlay(GameObject& gameObject, GameObject& target)
{
    m_Scripts.AddID(gameObject, kPlayTween,
                    {Value::Reference("tweenTarget", "GameObject", target.GetInstanceID()), Value::Int("playDirection", 1), Value::Bool("resetOnPlay", true)});
}

void GameRunHudContent::AddTween(GameObject& gameObject, int32_t property, const Vector4f& from, const Vector4f& to, float duration)
{
    Object* tween = m_Scripts.Add(gameObject, kTween,
                                  {Value::Int("property", property), Value::Vector4("from", from), Value::Vector4("to", to), Value::Float("duration", duration)});
    if (tween != nullptr)
        static_cast<Behaviour*>(tween)->SetEnabled(false);
}

GameRunHudContent::Button GameRunHudContent::AddButton(const char* name, const char* caption, GameObject& parent, float x, float y,
                                                      std::vector<GameObject*>& levelObjects)
{
    Button made;
    GameObject& button = NewObject(name, &parent, x, y, levelObjects);
    made.sprite = AddSprite(button, GameMenu::kButtonWidth, GameMenu::kButtonHeight, 30, kHudButtonColour.r, kHudButtonColour.g, kHudButtonColour.b);
    m_Scripts.AddID(button, kButton, KitFields::ButtonFields(kHudButtonColour));
    auto* collider = static_cast<BoxCollider*>(AddComponentByName(button, "BoxCollider", nullptr));
    if (collider == nullptr)
    {
        m_Scripts.Fail();
        return made;
    }
    collider->SetSize(Vector3f(float(GameMenu::kButtonWidth), float(GameMenu::kButtonHeight), 1.0f));
    m_Scripts.AddID(button, kNavigation,
                    {Value::Int("constraint", kHudExplicitLinks), Value::Reference("onUp", "GameObject", 0), Value::Reference("onDown", "GameObject", 0),
                     Value::Reference("onLeft", "GameObject", 0), Value::Reference("onRight", "GameObject", 0)});
    m_Scripts.AddID(button, kListener, {});
    made.caption = AddLabel(NewObject((std::string(name) + "Caption").c_str(), &button, 0.0f, 0.0f, levelObjects), caption,
                            RunHudLayout::kButtonCaptionWidth, 31);
    made.object = &button;
    return made;
}

bool GameRunHudContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace RunHudLayout;
    GameObject* panel = menus.Panel();
    Transform* rootTransform = panel != nullptr ? panel->GetTransform().GetParent() : nullptr;
    if (panel == nullptr || rootTransform == nullptr || m_Scripts.Script(kScreen) == nullptr)
        return false;
    GameObject& menuRoot = rootTransform->GetGameObject();
    m_AtlasComponent = menus.AtlasComponent();
    m_FontComponent = menus.FontComponent();
    GameObject& root = NewObject(kRunHudObjectName, panel, 0.0f, 0.0f, levelObjects);
    auto plate = [&](const char* name, GameObject& parent, const Box& box, int32_t depth) -> GameObject& {
        GameObject& object = NewObject(name, &parent, box.x, box.y, levelObjects);
        AddSprite(object, box.width, box.height, depth, box.r, box.g, box.b);
        return object;
    };

    // The top: the score on its anchor over its plate, the flash strip under it, the set count beside it.
    plate("RunHudScorePlate", root, kScorePlate, 19);
    GameObject& flash = NewObject("RunHudFlash", &root, kFlash.x, kFlash.y, levelObjects);
    const InstanceID flashWidget = AddSprite(flash, kFlash.width, kFlash.height, 20, kFlash.r, kFlash.g, kFlash.b);
    // A streak bonus flashes it gold back to white; a run's start stops it white.
    AddTween(flash, kHudTweenColour, kHudGold, Vector4f(kFlash.r, kFlash.g, kFlash.b, 1.0f), 0.6f);
    GameObject& anchor = NewObject("RunHudScoreAnchor", &root, 0.0f, kScorePlate.y, levelObjects);
    const InstanceID score = AddLabel(NewObject("RunHudScore", &anchor, 0.0f, 0.0f, levelObjects), "0", 400, 21);
    GameObject& setCountObject = NewObject("RunHudSetCount", &root, 280.0f, kScorePlate.y, levelObjects);
    const InstanceID setCount = AddLabel(setCountObject, "", 120, 21);
    // A multiplier loss flashes the set count red back to the text's colour.
    AddTween(setCountObject, kHudTweenColour, Vector4f(1.0f, 0.25f, 0.2f, 1.0f), Colour(kHudTextColour), 0.6f);
    // The slide panel a run's start puts back at (0, -300): it carries the unlock marker, clear of the boxes' buttons.
    GameObject& slide = NewObject("RunHudSlidePanel", &root, 0.0f, -300.0f, levelObjects);
    GameObject& unlock = NewObject("RunHudUnlock", &slide, -300.0f, -240.0f, levelObjects);
    AddSprite(unlock, 24, 24, 21, 0.9f, 0.8f, 0.2f);

    // The message panel the craft shows and hides, with its blink label; it pops up as it shows.
    GameObject& message = NewObject("RunHudMessagePanel", &root, 0.0f, 380.0f, levelObjects);
    AddSprite(message, 560, 70, 22, 0.16f, 0.2f, 0.3f);
    AddTween(message, kHudTweenScale, Vector4f(0.6f, 0.6f, 1.0f, 0.0f), Vector4f(1.0f, 1.0f, 1.0f, 0.0f), 0.15f);
    const InstanceID blink = AddLabel(NewObject("RunHudMessage", &message, 0.0f, 0.0f, levelObjects), "", 540, 23);

    // The strip: the grid and its cell template (kept under the display until the start detaches
    // it). The single play target shows the lit marker and pops it; the sequence target flashes
    // the base gold back to the black a run's start leaves it.
    GameObject& cells = NewObject("RunHudCells", &root, kCellsX, kCellsY, levelObjects);
    const InstanceID grid = m_Scripts.AddID(cells, kGrid,
                                            {Value::Int("arrangement", kHudHorizontal), Value::Int("maxPerLine", 0), Value::Float("cellWidth", kCellWidth),
                                             Value::Float("cellHeight", 40.0f), Value::Bool("hideInactive", true)});
    GameObject& cell = NewObject("RunHudCell", &root, 0.0f, 0.0f, levelObjects);
    AddSprite(NewObject("RunHudCellFrame", &cell, 0.0f, 0.0f, levelObjects), kCellFrame.width, kCellFrame.height, 23, kCellFrame.r, kCellFrame.g,
              kCellFrame.b);
    GameObject& base = NewObject(kRunHudCellBaseName, &cell, 0.0f, 0.0f, levelObjects);
    AddSprite(base, kCellBase.width, kCellBase.height, 24, kCellBase.r, kCellBase.g, kCellBase.b);
    AddTween(base, kHudTweenColour, kHudGold, Vector4f(kCellBase.r, kCellBase.g, kCellBase.b, 1.0f), 0.45f);
    GameObject& lit = NewObject(kRunHudCellLitName, &cell, 0.0f, 0.0f, levelObjects);
    AddSprite(lit, 60, 16, 25, 0.3f, 0.9f, 0.4f);
    AddTween(lit, kHudTweenScale, Vector4f(1.6f, 1.6f, 1.0f, 0.0f), Vector4f(1.0f, 1.0f, 1.0f, 0.0f), 0.2f);
    lit.SetActive(false);
    GameObject& single = NewObject(kRunHudCellPlayName, &cell, 0.0f, 0.0f, levelObjects);
    AddActivate(single, lit, true);
    AddPlay(single, lit);
    AddPlay(NewObject(kRunHudCellSequenceName, &cell, 0.0f, 0.0f, levelObjects), base);
    AddCaption(NewObject("RunHudStripCaption", &root, kStripCaption.x, kStripCaption.y, levelObjects), kTextHudStreak, kStripCaption.width, 21);

    // Two counter rows (jumps, shields) on their rimmed plates, each captioned, and three goal rows
    // down the left side.
    std::vector<std::vector<Value>> counterRows;
    const char* const rowCaptions[2] = {kTextHudJumps, kTextHudShields};
    for (int i = 0; i < 2; ++i)
    {
        const std::string n = std::to_string(i);
        const float y = kRowPlates[i].y;
        plate(("RunHudRowPlate" + n).c_str(), root, kRowPlates[i], 19);
        plate(("RunHudRowInset" + n).c_str(), root, kRowInsets[i], 20);
        AddCaption(NewObject(("RunHudRowCaption" + n).c_str(), &root, kRowCaptionX, y, levelObjects), rowCaptions[i], kRowCaptionWidth, 21);
        GameObject& icon = NewObject(("RunHudRowIcon" + n).c_str(), &root, kRowIconX, y, levelObjects);
        AddSprite(icon, 24, 24, 21, 0.8f, 0.8f, 0.9f);
        const InstanceID count = AddLabel(NewObject(("RunHudRowCount" + n).c_str(), &root, kRowCountX, y, levelObjects), "", 56, 21);
        GameObject& capacity = NewObject(("RunHudRowCapacity" + n).c_str(), &root, kRowCapacityX, y, levelObjects);
        AddSprite(capacity, 8, 28, 21, 0.5f, 0.6f, 0.7f);
        counterRows.push_back({Value::Reference("icon", "GameObject", icon.GetInstanceID()), Value::Reference("countLabel", "UILabel", count),
                               Value::Reference("capacity", "GameObject", capacity.GetInstanceID())});
    }
    std::vector<std::vector<Value>> goalRows;
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = std::to_string(i);
        GameObject& row = NewObject(("RunHudGoalRow" + n).c_str(), &root, -330.0f, 460.0f - 50.0f * float(i), levelObjects);
        const InstanceID icon = AddSprite(NewObject(("RunHudGoalIcon" + n).c_str(), &row, 0.0f, 0.0f, levelObjects), 36, 36, 21, 0.9f, 0.9f, 0.9f);
        goalRows.push_back({Value::Reference("goalIcon", "KitSprite", icon), Value::Reference("row", "GameObject", row.GetInstanceID())});
    }

    // The popup template: each clone rises and fades out as it plays, gone by the time the display
    // destroys it.
    GameObject& popups = NewObject("RunHudPopups", &root, 0.0f, kPopupsY, levelObjects);
    GameObject& popup = NewObject("RunHudPopup", &popups, 0.0f, 0.0f, levelObjects);
    AddLabel(popup, "", 200, 26);
    AddTween(popup, kHudTweenPosition, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, kPopupRise, 0.0f, 0.0f), kRunHudPopupSeconds);
    AddTween(popup, kHudTweenAlpha, Vector4f(1.0f, 0.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), kRunHudPopupSeconds);
    AddPlay(popup, popup);

    // The controls: pause at the top right; the pause panel's resume, view, steering and quit, and
    // the hint the craft's first pause of a run shows.
    const Button pause = AddButton("RunHudPause", "II", root, kPauseButton.x, kPauseButton.y, levelObjects);
    // Above the boxes' button row, so that their taps reach them.
    GameObject& pausePanel = NewObject("RunHudPauseControls", &root, 0.0f, kPausePanelY, levelObjects);
    auto panelButton = [&](const char* name, const char* caption, int i) {
        return AddButton(name, caption, pausePanel, kPanelButtons[i].x, kPanelButtons[i].y - kPausePanelY, levelObjects);
    };
    const Button resume = panelButton(kResumeTargetName, "Resume", 0);
    const Button view = panelButton("RunHudView", "", 1);
    const Button pressure = panelButton("RunHudPressure", "", 2);
    const Button quit = panelButton("RunHudQuit", "Quit", 3);
    GameObject& pauseHint = NewObject("RunHudPauseHint", &pausePanel, kPauseHint.x, kPauseHint.y - kPausePanelY, levelObjects);
    AddLabel(pauseHint, "Paused: resume to fly on", kPauseHint.width, 31);
    const Button useItem = AddButton("RunHudUseItem", "Jump", root, 250.0f, -480.0f, levelObjects);
    GameObject& hint = NewObject("RunHudMobileHint", &root, 0.0f, -560.0f, levelObjects);
    AddLabel(hint, "Tap to steer", 400, 21);
    GameObject& sessionFlag = NewObject("RunHudSessionFlag", &root, -300.0f, 600.0f, levelObjects);
    AddSprite(sessionFlag, 20, 20, 21, 0.9f, 0.3f, 0.3f);
    for (const Button* button : {&pause, &resume, &view, &pressure, &quit, &useItem})
        if (button->object == nullptr)
            m_Scripts.Fail();
    if (m_Scripts.Failed())
        return false;
    // The session's resume (and the button's own click) hides the pause panel.
    AddActivate(*resume.object, pausePanel, false);
    // Shown by the start where the device reports touch pressure, and by the craft's items on a phone.
    pressure.object->SetActive(false);
    useItem.object->SetActive(false);
    hint.SetActive(false);
    pausePanel.SetActive(false);
    pauseHint.SetActive(false);
    message.SetActive(false);

    // The objects clicked by name, beside the display so that they are found while it is hidden.
    GameObject& targets = NewObject("RunHudTargets", panel, 0.0f, 0.0f, levelObjects);
    auto target = [&](const char* name) -> GameObject& { return NewObject(name, &targets, 0.0f, 0.0f, levelObjects); };
    // A run's start (the display's restore, and a run the hub enters alone) shows the display and
    // its pause button, and hides the pause panel and its hint.
    for (GameObject* starting : {&target(kRunHudRestoreTargetName), &menus.StateTarget(kMenuEnterRunName, levelObjects)})
    {
        GameObject& start = *starting;
        AddActivate(start, root, true);
        AddActivate(start, *pause.object, true);
        AddActivate(start, pausePanel, false);
        AddActivate(start, pauseHint, false);
    }
    AddActivate(target(kRunHudPauseTargetName), pausePanel, true);
    // The menus hide the display; a run's end (the results) hides the pause controls.
    GameObject& menusEntered = menus.StateTarget(kMenuEnterMenusName, levelObjects);
    AddActivate(menusEntered, pausePanel, false);
    AddActivate(menusEntered, root, false);
    for (const char* name : {kMenuLeaveRunName, kMenuRunOverName})
    {
        GameObject& runLeft = menus.StateTarget(name, levelObjects);
        AddActivate(runLeft, pausePanel, false);
        AddActivate(runLeft, *pause.object, false);
    }
    // The craft's messages, through the relay on the menu root.
    GameObject& panelShown = target("RunHudPanelShown");
    AddActivate(panelShown, message, true);
    AddPlay(panelShown, message);
    GameObject& panelHidden = target("RunHudPanelHidden");
    AddActivate(panelHidden, message, false);
    GameObject& streak = target("RunHudStreakFlash");
    AddPlay(streak, flash);
    GameObject& lost = target("RunHudLossFlash");
    AddPlay(lost, setCountObject);
    GameObject& pauseHinted = target("RunHudPauseHinted");
    AddActivate(pauseHinted, pauseHint, true);
    m_Scripts.AddID(menuRoot, kRelay,
                    {Value::Reference("panelShown", "GameObject", panelShown.GetInstanceID()),
                     Value::Reference("panelHidden", "GameObject", panelHidden.GetInstanceID()),
                     Value::Reference("streakBonus", "GameObject", streak.GetInstanceID()), Value::Reference("multiplierLost", "GameObject", lost.GetInstanceID()),
                     Value::Reference("pauseHint", "GameObject", pauseHinted.GetInstanceID())});
    // Hidden in the menus: the first run's start shows it (and starts the screen).
    root.SetActive(false);

    const float shift = 18.0f;
    const InstanceID screen = m_Scripts.AddID(
        root, kScreen,
        {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
         Value::Reference("extraObject", "GameObject", message.GetInstanceID()),
         Value::Reference("slidePanel", "Transform", slide.GetTransform().GetInstanceID()),
         Value::Reference("cellTemplate", "GameObject", cell.GetInstanceID()), Value::Reference("cellContainer", "MonoBehaviour", grid),
         Value::Reference("flashWidget", "KitWidget", flashWidget), Value::Reference("scoreLabel", "UILabel", score),
         Value::Reference("setCountLabel", "UILabel", setCount), Value::Reference("blinkLabel", "UILabel", blink),
         Value::Reference("unlockObject", "GameObject", unlock.GetInstanceID()), Value::Reference("pauseButton", "GameObject", pause.object->GetInstanceID()),
         Value::Reference("resumeControl", "GameObject", resume.object->GetInstanceID()), Value::Reference("viewButton", "GameObject", view.object->GetInstanceID()),
         Value::Reference("quitButton", "GameObject", quit.object->GetInstanceID()),
         Value::Reference("sessionFlagObject", "GameObject", sessionFlag.GetInstanceID()),
         Value::Reference("viewLabel", "UILabel", view.caption), Value::Reference("pressureButton", "GameObject", pressure.object->GetInstanceID()),
         Value::Reference("settingLabel", "UILabel", pressure.caption), Value::Reference("valuePopupTemplate", "GameObject", popup.GetInstanceID()),
         Value::Reference("scoreAnchor", "Transform", anchor.GetTransform().GetInstanceID()), Value::Float("scoreShiftStep", -shift),
         Value::Int("scoreLengthThreshold", 7), Value::Reference("useItemButton", "MonoBehaviour", useItem.sprite),
         Value::Records("counterRows", "CounterRow",
                        {Value::Reference("icon", "GameObject", 0), Value::Reference("countLabel", "UILabel", 0), Value::Reference("capacity", "GameObject", 0)},
                        counterRows),
         Value::Records("goalRows", "GoalRow", {Value::Reference("goalIcon", "KitSprite", 0), Value::Reference("row", "GameObject", 0)}, goalRows),
         Value::Reference("mobileHint", "GameObject", hint.GetInstanceID())});
    menus.AddHubField(Value::Reference("runHud", "RunHudScreen", screen));
    return !m_Scripts.Failed();
}

