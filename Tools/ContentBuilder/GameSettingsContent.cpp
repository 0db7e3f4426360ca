#include "Tools/ContentBuilder/GameSettingsContent.h"
#include "Game/GameImage.h"
#include "Game/Core/ScreenController.h"
#include "Game/Menus/SettingsScreen.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // By GameSettingsContent's Script: the kit's, then the game's.
    const ContentScriptClass kSettingsScriptClasses[] = {
        {"KitGrid", "WidgetKit.dll"},
        {"KitSlider", "WidgetKit.dll"},
        {"KitToggle", "WidgetKit.dll"},
        {"UiListBuilder", kGameAssembly},
        {"SettingsScreen", kGameAssembly},
        {"ButtonKeyRelay", kGameAssembly}};

    // The caption object AddButton made under the button.
    GameObject* CaptionOf(const GameObject& button, const std::vector<GameObject*>& levelObjects)
    {
        for (GameObject* object : levelObjects)
            if (object->GetTransform().GetParent() == button.GetTransformPtr())
                return object;
        return nullptr;
    }

}

GameSettingsContent::GameSettingsContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kSettingsFirstPathID, kSettingsScriptClasses)
{
    static_assert(std::size(kSettingsScriptClasses) == kScriptCount);
}

bool GameSettingsContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    using namespace GameSettings;
    if (menus.GetScreensRoot() == nullptr || m_Scripts.Script(kSettings) == nullptr)
        return false;
    // The screen stands nearer the camera than the main menu, and its backdrop's collider between
    // them, so a tap beside the screen's own controls reaches no control of the menu behind.
    GameObject& screen = menus.NewObject(kScreenName, menus.GetScreensRoot(), 0.0f, 0.0f, levelObjects);
    screen.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, -kNearer));
    GameObject& backdrop = menus.NewObject("SettingsBackdrop", &screen, 0.0f, 0.0f, levelObjects);
    backdrop.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, kNearer * 0.5f));
    menus.AddSprite(backdrop, kBackWidth, kBackHeight, kDepth, -1.0f);
    auto* blocker = static_cast<BoxCollider*>(AddComponentByName(backdrop, "BoxCollider", nullptr));
    if (blocker == nullptr)
        return false;
    blocker->SetSize(Vector3f(float(kBackWidth), float(kBackHeight), 1.0f));
    auto label = [&](const char* name, float x, float y, const char* text, int32_t width) {
        return menus.AddLabel(menus.NewObject(name, &screen, x, y, levelObjects), text, width, kDepth + 3);
    };
    auto button = [&](const char* name, const char* caption, float x, float y, int32_t width, int32_t height) {
        return menus.AddShapedButton(name, caption, screen, x, y, levelObjects, kDepth + 2, width, height);
    };

    menus.AddTitle(menus.NewObject("SettingsTitle", &screen, 0.0f, kTitleY, levelObjects), "Settings", 600, kDepth + 3);
    // The sign-in line and its button, which the screen hides.
    const InstanceID signInLabel = label("SettingsSignIn", 0.0f, kSignInY, "", 500);
    GameObject* signIn = button("SettingsSignInButton", "Sign in", kSignInX, kBottomY, kSmallButtonWidth + 20, kBottomButtonHeight);

    // The two sliders: the track, the fill from its left end to the value and the thumb at the
    // value; the collider takes the touches and drags that set it.
    InstanceID sliders[2] = {};
    const float sliderY[2] = {kMusicY, kEffectsY};
    const char* const sliderNames[2] = {"SettingsMusic", "SettingsEffects"};
    const char* const sliderCaptions[2] = {"Music", "Effects"};
    for (int i = 0; i < 2; ++i)
    {
        const std::string name = sliderNames[i];
        label((name + "Label").c_str(), kLabelX, sliderY[i], sliderCaptions[i], 260);
        GameObject& slider = menus.NewObject(sliderNames[i], &screen, kSliderX, sliderY[i], levelObjects);
        menus.AddAtlasSprite(menus.NewObject((name + "Track").c_str(), &slider, 0.0f, 0.0f, levelObjects), kKitAtlasTrackSprite, kSliderWidth, kTrackHeight,
                             kDepth + 1, kTrackColour);
        const InstanceID fill = menus.AddAtlasSprite(menus.NewObject((name + "Bar").c_str(), &slider, 0.0f, 0.0f, levelObjects), kKitAtlasTrackSprite,
                                                     kSliderWidth, kTrackHeight, kDepth + 2, kAccentColour);
        const InstanceID thumb = menus.AddAtlasSprite(menus.NewObject((name + "Thumb").c_str(), &slider, 0.0f, 0.0f, levelObjects), kKitAtlasThumbSprite,
                                                      kThumbSize, kThumbSize, kDepth + 3, GameMenu::kTextColour);
        auto* collider = static_cast<BoxCollider*>(AddComponentByName(slider, "BoxCollider", nullptr));
        if (collider == nullptr)
            return false;
        collider->SetSize(Vector3f(float(kSliderWidth + kThumbSize), float(kThumbSize), 1.0f));
        Object* control = m_Scripts.Add(slider, kSlider,
                                        {Value::Int("numberOfSteps", 0), Value::Reference("foregroundWidget", "KitWidget", fill),
                                         Value::Reference("thumb", "KitWidget", thumb), Value::Int("fullSize", kSliderWidth)});
        sliders[i] = control != nullptr ? control->GetInstanceID() : 0;
    }

    // The two switches: a kit toggle on a check box, its check mark shown while on.
    InstanceID toggles[2] = {};
    InstanceID cloudLabel = 0;
    const float toggleY[2] = {kCloudY, kSecondY};
    const char* const toggleNames[2] = {"SettingsCloud", "SettingsSecond"};
    for (int i = 0; i < 2; ++i)
    {
        const InstanceID caption = label((std::string(toggleNames[i]) + "Label").c_str(), kLabelX + 30.0f, toggleY[i], i == 0 ? "" : "Uncapped frame rate", 320);
        if (i == 0)
            cloudLabel = caption;
        GameObject* toggleButton =
            menus.AddShapedButton(toggleNames[i], "", screen, kToggleX, toggleY[i], levelObjects, kDepth + 2, kToggleSize, kToggleSize, kKitAtlasCheckBoxSprite);
        if (toggleButton == nullptr)
            return false;
        menus.SetLinks(*toggleButton, nullptr, nullptr);
        const InstanceID mark = menus.AddAtlasSprite(menus.NewObject((std::string(toggleNames[i]) + "Mark").c_str(), toggleButton, 0.0f, 0.0f, levelObjects),
                                                     kKitAtlasCheckSprite, kCheckSize, kCheckSize, kDepth + 4, kAccentColour);
        Object* toggle = m_Scripts.Add(*toggleButton, kToggle,
                                       {Value::Int("group", 0), Value::Bool("startsActive", false), Value::Bool("optionCanBeNone", false),
                                        Value::Reference("activeSprite", "KitWidget", mark)});
        toggles[i] = toggle != nullptr ? toggle->GetInstanceID() : 0;
    }

    // The layout chooser and the controller line.
    const InstanceID layoutLabel = label("SettingsLayout", kLabelX + 30.0f, kLayoutY, "", 320);
    GameObject* previousLayout = button(kSettingsPreviousLayoutButton, "<", kPreviousX, kLayoutY, kSmallButtonWidth, kRowButtonHeight);
    GameObject* nextLayout = button(kSettingsNextLayoutButton, ">", kNextX, kLayoutY, kSmallButtonWidth, kRowButtonHeight);
    const InstanceID controllerLabel = label("SettingsController", 0.0f, kControllerY, "", 600);

    // The bindings list and its row template.
    GameObject& list = menus.NewObject("SettingsBindings", &screen, 0.0f, kListY, levelObjects);
    Object* grid = m_Scripts.Add(list, kGrid,
                                 {Value::Int("arrangement", kKitArrangementVertical), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 0.0f),
                                  Value::Float("cellHeight", kRowStep), Value::Bool("hideInactive", true)});
    GameObject& row = menus.NewObject(kRowTemplateName, &list, 0.0f, 0.0f, levelObjects);
    GameObject& action = menus.NewObject("Action", &row, kLabelX, 0.0f, levelObjects);
    menus.AddLabel(action, "", 260, kDepth + 3);
    GameObject* primary = menus.AddShapedButton(kSettingsPrimaryButtonName, "", row, kPrimaryX, 0.0f, levelObjects, kDepth + 2, kRowButtonWidth, kRowButtonHeight);
    GameObject* secondary =
        menus.AddShapedButton(kSettingsSecondaryButtonName, "", row, kSecondaryX, 0.0f, levelObjects, kDepth + 2, kRowButtonWidth, kRowButtonHeight);

    // The bottom row.
    GameObject* back = button(kSettingsBackButton, "Back", kBackX, kBottomY, kBottomButtonWidth, kBottomButtonHeight);
    GameObject* resetControls = button(kSettingsResetBindingsButton, "Reset keys", kResetControlsX, kBottomY, kBottomButtonWidth, kBottomButtonHeight);
    GameObject* resetProgress = button(kSettingsResetProgressButton, "Reset all", kResetProgressX, kBottomY, kBottomButtonWidth, kBottomButtonHeight);
    // The back button answers the back binding and Escape; the screen switches that relay off
    // during a key capture.
    Object* backRelay = back != nullptr ? m_Scripts.Add(*back, kRelay, {Value::String("bindingName", kScreenBackBinding), Value::Int("keyCode", 27),
                                                                        Value::Reference("ownerScreen", "MenuScreen", 0)})
                                        : nullptr;
    const InstanceID signInNavigation = signIn != nullptr ? menus.NavigationOf(*signIn) : 0;
    if (signIn == nullptr || previousLayout == nullptr || nextLayout == nullptr || primary == nullptr || secondary == nullptr || back == nullptr || backRelay == nullptr ||
        resetControls == nullptr || resetProgress == nullptr || grid == nullptr || m_Scripts.Failed() || menus.Failed())
        return false;
    menus.SetLinks(*signIn, nullptr, nullptr);
    menus.SetLinks(*previousLayout, nullptr, nextLayout);
    menus.SetLinks(*nextLayout, previousLayout, nullptr);
    menus.SetLinks(*primary, nullptr, secondary);
    menus.SetLinks(*secondary, primary, nullptr);
    menus.SetLinks(*back, nullptr, resetControls);
    menus.SetLinks(*resetControls, back, resetProgress);
    menus.SetLinks(*resetProgress, resetControls, nullptr);
    GameObject* primaryCaption = CaptionOf(*primary, levelObjects);
    GameObject* secondaryCaption = CaptionOf(*secondary, levelObjects);
    if (primaryCaption == nullptr || secondaryCaption == nullptr)
        return false;
    const std::vector<ScriptFieldValue> bindingShape = {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")};
    Object* bindings = m_Scripts.Add(
        list, kListBuilder,
        {Value::Reference("template", "GameObject", row.GetInstanceID()),
         Value::Records("bindings", "ListBinding", bindingShape,
                        {{Value::String("key", kSettingsRowActionKey), Value::Reference("target", "GameObject", action.GetInstanceID()), Value::String("path", "")},
                         {Value::String("key", kSettingsRowPrimaryKey), Value::Reference("target", "GameObject", primaryCaption->GetInstanceID()),
                          Value::String("path", "")},
                         {Value::String("key", kSettingsRowSecondaryKey), Value::Reference("target", "GameObject", secondaryCaption->GetInstanceID()),
                          Value::String("path", "")}}),
         Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 0.0f),
         Value::String("nameFormat", "{0}")});
    if (bindings == nullptr)
        return false;

    ScriptFieldValues fields = {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
                                Value::Reference("musicSlider", "KitSlider", sliders[0]), Value::Reference("effectsSlider", "KitSlider", sliders[1]),
                                Value::Reference("signInButton", "Component", signInNavigation),
                                Value::Reference("signInLabel", "UILabel", signInLabel),
                                Value::Reference("signInFallback", "Component", 0),
                                Value::Reference("cloudToggle", "KitToggle", toggles[0]), Value::Reference("cloudLabel", "UILabel", cloudLabel),
                                Value::Reference("backHandler", "Behaviour", backRelay != nullptr ? backRelay->GetInstanceID() : 0),
                                Value::Reference("controllerNameLabel", "UILabel", controllerLabel),
                                Value::Reference("layoutLabel", "UILabel", layoutLabel),
                                Value::Reference("secondToggle", "KitToggle", toggles[1]),
                                Value::Reference("bindingsList", "UiListBuilder", bindings->GetInstanceID())};
    Object* component = m_Scripts.Add(screen, kSettings, std::move(fields));
    if (component == nullptr)
        return false;
    screen.SetActive(false);
    menus.AddHubField(Value::Reference("settingsScreen", "MenuScreen", component->GetInstanceID()));
    return !m_Scripts.Failed() && !menus.Failed();
}

