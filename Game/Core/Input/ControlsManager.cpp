#include "Game/Core/Input/ControlsManager.h"
#include <algorithm>
#include <array>
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControllerButtonMap.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/TextTable.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

ManagedClassRecord ControlsManager_Class;
ManagedClassRecord CachedAxis_Class;

namespace
{
    ManagedClassRecord* s_AxisCacheClass = nullptr;

    constexpr const char* kInitMessage = "ControlsManager: setting up the controls.";
    constexpr const char* kControllerCountMessage = "ControlsManager: controllers connected: ";
    constexpr const char* kControllerNameMessage = "ControlsManager: controller: ";
    constexpr const char* kLayoutFoundMessage = "ControlsManager: using the layout ";
    constexpr const char* kLayoutForMessage = " for ";
    constexpr const char* kNoLayoutMessage = "ControlsManager: no controller layout matches ";
    constexpr const char* kSelectMessage = "ControlsManager: selected the layout ";
    constexpr const char* kSelectNoneMessage = "ControlsManager: no layout selected; the controls are reset.";
    constexpr const char* kRetiredPrimaryMessages[2] = {"ControlsManager: the menu press action loses its old keyboard input.",
                                                        "ControlsManager: the screen press action loses its old keyboard input."};
    constexpr const char* kLayoutNameMessage = "ControlsManager: asked for the controller layout name.";

    ControlsManager_Statics* Guarded()
    {
        StaticConstructorGuard(&ControlsManager_Class);
        return ControlsManagerStatics();
    }

    ManagedString* NoKeyName() { return InputBinder_KeyName(nullptr, 0, nullptr); }
    ManagedString* Action(int32_t number) { return Game::Text(kControlActionNames[number]); }
    bool Same(ManagedString* a, ManagedString* b) { return String_op_Equality(nullptr, a, b, nullptr) != 0; }

    void ControlsManager_cctor(void*, const MethodRecord*)
    {
        ControlsManager_Statics* statics = ControlsManagerStatics();
        statics->axisCache = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_AxisCacheClass));
        statics->lastControllerNames = nullptr;
        statics->activeLayout = nullptr;
        statics->alternateSteerAxis = nullptr;
        statics->alternateRiseAxis = nullptr;
    }

    // The alternate axis added to this one, or null; compared without making a text, as the craft
    // reads its axis every frame.
    ManagedString* AlternateOf(ControlsManager_Statics* statics, ManagedString* axis)
    {
        if (statics->alternateSteerAxis != nullptr && StringEqualsUtf8(axis, kControlSteerAxis))
            return statics->alternateSteerAxis;
        if (statics->alternateRiseAxis != nullptr && StringEqualsUtf8(axis, kControlRiseAxis))
            return statics->alternateRiseAxis;
        return nullptr;
    }

    void StoreLayoutKey(ManagedString* key) { PlayerPrefs_SetString(nullptr, Game::Text(kControlsLayoutPrefKey), key, nullptr); }

    // Actions 1-4 and 7-14 by number; the others have no layout default.
    constexpr int32_t kLayoutActions[] = {1, 2, 3, 4, 7, 9, 10, 12, 13, 14};

    void DefineTwo(int32_t action, ManagedString* primary, ManagedString* secondary)
    {
        InputBinder_DefineButtonTwoKeys(nullptr, Action(action), primary, secondary, nullptr);
    }
    void DefineKeyed(int32_t action, int32_t key, ManagedString* secondary) { DefineTwo(action, Game::Text(kControlFixedKeys[key]), secondary); }
    void DefineAxis(const char* axis, int32_t negative, int32_t positive)
    {
        InputBinder_DefineAxisDefaults(nullptr, Game::Text(axis), Action(negative), Action(positive), nullptr);
    }

    ManagedClassRecord* const s_Flag[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_TextFlag[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Map[] = {&::Object_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_AxisText[] = {&::Int32_Class, &::Int32_Class, &::Boolean_Class};
    constexpr uint16_t kStatic = kMethodStatic;

    MethodRecord s_Cctor = MakeMethod<&ControlsManager_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&ControlsManager_Init>("Init", kStatic),
        WithParameterClasses(MakeMethod<&ControlsManager_DefineControls>("DefineControls", kStatic), s_Flag),
        WithParameterClasses(MakeMethod<&ControlsManager_ApplyBindings>("ApplyBindings", kStatic), s_Flag),
        WithParameterClasses(MakeMethod<&ControlsManager_SetLayout>("SetLayout", kStatic), s_TextFlag),
        WithParameterClasses(MakeMethod<&ControlsManager_SelectLayout>("SelectLayout", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&ControlsManager_OnControllerChanged>("OnControllerChanged", kStatic), s_Text),
        MakeMethod<&ControlsManager_PollControllers>("PollControllers", kStatic),
        WithParameterClasses(MakeMethod<&ControlsManager_ApplyLayoutDefaults>("ApplyLayoutDefaults", kStatic), s_Map),
        MakeMethod<&ControlsManager_UpdateControlTexts>("UpdateControlTexts", kStatic),
        MakeMethod<&ControlsManager_GetActiveLayout>("GetActiveLayout", kStatic, &ControllerLayout_Class),
        MakeMethod<&ControlsManager_GetActiveLayoutKey>("GetActiveLayoutKey", kStatic, &::String_Class),
        MakeMethod<&ControlsManager_GetActiveLayoutName>("GetActiveLayoutName", kStatic, &::String_Class),
        MakeMethod<&ControlsManager_GetLayoutNameLogged>("GetLayoutNameLogged", kStatic, &::String_Class),
        MakeMethod<&ControlsManager_ResetFromMenu>("ResetFromMenu", kStatic),
        WithParameterClasses(MakeMethod<&ControlsManager_GetAxis>("GetAxis", kStatic, &::Single_Class), s_Text),
        WithParameterClasses(MakeMethod<&ControlsManager_JoystickButtonText>("JoystickButtonText", kStatic, &::String_Class), s_Int),
        WithParameterClasses(MakeMethod<&ControlsManager_JoystickAxisText>("JoystickAxisText", kStatic, &::String_Class), s_AxisText),
    };

    // The boxed layout of the value type, for the field offsets.
    struct CachedAxisBox : ManagedObjectHeader
    {
        CachedAxis value;
    };
}

ControlsManager_Statics* ControlsManagerStatics() { return WidgetKit::StaticsOf<ControlsManager_Statics>(ControlsManager_Class); }

void ControlsManager_Init(void*, const MethodRecord*)
{
    ControlsManager_Statics* statics = Guarded();
    Game::Log(kInitMessage);
    statics->lastControllerNames = Input_GetJoystickNames(nullptr, nullptr);
    StaticConstructorGuard(&InputBinder_Class);
    InputBinderStatics()->anyJoystickAxes = 1;
    InputBinder_SetFlag(nullptr, 1, nullptr);
    ControlsManager_DefineControls(nullptr, 0, nullptr);
    for (int32_t i = 0; i < 2; ++i)
    {
        ManagedString* action = Action(i == 0 ? 9 : 10);
        if (!Same(InputBinder_GetBindingText(nullptr, action, 1, nullptr), Game::Text(kControlsRetiredPrimary)))
            continue;
        Game::Log(kRetiredPrimaryMessages[i]);
        InputBinder_ChangeBinding(nullptr, action, NoKeyName(), InputBinder_GetBindingText(nullptr, action, 2, nullptr), nullptr);
    }
    ControllerButtonMap_ExcludeControllerKeyCodes(nullptr, nullptr);
}

void ControlsManager_DefineControls(void*, ManagedBool resetLayout, const MethodRecord*)
{
    Guarded();
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        PlatformServices_Operation57(nullptr, nullptr);
    if (resetLayout != 0)
        ControlsManager_SetLayout(nullptr, NoKeyName(), 0, nullptr);
    ManagedString* layoutName = ControllerButtonMap_GetLayoutName(nullptr, nullptr);
    ManagedArray* names = Input_GetJoystickNames(nullptr, nullptr);
    const int32_t count = names != nullptr ? names->GetLength() : 0;
    Game::Log(kControllerCountMessage + std::to_string(count));
    for (int32_t i = 0; i < count; ++i)
        Game::Log(kControllerNameMessage + Game::Utf8(ArrayElement<ManagedString*>(names, i)));
    ControllerLayout_Instance* layout = nullptr;
    if (!Same(layoutName, NoKeyName()))
    {
        layout = ControllerButtonMap_FindLayoutForController(nullptr, layoutName, nullptr);
        if (layout != nullptr)
            Game::Log(kLayoutFoundMessage + Game::Utf8(layout->displayName) + kLayoutForMessage + Game::Utf8(layoutName));
    }
    ManagedString* defaults[15] = {};
    if (layout != nullptr)
    {
        StoreLayoutKey(layout->layoutKey);
        ControlsManager_SetLayout(nullptr, layout->layoutKey, 0, nullptr);
        ManagedDictionary* map = ControllerButtonMap_GetDefaultBindings(nullptr, layout, nullptr);
        for (int32_t action : kLayoutActions)
            defaults[action] = Dictionary_get_Item<ManagedString*, ManagedString*>(map, Action(action));
    }
    else
    {
        if (!Same(layoutName, NoKeyName()))
            Game::Log(kNoLayoutMessage + Game::Utf8(layoutName));
        for (int32_t action : kLayoutActions)
            defaults[action] = NoKeyName();
    }
    for (int32_t action = 1; action <= 4; ++action)
        DefineKeyed(action, action, defaults[action]);
    DefineAxis(kControlSteerAxis, 1, 2);
    DefineAxis(kControlRiseAxis, 4, 3);
    InputBinder_DefineButtonOneKey(nullptr, Action(5), Game::Text(kInputMouseDirectionNames[4]), nullptr);
    InputBinder_DefineButtonOneKey(nullptr, Action(6), Game::Text(kInputMouseDirectionNames[5]), nullptr);
    DefineAxis(kControlScrollAxis, 6, 5);
    DefineKeyed(7, 5, defaults[7]);
    DefineKeyed(8, 6, defaults[7]);
    DefineTwo(9, NoKeyName(), defaults[9]);
    DefineTwo(10, NoKeyName(), defaults[10]);
    InputBinder_DefineButtonOneKey(nullptr, Action(11), Game::Text(kControlFixedKeys[7]), nullptr);
    DefineKeyed(12, 8, defaults[12]);
    DefineKeyed(13, 9, defaults[13]);
    DefineKeyed(14, 10, defaults[14]);
}

void ControlsManager_ApplyBindings(void*, ManagedBool resetLayout, const MethodRecord*)
{
    InputBinder_ResetToDefaults(nullptr, nullptr);
    ControlsManager_DefineControls(nullptr, resetLayout, nullptr);
}

void ControlsManager_SetLayout(void*, ManagedString* key, ManagedBool apply, const MethodRecord*)
{
    ControlsManager_Statics* statics = Guarded();
    statics->activeLayout = ControllerButtonMap_FindLayoutByName(nullptr, key, nullptr);
    if (apply != 0)
        ControlsManager_SelectLayout(nullptr, key, nullptr);
    StoreLayoutKey(key);
}

void ControlsManager_SelectLayout(void*, ManagedString* key, const MethodRecord*)
{
    Guarded();
    ControllerLayout_Instance* layout = ControllerButtonMap_FindLayoutByName(nullptr, key, nullptr);
    if (layout != nullptr)
    {
        Game::Log(kSelectMessage + Game::Utf8(layout->displayName));
        ControlsManager_ApplyLayoutDefaults(nullptr, layout->defaultBindings, nullptr);
    }
    else
    {
        Game::Log(kSelectNoneMessage);
        ControlsManager_ApplyBindings(nullptr, 1, nullptr);
    }
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
}

void ControlsManager_OnControllerChanged(void*, ManagedString* controllerName, const MethodRecord*)
{
    Guarded();
    if (ControllerLayout_Instance* layout = ControllerButtonMap_FindLayoutForController(nullptr, controllerName, nullptr))
        ControlsManager_ApplyLayoutDefaults(nullptr, layout->defaultBindings, nullptr);
    ControlsManager_UpdateControlTexts(nullptr, nullptr);
}

void ControlsManager_PollControllers(void*, const MethodRecord*)
{
    ControlsManager_Statics* statics = Guarded();
    ManagedArray* names = Input_GetJoystickNames(nullptr, nullptr);
    const int32_t count = names != nullptr ? names->GetLength() : 0;
    if (statics->lastControllerNames != nullptr && count != statics->lastControllerNames->GetLength())
        ControlsManager_OnControllerChanged(nullptr, count > 0 ? ArrayElement<ManagedString*>(names, 0) : NoKeyName(), nullptr);
    statics->lastControllerNames = names;
}

void ControlsManager_ApplyLayoutDefaults(void*, ManagedDictionary* defaults, const MethodRecord*)
{
    Guarded();
    NullCheck(defaults);
    for (int32_t action : {1, 2, 3, 4, 8, 9, 7, 10, 11, 12, 13, 14})
    {
        ManagedString* name = Action(action);
        ManagedString* secondary = Dictionary_get_Item<ManagedString*, ManagedString*>(defaults, name);
        InputBinder_ChangeBinding(nullptr, name, InputBinder_GetBindingText(nullptr, name, 1, nullptr), secondary, nullptr);
    }
}

void ControlsManager_UpdateControlTexts(void*, const MethodRecord*)
{
    ControlsManager_Statics* statics = Guarded();
    for (int32_t i = 0; i < 5; ++i)
    {
        ManagedString* text = Game::Text("");
        if (statics->activeLayout != nullptr)
        {
            ManagedString* secondary = InputBinder_GetBindingText(nullptr, Action(kControlTokenActions[i]), 2, nullptr);
            text = ControllerButtonMap_DescribeBinding(nullptr, statics->activeLayout, secondary, 1, nullptr);
        }
        TextTable_SetToken(nullptr, Game::Text(kControlTokens[i]), text, nullptr);
    }
    TextTable_RefreshTexts(nullptr, nullptr);
}

ControllerLayout_Instance* ControlsManager_GetActiveLayout(void*, const MethodRecord*) { return Guarded()->activeLayout; }

ManagedString* ControlsManager_GetActiveLayoutKey(void*, const MethodRecord*)
{
    ControllerLayout_Instance* layout = Guarded()->activeLayout;
    return layout != nullptr ? layout->layoutKey : NoKeyName();
}

ManagedString* ControlsManager_GetActiveLayoutName(void*, const MethodRecord*)
{
    ControllerLayout_Instance* layout = Guarded()->activeLayout;
    return layout != nullptr ? layout->displayName : NoKeyName();
}

ManagedString* ControlsManager_GetLayoutNameLogged(void*, const MethodRecord*)
{
    Guarded();
    Game::Log(kLayoutNameMessage);
    return ControllerButtonMap_GetLayoutName(nullptr, nullptr);
}

void ControlsManager_ResetFromMenu(void*, const MethodRecord*)
{
    // The controls screen's list refresh and its first row's selection come with the controls
    // screen; until then the reset changes the bindings only.
    ControlsManager_ApplyBindings(nullptr, 1, nullptr);
}

float ControlsManager_GetAxis(void*, ManagedString* axis, const MethodRecord*)
{
    ControlsManager_Statics* statics = Guarded();
    StaticConstructorGuard(&UICamera_Class);
    UICamera_Statics* kit = UICameraStatics();
    if (kit->inputBlocked != 0)
        return 0.0f;
    const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
    CachedAxis cached{};
    if (Dictionary_TryGetValue<ManagedString*, CachedAxis>(statics->axisCache, axis, &cached) != 0 && cached.frame == frame)
        return cached.value;
    if (kit->inputHasFocus != 0)
        return 0.0f;
    float value = InputBinder_GetAxisRaw(nullptr, axis, nullptr);
    if (ManagedString* alternate = AlternateOf(statics, axis))
        value = std::clamp(value + InputBinder_GetAxisRaw(nullptr, alternate, nullptr), -1.0f, 1.0f);
    Dictionary_set_Item<ManagedString*, CachedAxis>(statics->axisCache, axis, CachedAxis{value, frame});
    return value;
}

ManagedString* ControlsManager_JoystickButtonText(void*, int32_t button, const MethodRecord*)
{
    return Game::Text(kControlsJoystickButtonPrefix + std::to_string(button));
}

ManagedString* ControlsManager_JoystickAxisText(void*, int32_t joystick, int32_t axis, ManagedBool positive, const MethodRecord*)
{
    const std::string base = joystick > 0 ? kInputJoystickPrefix + std::to_string(joystick) + kInputJoystickAxisInfix + std::to_string(axis)
                                          : kInputAnyJoystickPrefix + std::to_string(axis);
    return Game::Text(base + (positive != 0 ? kInputPositiveSuffix : kInputNegativeSuffix));
}

void ResetControlsManagerStatics()
{
    StaticConstructorGuard(&ControlsManager_Class);
    ControlsManager_cctor(nullptr, nullptr);
}

void DefineControlsManagerClasses(ManagedImage* image)
{
    using B = CachedAxisBox;
    ManagedClassBuilder(image, CachedAxis_Class, "", "CachedAxis", &::ValueType_Class, 0, kTypeValueType)
        .ValueType(sizeof(CachedAxis))
        .Field("value", offsetof(B, value.value), kTypeR4, &::Single_Class)
        .Field("frame", offsetof(B, value.frame), kTypeI4, &::Int32_Class);
    s_AxisCacheClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &CachedAxis_Class}.data(), 2);
    using S = ControlsManager_Statics;
    ManagedClassBuilder builder(image, ControlsManager_Class, "", "ControlsManager", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.StaticField("axisCache", offsetof(S, axisCache), kTypeClass, s_AxisCacheClass, kFieldAttrPrivate)
        .StaticField("lastControllerNames", offsetof(S, lastControllerNames), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .StaticField("activeLayout", offsetof(S, activeLayout), kTypeClass, &ControllerLayout_Class, kFieldAttrPrivate)
        .StaticField("alternateSteerAxis", offsetof(S, alternateSteerAxis), kTypeString, &::String_Class)
        .StaticField("alternateRiseAxis", offsetof(S, alternateRiseAxis), kTypeString, &::String_Class)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
