#include "Tools/ContentBuilder/GameProgressPanelContent.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/Menus/ProgressPanel.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/KitWidgetFields.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;
    using namespace GameProgress;

    // The scripts by GameProgressPanelContent's Script: the kit's, then the panel's.
    const ContentScriptClass kPanelScriptClasses[] = {
        {"KitGrid", "WidgetKit.dll"},
        {"KitToggle", "WidgetKit.dll"},
        {"KitTextureWidget", "WidgetKit.dll"},
        {"KitTween", "WidgetKit.dll"},
        {"ProgressPanel", kGameAssembly}};

    // The panel's layout in panel units, y up: the level line and its pips at the top, the goal
    // rows below, the item slots and the next button at the bottom, the unlock popup parked to the right.
    // It fits inside the results screen's box, which holds it between its lines and its buttons.
    constexpr float kSlotsY = -120.0f;
    constexpr float kSlotsX[3] = {-190.0f, 0.0f, 190.0f};
    constexpr int32_t kSlotSize = 80;

    ScriptFieldValues GridFields(int32_t arrangement, float cellWidth, float cellHeight, bool centered = false)
    {
        return {Value::Int("arrangement", arrangement), Value::Int("maxPerLine", 0), Value::Float("cellWidth", cellWidth),
                Value::Float("cellHeight", cellHeight), Value::Bool("hideInactive", true), Value::Bool("centered", centered)};
    }
}

GameProgressPanelContent::GameProgressPanelContent(ContentIdentifiers& identifiers) : m_Scripts(identifiers, kProgressPanelFirstPathID, kPanelScriptClasses)
{
    static_assert(std::size(kPanelScriptClasses) == kScriptCount);
}

bool GameProgressPanelContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    GameObject* screens = menus.GetScreensRoot();
    if (m_Scripts.Script(kPanel) == nullptr || screens == nullptr)
        return false;
    GameObject& panel = menus.NewObject("ProgressPanel", screens, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("ProgressBack", &panel, 0.0f, 0.0f, levelObjects), kPanelWidth, kPanelHeight, kPanelDepth, -1.0f);
    menus.AddLabel(menus.NewObject(kProgressLevelLabelName, &panel, 0.0f, kLevelY, levelObjects), kProgressLevelDefault, kLineWidth, kPanelDepth + 1);
    GameObject& levelPips = menus.NewObject("LevelPips", &panel, 0.0f, kLevelPipsY, levelObjects);
    m_Scripts.AddID(levelPips, kGrid, GridFields(kKitArrangementHorizontal, kProgressLevelPipCell, kPipCell, true));
    GameObject& maxLevel = menus.NewObject("MaxLevel", &panel, 0.0f, kLevelPipsY, levelObjects);
    menus.AddLabel(maxLevel, "Top level", kLineWidth, kPanelDepth + 1);

    // Row 0 under the rows' grid; the first opening clones it twice.
    GameObject& rows = menus.NewObject("GoalRows", &panel, kRowsX, kRowsY, levelObjects);
    const InstanceID rowsGrid = m_Scripts.AddID(rows, kGrid, GridFields(kKitArrangementVertical, float(kLineWidth), kRowHeight));
    GameObject& row = menus.NewObject((std::string(kProgressRowPrefix) + "0").c_str(), &rows, 0.0f, 0.0f, levelObjects);
    menus.AddLabel(menus.NewObject(kProgressRowLabelName, &row, kRowLabelX, 0.0f, levelObjects), "", kRowLabelWidth, kPanelDepth + 1);
    GameObject& rowPips = menus.NewObject(kProgressRowPipsName, &row, kRowPipsX, 0.0f, levelObjects);
    m_Scripts.AddID(rowPips, kGrid, GridFields(kKitArrangementHorizontal, kPipCell, kPipCell));
    menus.NewObject(kProgressRowNotifyName, &row, 0.0f, 0.0f, levelObjects);

    for (int32_t i = 0; i < 3; ++i)
    {
        GameObject& marker = menus.NewObject((std::string(kProgressMarkerPrefix) + std::to_string(i)).c_str(), &panel, kSlotsX[i], kSlotsY, levelObjects);
        menus.AddSprite(marker, kSlotSize, kSlotSize, kPanelDepth + 1, 1.0f);
        menus.AddSprite(menus.NewObject(kProgressMarkerIconName, &marker, 0.0f, 0.0f, levelObjects), kSlotSize - 30, kSlotSize - 30, kPanelDepth + 2, -1.0f);
    }
    GameObject* next = menus.AddButton("ProgressNext", "Next", panel, 0.0f, kNextY, levelObjects, kPanelDepth + 1);
    if (next != nullptr)
        menus.SetLinks(*next, nullptr, nullptr);

    GameObject& popup = menus.NewObject(kProgressUnlockPopupName, &panel, kPopupParkedX, kPopupY, levelObjects);
    menus.AddAtlasSprite(popup, kKitAtlasPanelSprite, kPopupWidth, kPopupHeight, kPopupDepth, GameMenu::kBoxColour);
    m_Scripts.AddID(menus.NewObject(kProgressUnlockPictureName, &popup, 0.0f, 85.0f, levelObjects), kTexture,
                    KitFields::Joined(KitFields::WidgetFields(ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 140, 140, kPopupDepth + 1), {Value::Reference("mainTexture", "Texture", 0)}));
    menus.AddTitle(menus.NewObject(kProgressUnlockTitleName, &popup, 0.0f, -20.0f, levelObjects), "", kPopupWidth - 40, kPopupDepth + 1);
    menus.AddLabel(menus.NewObject(kProgressUnlockDescriptionName, &popup, 0.0f, -62.0f, levelObjects), "", kPopupWidth - 40, kPopupDepth + 1);
    auto* slide = static_cast<Behaviour*>(m_Scripts.Add(popup, kTween,
                                             {Value::Int("property", kKitTweenPosition), Value::Vector4("from", Vector4f(kPopupParkedX, kPopupY, 0.0f, 0.0f)),
                                              Value::Vector4("to", Vector4f(0.0f, kPopupY, 0.0f, 0.0f)), Value::Float("duration", kPopupSlideSeconds),
                                              Value::Bool("ignoreTimeScale", true)}));
    if (slide == nullptr)
        return false;
    slide->SetEnabled(false);

    // The pip template: a box in the button colour with its fill in the text colour, a toggle whose
    // sprite shows while it is on.
    GameObject& templates = menus.NewObject("ProgressTemplates", screens, 0.0f, 0.0f, levelObjects);
    GameObject& pip = menus.NewObject("ProgressPip", &templates, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(pip, kPipSize, kPipSize, kPanelDepth + 5, GameMenu::kButtonColour);
    GameObject& fill = menus.NewObject(kProgressPipFillName, &pip, 0.0f, 0.0f, levelObjects);
    const InstanceID fillSprite = menus.AddSprite(fill, kFillSize, kFillSize, kPanelDepth + 6, GameMenu::kTextColour);
    m_Scripts.AddID(fill, kToggle,
                    {Value::Int("group", 0), Value::Bool("startsActive", false), Value::Bool("optionCanBeNone", false),
                     Value::Reference("activeSprite", "KitWidget", fillSprite)});
    templates.SetActive(false);
    if (menus.Failed() || m_Scripts.Failed() || next == nullptr)
        return false;

    m_Panel = m_Scripts.AddID(panel, kPanel,
                              {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", next->GetInstanceID()),
                               Value::Reference("nextButton", "GameObject", next->GetInstanceID()), Value::Reference("pipPrefab", "GameObject", pip.GetInstanceID()),
                               Value::Reference("goalRowsGrid", "KitGrid", rowsGrid), Value::Reference("goalRowPrefab", "GameObject", row.GetInstanceID()),
                               Value::Reference("pipSound", "AudioClip", 0), Value::Reference("levelUpSound", "AudioClip", 0),
                               Value::Reference("maxLevelObject", "GameObject", maxLevel.GetInstanceID()),
                               Value::Reference("levelPips", "GameObject", levelPips.GetInstanceID()), Value::Reference("hintTarget", "GameObject", rows.GetInstanceID())});
    // Hidden until it is opened; the hub holds it in its progress panel slot.
    panel.SetActive(false);
    m_PanelObject = &panel;
    menus.AddHubField(Value::Reference("progressPanel", "ProgressPanel", m_Panel));
    return !menus.Failed() && !m_Scripts.Failed();
}

