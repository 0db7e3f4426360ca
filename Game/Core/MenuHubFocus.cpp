// MenuHub's focus side: the hub's selected object beside the kit's, the switch into controller
// navigation, the selections saved while the application is covered, the modal focus, the named
// input block on real time and the submit keys copied from the bindings.
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ScreenController.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_Block_Class;
    ManagedClassRecord s_Keep_Class;
    ManagedClassRecord s_Sync_Class;

    // The controls' axis behind a name the menus read.
    float ReadAxis(ManagedString* axisName)
    {
        UICamera_Statics* kit = UICameraStatics();
        if (axisName != nullptr && (axisName == kit->horizontalAxis || String_op_Equality(nullptr, axisName, kit->horizontalAxis, nullptr) != 0))
            axisName = MenuHubSteerAxisName();
        else if (axisName != nullptr && (axisName == kit->verticalAxis || String_op_Equality(nullptr, axisName, kit->verticalAxis, nullptr) != 0))
            axisName = MenuHubRiseAxisName();
        // Until the controls are defined there is no axis to read, and nothing to report.
        if (InputBinder_FindAxis(nullptr, axisName, nullptr) < 0)
            return 0.0f;
        return ControlsManager_GetAxis(nullptr, axisName, nullptr);
    }

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    bool LiveAndActive(GameObject_Instance* object) { return MenuObjectActive(object); }

    ManagedList* SelectionStack()
    {
        MenuHub_Statics* statics = MenuHubStatics();
        if (statics->selectionStack == nullptr)
            statics->selectionStack = WidgetKit::NewList(&GameObject_Class);
        return statics->selectionStack;
    }

    KitKeyNavigation_Instance* NavigationOf(GameObject_Instance* object)
    {
        return WidgetKit::FindComponent<KitKeyNavigation_Instance>(object, &KitKeyNavigation_Class);
    }

    // BlockInput: the kit's input stays blocked until the duration has passed in real time.
    struct BlockRoutine : ManagedObjectHeader
    {
        float seconds;
        float start;
        int32_t state;
    };
    ManagedBool Block_MoveNext(BlockRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            self->start = RealTime();
            UICameraStatics()->inputBlocked = 1;
            return 1;
        }
        if (self->state == 1 && RealTime() - self->start < self->seconds)
            return 1;
        if (self->state == 1)
            UICameraStatics()->inputBlocked = 0;
        self->state = 2;
        return 0;
    }

    // KeepModalFocus: pulls the selection back to the modal object until the modal focus ends.
    struct KeepRoutine : ManagedObjectHeader
    {
        MenuHub_Instance* hub;
        GameObject_Instance* taken;
        int32_t state;
    };
    ManagedBool Keep_MoveNext(KeepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            self->taken = MenuHubStatics()->selectedObject;
        }
        if (!WidgetKit::Alive(self->hub) || self->hub->modalObject == nullptr)
            return 0;
        if (self->taken != self->hub->modalObject)
            MenuHub_SelectObject(nullptr, self->hub->modalObject, nullptr);
        return 1;
    }

    // SubmitKeySync: one frame later the event camera's two submit keys follow the confirm binding.
    struct SyncRoutine : ManagedObjectHeader
    {
        MenuHub_Instance* hub;
        int32_t state;
    };
    int32_t BindingKey(int32_t slot)
    {
        ManagedString* text = InputBinder_GetBindingText(nullptr, Game::Text(kMenuConfirmBinding), slot, nullptr);
        return InputBinder_LookupNamedValue(nullptr, text, nullptr);
    }
    ManagedBool Sync_MoveNext(SyncRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
            return 1;
        if (self->state != 2 || !WidgetKit::Alive(self->hub))
            return 0;
        auto* camera = WidgetKit::FindComponent<UICamera_Instance>(WidgetKit::GameObjectOf(self->hub), &UICamera_Class);
        if (camera == nullptr)
            return 0;
        // A binding that names no key leaves the kit's key in place: a submit key of code 0
        // would make the menus impossible to confirm from that slot.
        if (const int32_t first = BindingKey(1); first != 0)
            camera->submitKey0 = first;
        if (const int32_t second = BindingKey(2); second != 0)
            camera->submitKey1 = second;
        return 0;
    }

    ManagedObjectHeader* Routine_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_BlockMoveNext = MakeMethod<&Block_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_KeepMoveNext = MakeMethod<&Keep_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SyncMoveNext = MakeMethod<&Sync_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    void DefineRoutine(ManagedImage* image, ManagedClassRecord& klass, const char* name, uint32_t size, MethodRecord& moveNext)
    {
        ManagedClassBuilder(image, klass, "", name, &::Object_Class, size)
            .Sealed()
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_NoteSelection = WithParameterClasses(MakeMethod<&MenuHub_NoteSelection>("NoteSelection", kStatic), s_Object);
    MethodRecord s_GetAxis = WithParameterClasses(MakeMethod<&MenuHub_GetAxis>("GetAxis", kStatic, &::Single_Class), s_Text);
    MethodRecord s_Methods[] = {
        MakeMethod<&MenuHub_GetSelectedObject>("GetSelectedObject", kStatic, &GameObject_Class),
        WithParameterClasses(MakeMethod<&MenuHub_SelectObject>("SelectObject", kStatic), s_Object),
        WithParameterClasses(MakeMethod<&MenuHub_SetControllerMode>("SetControllerMode"), s_Bool),
        MakeMethod<&MenuHub_OpenOverlay>("OpenOverlay", kStatic),
        MakeMethod<&MenuHub_CloseOverlay>("CloseOverlay", kStatic),
        MakeMethod<&MenuHub_PushSelection>("PushSelection", kStatic),
        MakeMethod<&MenuHub_PopSelection>("PopSelection", kStatic),
        WithParameterClasses(MakeMethod<&MenuHub_SetModalFocus>("SetModalFocus"), s_Object),
        MakeMethod<&MenuHub_ClearModalFocus>("ClearModalFocus"),
        MakeMethod<&MenuHub_KeepModalFocus>("KeepModalFocus", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&MenuHub_RestartNamedCoroutine>("RestartNamedCoroutine"), s_Float),
        WithParameterClasses(MakeMethod<&MenuHub_BlockInput>(kMenuInputBlockRoutine, 0, &IEnumerator_Class), s_Float),
        MakeMethod<&MenuHub_StartSubmitKeySync>("StartSubmitKeySync"),
        MakeMethod<&MenuHub_SubmitKeySync>("SubmitKeySync", 0, &IEnumerator_Class),
    };
}

GameObject_Instance* MenuHub_GetSelectedObject(void*, const MethodRecord*) { return MenuHubStatics()->selectedObject; }

void MenuHub_SelectObject(void*, GameObject_Instance* gameObject, const MethodRecord*)
{
    UICamera_Statics* kit = UICameraStatics();
    // Under touch nothing is selected except to clear the selection.
    if (kit->controlScheme == kKitSchemeTouch && gameObject != nullptr)
        return;
    MenuHubStatics()->selectedObject = gameObject;
    kit->controlScheme = kKitSchemeController;
    if (gameObject != nullptr && gameObject == kit->selectedObject)
        if (auto* button = WidgetKit::FindComponent<KitButton_Instance>(gameObject, &KitButton_Class); button != nullptr && button->state != kKitButtonHover)
        {
            const ManagedBool on = 1;
            UICamera_Notify(nullptr, gameObject, Game::Text(WidgetKit::kHoverMessage), BoxValue(&::Boolean_Class, &on), nullptr);
        }
    UICamera_set_selectedObject(nullptr, gameObject, nullptr);
}

void MenuHub_NoteSelection(void*, GameObject_Instance* gameObject, const MethodRecord*)
{
    const bool plain = WidgetKit::Alive(gameObject) && NavigationOf(gameObject) == nullptr;
    MenuHubStatics()->selectedObject = plain ? nullptr : gameObject;
}

float MenuHub_GetAxis(void*, ManagedString* axisName, const MethodRecord*)
{
    if (UICameraStatics()->inputBlocked != 0)
        return 0.0f;
    return ReadAxis(axisName);
}

void MenuHub_SetControllerMode(MenuHub_Instance* self, ManagedBool on, const MethodRecord*)
{
    NullCheck(self);
    UICamera_Statics* kit = UICameraStatics();
    MenuHub_Statics* statics = MenuHubStatics();
    const bool matches = on != 0 ? kit->controlScheme == kKitSchemeController : kit->controlScheme != kKitSchemeController;
    if (matches && (on == 0 || WidgetKit::Alive(statics->selectedObject)))
        return;
    if (Debug_get_isDebugBuild(nullptr, nullptr) == 0)
        VEXEL_ICALL(Cursor_set_visible)(on != 0 ? 0 : 1);
    if (on == 0)
    {
        MenuHub_SelectObject(nullptr, nullptr, nullptr);
        return;
    }
    kit->controlScheme = kKitSchemeController;
    MenuScreen_Instance* top = MenuHub_GetTopScreen(nullptr, nullptr);
    GameObject_Instance* last = statics->lastSelection;
    if (LiveAndActive(last) && WidgetKit::Alive(top) && Transform_IsChildOf(WidgetKit::TransformOf(last), WidgetKit::TransformOf(top), nullptr) != 0)
        MenuHub_SelectObject(nullptr, last, nullptr);
    else
        MenuHub_RestoreTopScreenFocus(nullptr, nullptr);
}

void MenuHub_OpenOverlay(void*, const MethodRecord*)
{
    ScreenController_ClearConfirmHeld();
    MenuHub_PushSelection(nullptr, nullptr);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kMenuOverlayOpenName), nullptr);
    MenuHubStatics()->overlayOpen = 1;
}

void MenuHub_CloseOverlay(void*, const MethodRecord*)
{
    MenuHub_PopSelection(nullptr, nullptr);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kMenuOverlayCloseName), nullptr);
    MenuHubStatics()->overlayOpen = 0;
}

void MenuHub_PushSelection(void*, const MethodRecord*)
{
    MenuHub_Statics* statics = MenuHubStatics();
    GameObject_Instance* selected = statics->selectedObject;
    Game::Log(kMenuPushSelection + (WidgetKit::Alive(selected) ? Game::Utf8(Object_get_name(selected, nullptr)) : std::string("null")));
    if (!WidgetKit::Alive(selected))
        selected = statics->lastSelection;
    List_Add<ManagedObjectHeader*>(SelectionStack(), selected);
}

void MenuHub_PopSelection(void*, const MethodRecord*)
{
    MenuHub_Instance* hub = MenuHubStatics()->instance;
    if (!WidgetKit::Alive(hub))
        hub = MenuHub_GetInstance(nullptr, nullptr);
    if (hub == nullptr || !MenuObjectActive(WidgetKit::GameObjectOf(hub)))
        return;
    ManagedList* stack = SelectionStack();
    while (true)
    {
        const int32_t count = List_get_Count(stack);
        if (count == 0)
        {
            MenuHub_RestoreTopScreenFocus(nullptr, nullptr);
            return;
        }
        auto* object = List_get_Item<GameObject_Instance*>(stack, count - 1);
        List_RemoveAt<ManagedObjectHeader*>(stack, count - 1);
        if (LiveAndActive(object))
        {
            MenuHub_SelectObject(nullptr, object, nullptr);
            return;
        }
    }
}

void MenuHub_SetModalFocus(MenuHub_Instance* self, GameObject_Instance* control, const MethodRecord*)
{
    NullCheck(self);
    KitKeyNavigation_Instance* navigation = NavigationOf(control);
    if (navigation == nullptr)
        return;
    GameObject_Instance** links[] = {&navigation->onLeft, &navigation->onRight, &navigation->onUp, &navigation->onDown};
    for (int32_t i = 0; i < 4; ++i)
    {
        ArrayStoreReference(self->savedTargets, i, *links[i]);
        *links[i] = nullptr;
    }
    self->modalObject = control;
    MenuHub_SelectObject(nullptr, control, nullptr);
    // Every clickable control carries the kit's event listener; their colliders take the clicks.
    ManagedArray* elements = GameObject_GetComponentsInChildren(WidgetKit::GameObjectOf(self), TypeFromHandle(&KitEventListener_Class), 0, nullptr);
    for (int32_t i = 0; elements != nullptr && i < int32_t(elements->length); ++i)
    {
        GameObject_Instance* object = WidgetKit::GameObjectOf(ArrayElement<Component_Instance*>(elements, i));
        if (object == control)
            continue;
        auto* collider = WidgetKit::FindComponent<Collider_Instance>(object, &Collider_Class);
        if (collider != nullptr && Collider_get_enabled(collider, nullptr) != 0)
        {
            Collider_set_enabled(collider, 0, nullptr);
            List_Add<ManagedObjectHeader*>(self->disabledColliders, collider);
        }
    }
}

void MenuHub_ClearModalFocus(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->modalObject))
        return;
    if (KitKeyNavigation_Instance* navigation = NavigationOf(self->modalObject))
    {
        navigation->onLeft = ArrayElement<GameObject_Instance*>(self->savedTargets, 0);
        navigation->onRight = ArrayElement<GameObject_Instance*>(self->savedTargets, 1);
        navigation->onUp = ArrayElement<GameObject_Instance*>(self->savedTargets, 2);
        navigation->onDown = ArrayElement<GameObject_Instance*>(self->savedTargets, 3);
    }
    self->modalObject = nullptr;
    for (int32_t i = 0, count = List_get_Count(self->disabledColliders); i < count; ++i)
        if (auto* collider = List_get_Item<Collider_Instance*>(self->disabledColliders, i); WidgetKit::Alive(collider))
            Collider_set_enabled(collider, 1, nullptr);
    List_Clear<ManagedObjectHeader*>(self->disabledColliders);
}

ManagedObjectHeader* MenuHub_KeepModalFocus(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<KeepRoutine*>(NewManagedObject(&s_Keep_Class));
    routine->hub = self;
    return routine;
}

void MenuHub_RestartNamedCoroutine(MenuHub_Instance* self, float seconds, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* name = Game::Text(kMenuInputBlockRoutine);
    MonoBehaviour_StopCoroutine_Name(self, name, nullptr);
    MonoBehaviour_StartCoroutine_NameValue(self, name, BoxValue(&::Single_Class, &seconds), nullptr);
}

ManagedObjectHeader* MenuHub_BlockInput(MenuHub_Instance* self, float seconds, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<BlockRoutine*>(NewManagedObject(&s_Block_Class));
    routine->seconds = seconds;
    return routine;
}

void MenuHub_StartSubmitKeySync(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, MenuHub_SubmitKeySync(self, nullptr), nullptr);
}

ManagedObjectHeader* MenuHub_SubmitKeySync(MenuHub_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SyncRoutine*>(NewManagedObject(&s_Sync_Class));
    routine->hub = self;
    return routine;
}

void MenuHub_InstallKitHooks()
{
    UICamera_Statics* kit = UICameraStatics();
    kit->onSelectionChange = NewDelegate(&KitSelectionHook_Class, nullptr, &s_NoteSelection);
    kit->getAxis = NewDelegate(&KitAxisFunction_Class, nullptr, &s_GetAxis);
}

void DefineMenuHubFocusRoutines(ManagedImage* image)
{
    DefineRoutine(image, s_Block_Class, "MenuHub/<BlockInput>", sizeof(BlockRoutine), s_BlockMoveNext);
    DefineRoutine(image, s_Keep_Class, "MenuHub/<KeepModalFocus>", sizeof(KeepRoutine), s_KeepMoveNext);
    DefineRoutine(image, s_Sync_Class, "MenuHub/<SubmitKeySync>", sizeof(SyncRoutine), s_SyncMoveNext);
}

void AddMenuHubFocusMethods(ManagedClassBuilder& builder)
{
    builder.Method(s_NoteSelection).Method(s_GetAxis);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
