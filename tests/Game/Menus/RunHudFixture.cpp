#include "tests/Game/Menus/RunHudFixture.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

using namespace VexelEngine;

namespace
{
    template<class T>
    T* AddTo(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }
    UILabel_Instance* Label(const char* name, GameObject_Instance* parent)
    {
        return AddTo<UILabel_Instance>(NewRunHudTestObject(name, parent), UILabel_Class);
    }
}

GameObject_Instance* NewRunHudTestObject(const char* name, GameObject_Instance* parent)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, ManagedTestText::Text(name), nullptr);
    if (parent != nullptr)
        Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
    return object;
}

RunHudTestParts BuildRunHudForTest(GameObject_Instance* parent)
{
    RunHudTestParts parts;
    parts.root = NewRunHudTestObject("RunHud", parent);
    GameObject_SetActive(parts.root, 0, nullptr);
    RunHudScreen_Instance* hud = AddTo<RunHudScreen_Instance>(parts.root, RunHudScreen_Class);
    parts.hud = hud;
    hud->extraObject = NewRunHudTestObject("MessagePanel", parts.root);
    hud->slidePanel = WidgetKit::TransformOf(NewRunHudTestObject("SlidePanel", parts.root));
    Transform_set_localPosition(hud->slidePanel, Vector3{5.0f, 7.0f, 0.0f}, nullptr);
    parts.flash = NewRunHudTestObject("Flash", parts.root);
    hud->flashWidget = AddTo<KitWidget_Instance>(parts.flash, KitSprite_Class);
    hud->scoreLabel = Label("Score", parts.root);
    hud->setCountLabel = Label("SetCount", parts.root);
    hud->blinkLabel = Label("Blink", parts.root);
    hud->unlockObject = NewRunHudTestObject("Unlock", parts.root);
    GameObject_SetActive(hud->unlockObject, 0, nullptr);
    hud->pauseButton = NewRunHudTestObject("Pause", parts.root);
    GameObject_SetActive(hud->pauseButton, 0, nullptr);
    GameObject_Instance* pausePanel = NewRunHudTestObject("PausePanel", parts.root);
    hud->resumeControl = NewRunHudTestObject("Resume", pausePanel);
    hud->viewButton = NewRunHudTestObject("View", pausePanel);
    hud->quitButton = NewRunHudTestObject("Quit", pausePanel);
    for (GameObject_Instance* control : {hud->resumeControl, hud->viewButton, hud->quitButton})
        AddTo<KitKeyNavigation_Instance>(control, KitKeyNavigation_Class);
    hud->viewLabel = Label("ViewLabel", hud->viewButton);
    hud->pressureButton = NewRunHudTestObject("Pressure", pausePanel);
    GameObject_SetActive(hud->pressureButton, 0, nullptr);
    hud->settingLabel = Label("SettingLabel", hud->pressureButton);
    hud->sessionFlagObject = NewRunHudTestObject("SessionFlag", parts.root);
    hud->mobileHint = NewRunHudTestObject("MobileHint", parts.root);
    GameObject_SetActive(hud->mobileHint, 0, nullptr);
    hud->useItemButton = AddTo<MonoBehaviour_Instance>(NewRunHudTestObject("UseItem", parts.root), KitSprite_Class);

    // The cell template, under the screen until the start detaches it.
    hud->cellTemplate = NewRunHudTestObject("Cell", parts.root);
    Transform_set_localScale(WidgetKit::TransformOf(hud->cellTemplate), Vector3{2.0f, 2.0f, 1.0f}, nullptr);
    NewRunHudTestObject(kRunHudCellLitName, hud->cellTemplate);
    AddTo<KitWidget_Instance>(NewRunHudTestObject(kRunHudCellBaseName, hud->cellTemplate), KitSprite_Class);
    AddTo<KitEventListener_Instance>(NewRunHudTestObject(kRunHudCellPlayName, hud->cellTemplate), KitEventListener_Class);
    AddTo<KitEventListener_Instance>(NewRunHudTestObject(kRunHudCellSequenceName, hud->cellTemplate), KitEventListener_Class);
    hud->cellContainer = AddTo<MonoBehaviour_Instance>(NewRunHudTestObject("Cells", parts.root), KitGrid_Class);

    parts.popupParent = NewRunHudTestObject("Popups", parts.root);
    hud->valuePopupTemplate = NewRunHudTestObject("Popup", parts.popupParent);
    Label("PopupText", hud->valuePopupTemplate);
    AddTo<KitEventListener_Instance>(hud->valuePopupTemplate, KitEventListener_Class);
    hud->scoreAnchor = WidgetKit::TransformOf(NewRunHudTestObject("ScoreAnchor", parts.root));
    hud->scoreShiftStep = 10.0f;
    hud->scoreLengthThreshold = 4;

    for (int32_t i = 0; i < 2; ++i)
    {
        auto* row = static_cast<RunHudCounterRow_Instance*>(NewManagedObject(&RunHudCounterRow_Class));
        const std::string n = std::to_string(i);
        row->icon = NewRunHudTestObject(("RowIcon" + n).c_str(), parts.root);
        row->countLabel = Label(("RowCount" + n).c_str(), parts.root);
        row->capacity = NewRunHudTestObject(("RowCapacity" + n).c_str(), parts.root);
        ArrayStoreReference(hud->counterRows, i, row);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* row = static_cast<RunHudGoalRow_Instance*>(NewManagedObject(&RunHudGoalRow_Class));
        const std::string n = std::to_string(i);
        row->row = NewRunHudTestObject(("GoalRow" + n).c_str(), parts.root);
        row->goalIcon = AddTo<KitSprite_Instance>(NewRunHudTestObject(("GoalIcon" + n).c_str(), row->row), KitSprite_Class);
        ArrayStoreReference(hud->goalRows, i, row);
    }
    return parts;
}

void ListenToRunHudCells(RunHudScreen_Instance* hud)
{
    for (int32_t i = 0;; ++i)
    {
        Transform_Instance* cell = RunHudScreen_CellAt(hud, i);
        if (cell == nullptr)
            return;
        const std::string label = "cell" + std::to_string(i);
        for (const char* target : {kRunHudCellPlayName, kRunHudCellSequenceName})
        {
            Transform_Instance* found = Transform_Find(cell, ManagedTestText::Text(target), nullptr);
            if (WidgetKit::Alive(found))
                KitEventListener_Get(nullptr, WidgetKit::GameObjectOf(found), nullptr)->onClick =
                    NewGameTestClickCallback((label + (target == kRunHudCellPlayName ? " one" : " sequence")).c_str());
        }
    }
}

std::vector<std::string> RunHudPopupTexts(const RunHudTestParts& parts)
{
    std::vector<std::string> texts;
    Transform_Instance* parent = WidgetKit::TransformOf(parts.popupParent);
    for (int32_t i = 0; i < Transform_get_childCount(parent, nullptr); ++i)
    {
        GameObject_Instance* popup = WidgetKit::GameObjectOf(Transform_GetChild(parent, i, nullptr));
        if (popup == parts.hud->valuePopupTemplate || !RunHudActive(popup))
            continue;
        auto* label = static_cast<UILabel_Instance*>(GameObject_GetComponentInChildren(popup, TypeFromHandle(&UILabel_Class), 1, nullptr));
        texts.push_back(RunHudLabelText(label));
    }
    return texts;
}

std::string RunHudLabelText(UILabel_Instance* label)
{
    if (!WidgetKit::Alive(label))
        return "<no label>";
    ManagedString* text = UILabel_get_text(label, nullptr);
    return text != nullptr ? ManagedTestText::Utf8(text) : std::string("<null>");
}

bool RunHudActive(GameObject_Instance* object)
{
    return WidgetKit::Alive(object) && GameObject_get_activeSelf(object, nullptr) != 0;
}
