#include "tests/Game/Menus/MenuTestScene.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/TextTable.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"

using namespace VexelEngine;

namespace
{
    void MenuTestObjectClicked(void*, GameObject_Instance* clicked, const MethodRecord*)
    {
        AddGameTestEvent("clicked " + ManagedTestText::Utf8(Object_get_name(clicked, nullptr)));
    }
    ManagedClassRecord* const s_ClickParams[] = {&GameObject_Class};
    MethodRecord s_Clicked = WithParameterClasses(MakeMethod<&MenuTestObjectClicked>("MenuTestObjectClicked", kMethodStatic), s_ClickParams);

    void ResetKit()
    {
        *UICameraStatics() = UICamera_Statics{};
    }
}

void MenuSceneTest::SetUp()
{
    GameSceneTest::SetUp();
    ResetKit();
    m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
    m_Input->SetDefaultValues();
    SetManagerInContext(kInputManager, m_Input);
    m_Root = NewObject(kMenuRootObjectName, nullptr);
    m_Hub = Add<MenuHub_Instance>(m_Root, MenuHub_Class);
    m_Screens = NewObject(kMenuScreensRootName, m_Root);

    GameObject_Instance* box = NewObject("MessageBox", m_Screens);
    m_Box = Add<MessageBox_Instance>(box, MessageBox_Class);
    m_Box->titleLabel = Add<UILabel_Instance>(NewObject("BoxTitle", box), UILabel_Class);
    m_Box->textLabel = Add<UILabel_Instance>(NewObject("BoxText", box), UILabel_Class);
    m_Box->promptLabel = Add<UILabel_Instance>(NewObject("BoxPrompt", box), UILabel_Class);
    m_Box->inputField = Add<UIInput_Instance>(NewObject("BoxInput", box), UIInput_Class);
    GameObject_Instance* row = NewObject("BoxButtons", box);
    m_Box->buttonLayout = Add<MonoBehaviour_Instance>(row, KitGrid_Class);
    m_Box->buttonA = NewButton("BoxA", row);
    m_Box->buttonB = NewButton("BoxB", row);
    m_Box->buttonC = NewButton("BoxC", row);
    m_Hub->messageBox = m_Box;

    GameObject_Instance* slider = NewObject("SliderBox", m_Screens);
    m_Slider = Add<OptionSliderScreen_Instance>(slider, OptionSliderScreen_Class);
    m_SliderControl = Add<KitSlider_Instance>(NewObject("SliderControl", slider), KitSlider_Class);
    m_Slider->valueSlider = m_SliderControl;
    m_Slider->valueLabel = Add<UILabel_Instance>(NewObject("SliderValue", slider), UILabel_Class);
    m_Slider->titleLabel = Add<UILabel_Instance>(NewObject("SliderTitle", slider), UILabel_Class);
    m_Slider->okButton = NewButton("SliderOk", slider);
    m_Slider->cancelButton = NewButton("SliderCancel", slider);
    m_Slider->hiddenPartA = NewObject("SliderPartA", slider);
    m_Slider->hiddenPartB = NewObject("SliderPartB", slider);
    m_Hub->sliderBox = m_Slider;

    // Init hides every screen; the first frame runs the hub's start and the key sync.
    MenuHub_Init(m_Hub, nullptr);
    RunFrame();
    RunFrame();
    TakeGameTestEvents();
}

void MenuSceneTest::TearDown()
{
    if (WidgetKit::Alive(m_Root))
        Object_DestroyImmediate(nullptr, m_Root, nullptr);
    // A binder the menus made on demand goes with the test: a later test would find its object by
    // name and read input through it.
    if (MonoBehaviour_Instance* binder = InputBinderStatics()->instance; WidgetKit::Alive(binder))
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(binder), nullptr);
    if (m_TextResources != nullptr)
    {
        SetManagerInContext(kResourceManager, nullptr);
        Object::DeleteObject(m_TextResources);
        Object::DeleteObject(m_TextAsset);
        m_TextResources = nullptr;
        m_TextAsset = nullptr;
    }
    SetManagerInContext(kInputManager, nullptr);
    Object::DeleteObject(m_Input);
    ResetKit();
    GameSceneTest::TearDown();
}

GameObject_Instance* MenuSceneTest::NewObject(const char* name, GameObject_Instance* parent)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, ManagedTestText::Text(name), nullptr);
    if (parent != nullptr)
        Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
    return object;
}

MenuScreen_Instance* MenuSceneTest::NewScreen(const char* name)
{
    GameObject_Instance* object = NewObject(name, m_Screens);
    auto* screen = Add<MenuScreen_Instance>(object, PlainMenuScreen_Class);
    GameObject_SetActive(object, 0, nullptr);
    return screen;
}

GameObject_Instance* MenuSceneTest::NewButton(const char* name, GameObject_Instance* parent)
{
    GameObject_Instance* button = NewObject(name, parent);
    Add<KitKeyNavigation_Instance>(button, KitKeyNavigation_Class)->constraint = kKitNavigationExplicit;
    KitEventListener_Get(nullptr, button, nullptr)->onClick = NewKitClickDelegate(nullptr, &s_Clicked);
    Add<KitButton_Instance>(button, KitButton_Class);
    Add<MonoBehaviour_Instance>(button, BoxCollider_Class);
    Add<UILabel_Instance>(NewObject((std::string(name) + "Caption").c_str(), button), UILabel_Class);
    return button;
}

KitKeyNavigation_Instance* MenuSceneTest::Nav(GameObject_Instance* button)
{
    return WidgetKit::FindComponent<KitKeyNavigation_Instance>(button, &KitKeyNavigation_Class);
}

bool MenuSceneTest::Active(GameObject_Instance* object)
{
    return WidgetKit::Alive(object) && GameObject_get_activeInHierarchy(object, nullptr) != 0;
}

void MenuSceneTest::SetActive(MonoBehaviour_Instance* behaviour, bool on) { GameObject_SetActive(WidgetKit::GameObjectOf(behaviour), on ? 1 : 0, nullptr); }

std::vector<MenuScreen_Instance*> MenuSceneTest::Stack() const
{
    std::vector<MenuScreen_Instance*> screens;
    if (ManagedList* stack = MenuHubStatics()->screenStack)
        for (int32_t i = 0; i < List_get_Count(stack); ++i)
            screens.push_back(List_get_Item<MenuScreen_Instance*>(stack, i));
    return screens;
}

std::string MenuSceneTest::Caption(GameObject_Instance* button)
{
    Component_Instance* label = GameObject_GetComponentInChildren(button, TypeFromHandle(&UILabel_Class), 1, nullptr);
    return label != nullptr ? ManagedTestText::Utf8(UILabel_get_text(static_cast<UILabel_Instance*>(label), nullptr)) : std::string();
}

void MenuSceneTest::LoadTextTable(const std::string& document)
{
    ASSERT_EQ(m_TextResources, nullptr) << "one table a test";
    m_TextAsset = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
    m_TextAsset->SetDefaultValues();
    m_TextAsset->AssignScript(EngineString(document.c_str()));
    // The table holds its paths in lower case, as lookups compare them.
    std::string path = TextTableAssetPath(kTextTableLanguageEnglish);
    for (char& c : path)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    m_TextResources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
    m_TextResources->AddResource(path.c_str(), m_TextAsset->GetInstanceID());
    SetManagerInContext(kResourceManager, m_TextResources);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
}
