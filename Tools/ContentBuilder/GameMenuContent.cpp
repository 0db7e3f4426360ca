#include "Tools/ContentBuilder/GameMenuContent.h"
#include <cassert>
#include <cstdio>
#include <cstring>
#include "Game/Core/MenuHub.h"
#include "Game/Core/TextKeys.h"
#include "Game/Menus/MessageBox.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/KitShaderContent.h"
#include "Tools/ContentBuilder/KitWidgetFields.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Game/GameImage.h"


namespace
{
    typedef ScriptFieldValue Value;

    const char* const kMenuKitAssembly = "WidgetKit.dll";
    // The scripts by GameMenuContent's Script: the kit's first, then the game's from kMessageBox on.
    const ContentScriptClass kMenuScriptClasses[] = {
        {"KitAtlas", kMenuKitAssembly},     {"KitBitmapFont", kMenuKitAssembly},    {"KitPanel", kMenuKitAssembly},
        {"KitSprite", kMenuKitAssembly},    {"UILabel", kMenuKitAssembly},          {"KitButton", kMenuKitAssembly},
        {"UICamera", kMenuKitAssembly},     {"KitKeyNavigation", kMenuKitAssembly}, {"UIInput", kMenuKitAssembly},
        {"KitSlider", kMenuKitAssembly},    {"KitGrid", kMenuKitAssembly},          {"MessageBox", kGameAssembly},
        {"PlainMenuScreen", kGameAssembly}, {"OptionSliderScreen", kGameAssembly},  {"OptionToggleScreen", kGameAssembly},
        {"TextInputScreen", kGameAssembly}, {"UiListBuilder", kGameAssembly},       {"ScreenshotScreen", kGameAssembly},
        {"LocalizedLabel", kGameAssembly}};
    constexpr int32_t kKitHorizontal = 0;
    // The modal boxes draw over every screen's widgets (the deepest, the leaderboard's, are in the
    // fifties) and the in-run display's, so a box shown over any of them is seen and touched whole.
    constexpr int32_t kBoxDepth = 100;
    constexpr int32_t kBoxButtonDepth = kBoxDepth + 1;
    constexpr int32_t kKitNavigationExplicitLinks = 3;
    using GameMenu::kBoxColour;
    using GameMenu::kButtonColour;
    using GameMenu::kTextColour;
}

GameMenuContent::GameMenuContent(ContentIdentifiers& identifiers, bool probes)
    : m_Identifiers(identifiers), m_Probes(probes), m_Scripts(identifiers, kFirstSharedPathID, kMenuScriptClasses)
{
    static_assert(std::size(kMenuScriptClasses) == kScriptCount);
}

GameMenuContent::~GameMenuContent()
{
    for (Object* asset : {m_Probe, m_Texture, m_Material})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

bool GameMenuContent::MakeAssets(const std::string& assetsFile)
{
    if (!m_Scripts.Make())
        return false;
    if (!m_Probes)
        return true;
    m_Probe = MakeScript("Driven", "MenuProbe", kDrivenScriptAssembly);
    if (m_Probe == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Probe->GetInstanceID(), assetsFile, kMenuProbeScriptPathID);
    return true;
}

void GameMenuContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_Probe == nullptr)
        return;
    writer.AddObject(*m_Probe, kMenuProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_Probe));
}

bool GameMenuContent::AddSharedAssets(SerializedFileWriter& writer)
{
    std::string error;
    if (!BakeKitAtlas(m_Bake, error))
    {
        std::fprintf(stderr, "vexel_content_builder: the menu atlas: %s\n", error.c_str());
        return false;
    }
    m_Texture = MakeKitAtlasTexture(m_Bake);
    if (m_Texture == nullptr)
        return false;
    m_Material = MakeContentMaterial("Menu Panel Material", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kKitPanelShaderPathID), {},
                                     {{"_MainTex", m_Texture->GetInstanceID()}});
    if (m_Material == nullptr)
        return false;
    if (!m_Scripts.AddShared(writer))
        return false;
    writer.AddObject(*m_Texture, kFirstSharedPathID + kScriptCount);
    writer.AddObject(*m_Material, kFirstSharedPathID + kScriptCount + 1);
    return true;
}

InstanceID GameMenuContent::PanelMaterial() const { return m_Material != nullptr ? m_Material->GetInstanceID() : 0; }

GameObject& GameMenuContent::NewObject(const char* name, GameObject* parent, float x, float y, std::vector<GameObject*>& levelObjects)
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

GameObject& GameMenuContent::StateTarget(const char* name, std::vector<GameObject*>& levelObjects)
{
    assert(m_Panel != nullptr && "the state targets sit under the panel AddToFirstLevel made");
    if (m_StateTargets == nullptr)
        m_StateTargets = &NewObject("MenuStateTargets", m_Panel, 0.0f, 0.0f, levelObjects);
    GameObject*& target = m_StateTargetsByName[name];
    if (target == nullptr)
        target = &NewObject(name, m_StateTargets, 0.0f, 0.0f, levelObjects);
    return *target;
}

InstanceID GameMenuContent::AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, float shade)
{
    return AddSprite(gameObject, width, height, depth, shade < 0.0f ? kBoxColour : kButtonColour);
}

InstanceID GameMenuContent::AddSprite(GameObject& gameObject, int32_t width, int32_t height, int32_t depth, const ColorRGBA& colour)
{
    return m_Scripts.AddID(gameObject, kSprite,
                           KitFields::Joined(KitFields::WidgetFields(colour, width, height, depth),
                                             {Value::Reference("atlas", "KitAtlas", m_AtlasComponent), Value::String("spriteName", kKitAtlasBoxSprite)}));
}

InstanceID GameMenuContent::AddLabel(GameObject& gameObject, const char* text, int32_t width, int32_t depth)
{
    return m_Scripts.AddID(gameObject, kLabel,
                           KitFields::Joined(KitFields::WidgetFields(kTextColour, width, 40, depth),
                                             {Value::String("text", text), Value::Reference("font", "KitBitmapFont", m_FontComponent),
                                              // A text longer than its label shrinks to fit it: a caption stays inside its button.
                                              Value::Int("overflow", kKitLabelShrink)}));
}

InstanceID GameMenuContent::AddTitle(GameObject& gameObject, const char* text, int32_t width, int32_t depth)
{
    return m_Scripts.AddID(gameObject, kLabel,
                           KitFields::Joined(KitFields::WidgetFields(kTextColour, width, m_Bake.fonts[kKitAtlasTitleFont].lineHeight, depth),
                                             {Value::String("text", text), Value::Reference("font", "KitBitmapFont", m_TitleFontComponent),
                                              Value::Int("overflow", kKitLabelShrink)}));
}

InstanceID GameMenuContent::AddAtlasSprite(GameObject& gameObject, const char* spriteName, int32_t width, int32_t height, int32_t depth, const ColorRGBA& colour)
{
    return m_Scripts.AddID(gameObject, kSprite,
                           KitFields::Joined(KitFields::WidgetFields(colour, width, height, depth),
                                             {Value::Reference("atlas", "KitAtlas", m_AtlasComponent), Value::String("spriteName", spriteName)}));
}

GameObject* GameMenuContent::AddButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                                       int32_t depth, int32_t width, int32_t height)
{
    return AddButtonWith(name, caption, parent, x, y, levelObjects, depth, width, height, kKitAtlasBoxSprite, KitFields::ButtonFields(kButtonColour));
}

GameObject* GameMenuContent::AddShapedButton(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                                             int32_t depth, int32_t width, int32_t height, const char* spriteName)
{
    const char* const normal = spriteName != nullptr ? spriteName : kKitAtlasButtonSprites[0];
    // One shape: the states name no sprite, so it is kept and only the colour changes.
    const ScriptFieldValues fields = KitFields::ButtonFields(kButtonColour, spriteName != nullptr ? nullptr : kKitAtlasButtonSprites);
    return AddButtonWith(name, caption, parent, x, y, levelObjects, depth, width, height, normal, fields);
}

GameObject* GameMenuContent::AddButtonWith(const char* name, const char* caption, GameObject& parent, float x, float y, std::vector<GameObject*>& levelObjects,
                                           int32_t depth, int32_t width, int32_t height, const char* spriteName, const ScriptFieldValues& buttonFields)
{
    GameObject& button = NewObject(name, &parent, x, y, levelObjects);
    AddAtlasSprite(button, spriteName, width, height, depth, kButtonColour);
    m_Scripts.AddID(button, kButton, buttonFields);
    BoxCollider* collider = static_cast<BoxCollider*>(AddComponentByName(button, "BoxCollider", nullptr));
    if (collider == nullptr)
    {
        m_Scripts.Fail();
        return nullptr;
    }
    collider->SetSize(Vector3f(float(width), float(height), 1.0f));
    if (!AddNavigation(button))
        return nullptr;
    m_LastCaption = &NewObject((std::string(name) + "Caption").c_str(), &button, 0.0f, 0.0f, levelObjects);
    AddLabel(*m_LastCaption, caption, width - 20, depth + 1);
    return &button;
}

bool GameMenuContent::AddNavigation(GameObject& object)
{
    Object* navigation = AddScriptComponent(object, *m_Scripts.Script(kNavigation));
    if (navigation == nullptr)
    {
        m_Scripts.Fail();
        return false;
    }
    m_Navigations.emplace_back(&object, navigation->GetInstanceID());
    return true;
}

void GameMenuContent::AddLocalizedLabel(GameObject& gameObject, const char* key) { m_Scripts.AddID(gameObject, kLocalizedLabel, {Value::String("key", key)}); }

void GameMenuContent::SetLinks(GameObject& button, GameObject* left, GameObject* right, GameObject* up, GameObject* down)
{
    for (auto& [object, navigation] : m_Navigations)
        if (object == &button)
        {
            m_Scripts.Keep(navigation, ScriptFieldValues{Value::Int("constraint", kKitNavigationExplicitLinks),
                                                                Value::Reference("onUp", "GameObject", up != nullptr ? up->GetInstanceID() : 0),
                                                                Value::Reference("onDown", "GameObject", down != nullptr ? down->GetInstanceID() : 0),
                                                                Value::Reference("onLeft", "GameObject", left != nullptr ? left->GetInstanceID() : 0),
                                                                Value::Reference("onRight", "GameObject", right != nullptr ? right->GetInstanceID() : 0)});
            navigation = 0;
        }
}

InstanceID GameMenuContent::NavigationOf(const GameObject& button) const
{
    for (const auto& [object, navigation] : m_Navigations)
        if (object == &button)
            return navigation;
    return 0;
}

bool GameMenuContent::AddToFirstLevel(GameObject& menuRoot, Object& hub, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    if (m_Texture == nullptr || m_Material == nullptr)
        return false;
    // The main camera leaves the menus to their own camera.
    for (GameObject* object : levelObjects)
        if (Camera* main = object->QueryComponent<Camera>())
            main->SetCullingMask(main->GetCullingMask() & ~(1u << GameMenu::kUILayer));

    GameObject& cameraObject = CreateGameObjectWithHideFlags(GameMenu::kCameraName, true, 0, kCameraComponents);
    roots.push_back(&cameraObject);
    levelObjects.push_back(&cameraObject);
    cameraObject.SetLayer(GameMenu::kUILayer);
    cameraObject.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, -GameMenu::kCameraDistance));
    Camera* camera = cameraObject.QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(GameMenu::kOrthographicSize);
    camera->SetNear(1.0f);
    camera->SetFar(2.0f * GameMenu::kCameraDistance);
    camera->SetDepth(1.0f);
    camera->SetClearFlags(Camera::kClearDepthOnly);
    camera->SetCullingMask(1u << GameMenu::kUILayer);
    m_Scripts.AddID(cameraObject, kCamera, {});

    // The camera holds the root: the hub finds its event camera among the root's parents.
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &menuRoot)
            roots.erase(roots.begin() + long(i));
    menuRoot.SetLayer(GameMenu::kUILayer);
    menuRoot.GetTransform().SetParent(cameraObject.GetTransformPtr());
    menuRoot.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, GameMenu::kCameraDistance));

    GameObject& atlas = NewObject("Menu Atlas", &menuRoot, 0.0f, 0.0f, levelObjects);
    GameObject& font = NewObject("Menu Font", &menuRoot, 0.0f, 0.0f, levelObjects);
    m_AtlasComponent = m_Scripts.AddID(atlas, kAtlas, KitFields::AtlasFields(m_Bake, m_Texture->GetInstanceID()));
    m_FontComponent = m_Scripts.AddID(font, kFont, KitFields::FontFields(m_Bake, m_AtlasComponent, kKitAtlasSmallFont));
    GameObject& titleFont = NewObject("Menu Title Font", &menuRoot, 0.0f, 0.0f, levelObjects);
    m_TitleFontComponent = m_Scripts.AddID(titleFont, kFont, KitFields::FontFields(m_Bake, m_AtlasComponent, kKitAtlasTitleFont));
    GameObject& panel = NewObject("Menu Panel", &menuRoot, 0.0f, 0.0f, levelObjects);
    m_Scripts.AddID(panel, kPanel, {Value::Float("alpha", 1.0f), Value::Reference("material", "Material", m_Material->GetInstanceID()), Value::Int("depth", 0)});
    GameObject& screens = NewObject(kMenuScreensRootName, &panel, 0.0f, 0.0f, levelObjects);
    m_Panel = &panel;
    m_ScreensRoot = &screens;

    // The message box: title, text, prompt, input field and the button grid.
    GameObject& box = NewObject("MessageBox", &screens, 0.0f, 0.0f, levelObjects);
    AddSprite(NewObject("BoxBack", &box, 0.0f, 0.0f, levelObjects), 720, 480, kBoxDepth, -1.0f);
    const InstanceID boxTitle = AddLabel(NewObject("BoxTitle", &box, 0.0f, 180.0f, levelObjects), "", 640, kBoxDepth + 1);
    const InstanceID boxText = AddLabel(NewObject("BoxText", &box, 0.0f, 60.0f, levelObjects), "", 640, kBoxDepth + 1);
    const InstanceID boxPrompt = AddLabel(NewObject("BoxPrompt", &box, 0.0f, 60.0f, levelObjects), "", 640, kBoxDepth + 1);
    GameObject& boxInput = NewObject("BoxInput", &box, 0.0f, -30.0f, levelObjects);
    const InstanceID boxInputText = AddLabel(NewObject("BoxInputText", &boxInput, 0.0f, 0.0f, levelObjects), "", 600, kBoxDepth + 2);
    const InstanceID boxInputField = m_Scripts.AddID(boxInput, kInput, {Value::Int("characterLimit", 24), Value::Reference("label", "UILabel", boxInputText)});
    // A touch on the field selects it, which brings up the on-screen keyboard.
    if (auto* inputCollider = static_cast<BoxCollider*>(AddComponentByName(boxInput, "BoxCollider", nullptr)))
        inputCollider->SetSize(Vector3f(600.0f, float(GameMenu::kButtonHeight), 1.0f));
    else
        m_Scripts.Fail();
    GameObject& boxButtons = NewObject("BoxButtons", &box, GameMenu::kBoxButtonsX, GameMenu::kBoxButtonsY, levelObjects);
    const InstanceID boxGrid = m_Scripts.AddID(boxButtons, kGrid,
                                               {Value::Int("arrangement", kKitHorizontal), Value::Int("maxPerLine", 0), Value::Float("cellWidth", GameMenu::kBoxButtonCell),
                                                Value::Float("cellHeight", float(GameMenu::kButtonHeight)), Value::Bool("hideInactive", true)});
    // The row runs A, C, B: the grid lays out its shown children in their order. B's caption is
    // the text table's cancel text (the box never changes it); A's and C's are set at each show.
    GameObject* boxA = AddButton(GameMenu::kBoxButtonNames[0], kMessageBoxCaptions[0], boxButtons, 0.0f, 0.0f, levelObjects, kBoxButtonDepth);
    GameObject* boxC = AddButton(GameMenu::kBoxButtonNames[2], kMessageBoxCaptions[2], boxButtons, GameMenu::kBoxButtonCell, 0.0f, levelObjects, kBoxButtonDepth);
    GameObject* boxB = AddButton(GameMenu::kBoxButtonNames[1], GameEnglishText(kTextBoxCancel), boxButtons, 2.0f * GameMenu::kBoxButtonCell, 0.0f, levelObjects, kBoxButtonDepth);
    if (m_Scripts.Failed())
        return false;
    AddLocalizedLabel(*m_LastCaption, kTextBoxCancel);
    // The box sets its buttons' links as its kind asks.
    for (GameObject* button : {boxA, boxB, boxC})
        SetLinks(*button, nullptr, nullptr);
    const InstanceID messageBox =
        m_Scripts.AddID(box, kMessageBox,
                        {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
                         Value::Reference("titleLabel", "UILabel", boxTitle), Value::Reference("textLabel", "UILabel", boxText),
                         Value::Reference("inputField", "UIInput", boxInputField), Value::Reference("promptLabel", "UILabel", boxPrompt),
                         Value::Reference("buttonA", "GameObject", boxA->GetInstanceID()), Value::Reference("buttonB", "GameObject", boxB->GetInstanceID()),
                         Value::Reference("buttonC", "GameObject", boxC->GetInstanceID()), Value::Reference("buttonLayout", "MonoBehaviour", boxGrid)});

    // The slider box: the slider's bar, its value and title, confirm and cancel, two parts it hides.
    GameObject& sliderBox = NewObject("SliderBox", &screens, 0.0f, 0.0f, levelObjects);
    AddSprite(NewObject("SliderBack", &sliderBox, 0.0f, 0.0f, levelObjects), 720, 480, kBoxDepth, -1.0f);
    GameObject& slider = NewObject("SliderControl", &sliderBox, 0.0f, 0.0f, levelObjects);
    const InstanceID sliderBar = AddSprite(NewObject("SliderBar", &slider, 0.0f, 0.0f, levelObjects), 500, 30, kBoxDepth + 1, 1.0f);
    const InstanceID sliderControl = m_Scripts.AddID(slider, kSlider, {Value::Int("numberOfSteps", 0), Value::Reference("foregroundWidget", "KitWidget", sliderBar)});
    const InstanceID sliderValue = AddLabel(NewObject("SliderValue", &sliderBox, 0.0f, 70.0f, levelObjects), "", 300, kBoxDepth + 1);
    const InstanceID sliderTitle = AddLabel(NewObject("SliderTitle", &sliderBox, 0.0f, 180.0f, levelObjects), "", 640, kBoxDepth + 1);
    GameObject* sliderOk = AddButton("SliderOk", kMessageBoxCaptions[0], sliderBox, -120.0f, -150.0f, levelObjects, kBoxButtonDepth);
    GameObject* sliderCancel = AddButton("SliderCancel", kMessageBoxCaptions[2], sliderBox, 120.0f, -150.0f, levelObjects, kBoxButtonDepth);
    GameObject& sliderPartA = NewObject("SliderPartA", &sliderBox, 0.0f, 0.0f, levelObjects);
    GameObject& sliderPartB = NewObject("SliderPartB", &sliderBox, 0.0f, 0.0f, levelObjects);
    if (m_Scripts.Failed())
        return false;
    SetLinks(*sliderOk, nullptr, sliderCancel);
    SetLinks(*sliderCancel, sliderOk, nullptr);
    const InstanceID sliderScreen =
        m_Scripts.AddID(sliderBox, kSliderScreen,
                        {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true),
                         Value::Reference("defaultControl", "GameObject", sliderOk->GetInstanceID()), Value::Reference("valueSlider", "KitSlider", sliderControl),
                         Value::Reference("valueLabel", "UILabel", sliderValue), Value::Reference("titleLabel", "UILabel", sliderTitle),
                         Value::Reference("okButton", "GameObject", sliderOk->GetInstanceID()),
                         Value::Reference("cancelButton", "GameObject", sliderCancel->GetInstanceID()),
                         Value::Reference("hiddenPartA", "GameObject", sliderPartA.GetInstanceID()),
                         Value::Reference("hiddenPartB", "GameObject", sliderPartB.GetInstanceID()), Value::Float("minValue", 0.0f), Value::Float("maxValue", 1.0f),
                         Value::Float("value", 0.0f)});

    // The checklist box: confirm, cancel and the toggle button its options copy.
    GameObject& checklist = NewObject("ChecklistBox", &screens, 0.0f, 0.0f, levelObjects);
    AddSprite(NewObject("ChecklistBack", &checklist, 0.0f, 0.0f, levelObjects), 720, 480, kBoxDepth, -1.0f);
    GameObject* checklistToggle = AddButton("ChecklistToggle", "", checklist, 0.0f, 60.0f, levelObjects, kBoxButtonDepth);
    GameObject* checklistOk = AddButton("ChecklistOk", kMessageBoxCaptions[0], checklist, -120.0f, -150.0f, levelObjects, kBoxButtonDepth);
    GameObject* checklistCancel = AddButton("ChecklistCancel", kMessageBoxCaptions[2], checklist, 120.0f, -150.0f, levelObjects, kBoxButtonDepth);
    if (m_Scripts.Failed())
        return false;
    SetLinks(*checklistToggle, nullptr, nullptr);
    SetLinks(*checklistOk, nullptr, checklistCancel);
    SetLinks(*checklistCancel, checklistOk, nullptr);
    const InstanceID checklistScreen =
        m_Scripts.AddID(checklist, kToggleScreen,
                        {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true),
                         Value::Reference("defaultControl", "GameObject", checklistOk->GetInstanceID()),
                         Value::Reference("okButton", "GameObject", checklistOk->GetInstanceID()),
                         Value::Reference("cancelButton", "GameObject", checklistCancel->GetInstanceID()),
                         Value::Reference("toggleButton", "GameObject", checklistToggle->GetInstanceID())});

    // The text-input screen: its field, its two buttons and the help link.
    GameObject& textInput = NewObject("TextInputBox", &screens, 0.0f, 0.0f, levelObjects);
    AddSprite(NewObject("TextInputBack", &textInput, 0.0f, 0.0f, levelObjects), 720, 480, kBoxDepth, -1.0f);
    GameObject& textField = NewObject("TextInputField", &textInput, 0.0f, 60.0f, levelObjects);
    const InstanceID textFieldText = AddLabel(NewObject("TextInputText", &textField, 0.0f, 0.0f, levelObjects), "", 600, kBoxDepth + 2);
    const InstanceID textFieldInput = m_Scripts.AddID(textField, kInput, {Value::Int("characterLimit", 24), Value::Reference("label", "UILabel", textFieldText)});
    GameObject* textPrimary = AddButton("TextInputOk", kMessageBoxCaptions[0], textInput, -200.0f, -150.0f, levelObjects, kBoxButtonDepth);
    GameObject* textSecondary = AddButton("TextInputCancel", kMessageBoxCaptions[2], textInput, 0.0f, -150.0f, levelObjects, kBoxButtonDepth);
    GameObject* textLink = AddButton("TextInputHelp", "?", textInput, 200.0f, -150.0f, levelObjects, kBoxButtonDepth);
    if (m_Scripts.Failed())
        return false;
    SetLinks(*textPrimary, nullptr, textSecondary);
    SetLinks(*textSecondary, textPrimary, textLink);
    SetLinks(*textLink, textSecondary, nullptr);
    m_Scripts.AddID(textInput, kTextInputScreen,
                    {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true),
                     Value::Reference("defaultControl", "GameObject", textPrimary->GetInstanceID()), Value::Reference("unusedReference", "GameObject", 0),
                     Value::Reference("primaryButton", "GameObject", textPrimary->GetInstanceID()),
                     Value::Reference("secondaryButton", "GameObject", textSecondary->GetInstanceID()),
                     Value::Reference("linkButton", "GameObject", textLink->GetInstanceID()), Value::Reference("inputField", "UIInput", textFieldInput)});

    if (m_Probes && !AddTestScreen(screens, levelObjects))
        return false;

    // The hub's slots: the two boxes it forwards to and the checklist box it shows.
    m_HubComponent = hub.GetInstanceID();
    m_Scripts.Keep(hub.GetInstanceID(), ScriptFieldValues{Value::Reference("messageBox", "MessageBox", messageBox),
                                                                  Value::Reference("sliderBox", "OptionSliderScreen", sliderScreen),
                                                                  Value::Reference("thirdPanel", "MonoBehaviour", checklistScreen)});

    // The three plain screens the hub names, hidden until shown: the controls screen and the
    // screenshot screen have no content of their own; the pause screen is never on the stack and
    // its first child is the debug highlight's target. The pause screen is a plain screen rather
    // than a second results screen: enabled after a run (the orbit camera shows it again), a results
    // screen would start the results sequence a second time.
    struct PlainScreen
    {
        const char* name;
        Script script;
        const char* hubField;
    };
    const PlainScreen plainScreens[] = {{GameMenu::kControlsScreenName, kPlainScreen, "controlsScreen"},
                                        {GameMenu::kScreenshotScreenName, kScreenshotScreen, "screenshotScreen"},
                                        {GameMenu::kPauseScreenName, kPlainScreen, "pauseScreen"}};
    for (const PlainScreen& plain : plainScreens)
    {
        GameObject& screen = NewObject(plain.name, &screens, 0.0f, 0.0f, levelObjects);
        if (plain.script == kPlainScreen && std::strcmp(plain.hubField, "pauseScreen") == 0)
            NewObject(GameMenu::kPauseHighlightTargetName, &screen, 0.0f, 0.0f, levelObjects);
        const InstanceID component = m_Scripts.AddID(screen, plain.script,
                                                     {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", false),
                                                      Value::Reference("defaultControl", "GameObject", 0)});
        screen.SetActive(false);
        AddHubField(Value::Reference(plain.hubField, "MenuScreen", component));
    }

    if (!m_Probes)
        return !m_Scripts.Failed();
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& probe = CreateGameObjectWithHideFlags(kMenuProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return !m_Scripts.Failed() && AddScriptComponent(probe, *m_Probe) != nullptr;
}

bool GameMenuContent::AddTestScreen(GameObject& screens, std::vector<GameObject*>& levelObjects)
{
    // A, B and C in a row whose links run A, C, B; below them the list.
    GameObject& test = NewObject(kMenuProbeTestScreenName, &screens, 0.0f, 0.0f, levelObjects);
    GameObject* testButtons[3] = {};
    for (int i = 0; i < 3; ++i)
        testButtons[i] = AddButton(kMenuProbeButtonNames[i], kMenuProbeButtonNames[i] + 6, test, GameMenu::kTestButtonX[i], GameMenu::kTestButtonY, levelObjects);
    if (m_Scripts.Failed())
        return false;
    GameObject& a = *testButtons[0];
    GameObject& b = *testButtons[1];
    GameObject& c = *testButtons[2];
    SetLinks(a, nullptr, &c);
    SetLinks(c, &a, &b);
    SetLinks(b, &c, nullptr);
    m_Scripts.AddID(test, kPlainScreen,
                    {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", a.GetInstanceID())});
    GameObject& list = NewObject(kMenuProbeListName, &test, -250.0f, -100.0f, levelObjects);
    m_Scripts.AddID(list, kGrid,
                    {Value::Int("arrangement", kKitHorizontal), Value::Int("maxPerLine", 0), Value::Float("cellWidth", 250.0f), Value::Float("cellHeight", 60.0f),
                     Value::Bool("hideInactive", true)});
    GameObject& row = NewObject(GameMenu::kListRowName, &list, 0.0f, 0.0f, levelObjects);
    AddSprite(row, 220, 50, 12, -1.0f);
    GameObject& rowLabel = NewObject(GameMenu::kListRowLabelName, &row, 0.0f, 0.0f, levelObjects);
    AddLabel(rowLabel, "", 200, 13);
    m_Scripts.AddID(list, kListBuilder,
                    {Value::Reference("template", "GameObject", row.GetInstanceID()),
                     Value::Records("bindings", "ListBinding",
                                    {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")},
                                    {{Value::String("key", kMenuProbeListLabelKey), Value::Reference("target", "GameObject", rowLabel.GetInstanceID()), Value::String("path", "")}}),
                     Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 10.0f),
                     Value::String("nameFormat", "{0}")});
    return !m_Scripts.Failed();
}

namespace
{
    // The hub's serialized fields that content sets, in the hub's declaration order, which a
    // component's field values follow.
    const char* const kHubFieldOrder[] = {"pauseScreen", "resultsScreen", "worldSelectScreen", "controlsScreen", "mainMenuScreen",
                                          "shareScreen", "progressPanel", "detachable", "previewMode", "sidePanel", "messageBox",
                                          "sliderBox", "thirdPanel", "runHud", "noticeTitle", "noticeText", "highlightPanel",
                                          "screenshotScreen", "settingsScreen", "secondaryScreen"};

    size_t HubFieldRank(const std::string& name)
    {
        for (size_t i = 0; i < std::size(kHubFieldOrder); ++i)
            if (name == kHubFieldOrder[i])
                return i;
        return std::size(kHubFieldOrder);
    }
}

void GameMenuContent::AddHubField(ScriptFieldValue value)
{
    const size_t rank = HubFieldRank(value.name);
    for (auto& [component, fields] : m_Scripts.Fields())
        if (component == m_HubComponent && m_HubComponent != 0 && rank < std::size(kHubFieldOrder))
        {
            auto at = fields.begin();
            while (at != fields.end() && HubFieldRank(at->name) < rank)
                ++at;
            fields.insert(at, std::move(value));
            return;
        }
    m_Scripts.Fail();
}

