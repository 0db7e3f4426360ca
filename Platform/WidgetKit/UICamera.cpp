#include "Platform/WidgetKit/UICamera.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"

ManagedClassRecord UICamera_Class;
ManagedClassRecord KitTouch_Class;
ManagedClassRecord KitSelectionHook_Class;
ManagedClassRecord KitAxisFunction_Class;

using namespace VexelEngine;

namespace
{
    // Touch phases as Input.GetTouch gives them.
    enum
    {
        kPhaseBegan = 0,
        kPhaseMoved = 1,
        kPhaseEnded = 3,
        kPhaseCanceled = 4
    };

    // Keeps currentObject for the length of one notification, also when a receiver raises.
    struct CurrentObjectScope
    {
        explicit CurrentObjectScope(GameObject_Instance* gameObject) : previous(UICameraStatics()->currentObject)
        {
            UICameraStatics()->currentObject = gameObject;
        }
        ~CurrentObjectScope() { UICameraStatics()->currentObject = previous; }
        GameObject_Instance* previous;
    };

    void NotifyBool(GameObject_Instance* gameObject, const char* message, bool value)
    {
        const ManagedBool flag = value ? 1 : 0;
        UICamera_Notify(nullptr, gameObject, StringFromUtf8(message), BoxValue(&::Boolean_Class, &flag), nullptr);
    }

    void SelectionHook_Invoke(ManagedDelegate* self, GameObject_Instance* gameObject, const MethodRecord*) { InvokeDelegate<void>(self, gameObject); }
    float AxisFunction_Invoke(ManagedDelegate* self, ManagedString* name, const MethodRecord*) { return InvokeDelegate<float>(self, name); }

    void UICamera_ctor(UICamera_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->submitKey0 = kKitDefaultSubmitKey0;
        self->submitKey1 = kKitDefaultSubmitKey1;
    }

    void UICamera_Awake(UICamera_Instance* self, const MethodRecord*)
    {
        if (!WidgetKit::Alive(UICameraStatics()->eventHandler))
            UICameraStatics()->eventHandler = self;
    }

    // A hit object's place in the draw order: its widget's panel's depth, then the depth of its
    // widget (or, without one, the first widget below it, as a text field's label), below every
    // widget when it has none.
    int64_t DrawnDepth(GameObject_Instance* object)
    {
        auto* widget = static_cast<KitWidget_Instance*>(
            IsInst(Component_GetComponentInChildren(WidgetKit::TransformOf(object), TypeFromHandle(&KitWidget_Class), nullptr), &KitWidget_Class));
        if (widget == nullptr)
            return INT64_MIN;
        KitPanel_Instance* panel = KitWidget_get_panel(widget, nullptr);
        const int64_t panelDepth = panel != nullptr ? int64_t(panel->depth) : 0;
        return panelDepth * (int64_t(1) << 32) + int64_t(widget->depth);
    }

    // The object a touch at the screen point goes to: of the colliders on the camera's ray, the one
    // drawn on top (its widget's greatest depth), the nearest among equals. Stacked screens' colliders
    // lie at one distance, so the nearest alone would let a screen under a box take the box's touch.
    GameObject_Instance* HitTest(UICamera_Instance* self, Vector2 position)
    {
        auto* camera = WidgetKit::FindComponent<Camera_Instance>(WidgetKit::GameObjectOf(self), &Camera_Class);
        if (camera == nullptr)
            return nullptr;
        const Ray ray = Camera_ScreenPointToRay(camera, Vector3{position.x, position.y, 0.0f}, nullptr);
        ManagedArray* hits = Physics_RaycastAll_Ray(nullptr, ray, INFINITY, kDefaultRaycastLayers, nullptr);
        GameObject_Instance* best = nullptr;
        int64_t bestDepth = 0;
        float bestDistance = 0.0f;
        for (int32_t i = 0, count = hits != nullptr ? hits->GetLength() : 0; i < count; ++i)
        {
            const RaycastHit& hit = hits->At<RaycastHit>(uint32_t(i));
            if (hit.m_Collider == nullptr)
                continue;
            GameObject_Instance* object = WidgetKit::GameObjectOf(static_cast<Component_Instance*>(hit.m_Collider));
            const int64_t depth = DrawnDepth(object);
            if (best == nullptr || depth > bestDepth || (depth == bestDepth && hit.m_Distance < bestDistance))
            {
                best = object;
                bestDepth = depth;
                bestDistance = hit.m_Distance;
            }
        }
        return best;
    }

    void ProcessTouches(UICamera_Instance* self)
    {
        UICamera_Statics* statics = UICameraStatics();
        for (int32_t i = 0, count = Input_get_touchCount(nullptr, nullptr); i < count; ++i)
        {
            const Touch touch = Input_GetTouch(nullptr, i, nullptr);
            KitTouch_Instance* record = UICamera_GetTouch(nullptr, touch.fingerId, nullptr);
            record->delta = Vector2{touch.position.x - record->pos.x, touch.position.y - record->pos.y};
            record->pos = touch.position;
            record->current = HitTest(self, touch.position);
            statics->currentTouch = record;
            statics->controlScheme = kKitSchemeTouch;
            if (touch.phase == kPhaseBegan)
            {
                record->pressed = record->current;
                if (record->pressed != nullptr && !statics->inputBlocked)
                    NotifyBool(record->pressed, WidgetKit::kPressMessage, true);
            }
            else if (touch.phase == kPhaseMoved)
            {
                // The pressed object follows its finger; what the finger is over now does not matter.
                if (record->pressed != nullptr && !statics->inputBlocked && (record->delta.x != 0.0f || record->delta.y != 0.0f))
                {
                    const Vector2 delta = record->delta;
                    UICamera_Notify(nullptr, record->pressed, StringFromUtf8(WidgetKit::kDragMessage), BoxValue(&Vector2_Class, &delta), nullptr);
                }
            }
            else if (touch.phase == kPhaseEnded || touch.phase == kPhaseCanceled)
            {
                GameObject_Instance* pressed = record->pressed;
                record->pressed = nullptr;
                if (pressed == nullptr || statics->inputBlocked)
                    continue;
                NotifyBool(pressed, WidgetKit::kPressMessage, false);
                // A click needs the finger to come up on the object it went down on.
                if (touch.phase == kPhaseEnded && record->current != nullptr && Object_op_Equality(nullptr, record->current, pressed, nullptr) != 0 &&
                    UICamera_TakesClicks(pressed))
                    UICamera_Notify(nullptr, pressed, StringFromUtf8(WidgetKit::kClickMessage), nullptr, nullptr);
            }
            statics->currentTouch = nullptr;
        }
    }

    // An axis crossing half way is one step of navigation.
    void ProcessAxes(UICamera_Instance* self)
    {
        UICamera_Statics* statics = UICameraStatics();
        if (statics->horizontalAxis == nullptr)
        {
            statics->horizontalAxis = StringFromUtf8(kKitHorizontalAxis);
            statics->verticalAxis = StringFromUtf8(kKitVerticalAxis);
        }
        const float horizontal = UICamera_GetAxis(nullptr, statics->horizontalAxis, nullptr);
        const float vertical = UICamera_GetAxis(nullptr, statics->verticalAxis, nullptr);
        if (std::fabs(horizontal) > 0.5f && std::fabs(self->lastHorizontal) <= 0.5f)
            UICamera_Navigate(nullptr, horizontal > 0.0f ? kKitNavigateRight : kKitNavigateLeft, nullptr);
        if (std::fabs(vertical) > 0.5f && std::fabs(self->lastVertical) <= 0.5f)
            UICamera_Navigate(nullptr, vertical > 0.0f ? kKitNavigateUp : kKitNavigateDown, nullptr);
        self->lastHorizontal = horizontal;
        self->lastVertical = vertical;
    }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_GameObject[] = {&GameObject_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Notify[] = {&GameObject_Class, &::String_Class, &::Object_Class};

    MethodRecord s_Methods[] = {
        MakeMethod<&UICamera_ctor>(".ctor"),
        MakeMethod<&UICamera_Awake>("Awake"),
        MakeMethod<&UICamera_Update>("Update"),
        MakeMethod<&UICamera_get_controlScheme>("get_controlScheme", kMethodStatic, &::Int32_Class),
        WithParameterClasses(MakeMethod<&UICamera_set_controlScheme>("set_controlScheme", kMethodStatic), s_Int),
        MakeMethod<&UICamera_get_selectedObject>("get_selectedObject", kMethodStatic, &GameObject_Class),
        WithParameterClasses(MakeMethod<&UICamera_set_selectedObject>("set_selectedObject", kMethodStatic), s_GameObject),
        WithParameterClasses(MakeMethod<&UICamera_Notify>("Notify", kMethodStatic), s_Notify),
        WithParameterClasses(MakeMethod<&UICamera_GetAxis>("GetAxis", kMethodStatic, &::Single_Class), s_String),
        WithParameterClasses(MakeMethod<&UICamera_GetTouch>("GetTouch", kMethodStatic, &KitTouch_Class), s_Int),
        WithParameterClasses(MakeMethod<&UICamera_Navigate>("Navigate", kMethodStatic), s_Int),
        MakeMethod<&UICamera_Submit>("Submit", kMethodStatic),
    };
    MethodRecord s_HookInvoke = WithParameterClasses(MakeMethod<&SelectionHook_Invoke>("Invoke", kMethodVirtual), s_GameObject);
    MethodRecord s_AxisInvoke = WithParameterClasses(MakeMethod<&AxisFunction_Invoke>("Invoke", kMethodVirtual, &::Single_Class), s_String);
}

UICamera_Statics* UICameraStatics() { return WidgetKit::StaticsOf<UICamera_Statics>(UICamera_Class); }

int32_t UICamera_get_controlScheme(void*, const MethodRecord*) { return UICameraStatics()->controlScheme; }
void UICamera_set_controlScheme(void*, int32_t value, const MethodRecord*) { UICameraStatics()->controlScheme = value; }
GameObject_Instance* UICamera_get_selectedObject(void*, const MethodRecord*) { return UICameraStatics()->selectedObject; }

void UICamera_set_selectedObject(void*, GameObject_Instance* value, const MethodRecord*)
{
    UICamera_Statics* statics = UICameraStatics();
    GameObject_Instance* old = statics->selectedObject;
    if (old == value)
        return;
    statics->selectedObject = value;
    if (WidgetKit::Alive(old))
        NotifyBool(old, WidgetKit::kSelectMessage, false);
    if (statics->onSelectionChange != nullptr)
        InvokeDelegate<void>(statics->onSelectionChange, value);
    // The hook or the old object's handler may have chosen another selection meanwhile.
    if (statics->selectedObject == value && WidgetKit::Alive(value))
        NotifyBool(value, WidgetKit::kSelectMessage, true);
}

void UICamera_Notify(void*, GameObject_Instance* gameObject, ManagedString* message, ManagedObjectHeader* argument, const MethodRecord*)
{
    if (!WidgetKit::Alive(gameObject) || message == nullptr)
        return;
    CurrentObjectScope scope(gameObject);
    GameObject_SendMessage(gameObject, message, argument, SendMessageOptions_ReceiverOptional, nullptr);
}

float UICamera_GetAxis(void*, ManagedString* name, const MethodRecord*)
{
    if (ManagedDelegate* axis = UICameraStatics()->getAxis)
        return InvokeDelegate<float>(axis, name);
    return Input_GetAxis(nullptr, name, nullptr);
}

KitTouch_Instance* UICamera_GetTouch(void*, int32_t fingerId, const MethodRecord*)
{
    UICamera_Statics* statics = UICameraStatics();
    if (statics->touches == nullptr)
        statics->touches = WidgetKit::NewList(&KitTouch_Class);
    for (int32_t i = 0, count = List_get_Count(statics->touches); i < count; ++i)
    {
        auto* record = static_cast<KitTouch_Instance*>(List_get_Item<ManagedObjectHeader*>(statics->touches, i));
        if (record->fingerId == fingerId)
            return record;
    }
    auto* record = static_cast<KitTouch_Instance*>(NewManagedObject(&KitTouch_Class));
    record->fingerId = fingerId;
    List_Add<ManagedObjectHeader*>(statics->touches, record);
    return record;
}

bool UICamera_TakesClicks(GameObject_Instance* gameObject)
{
    if (!WidgetKit::Alive(gameObject) || UICameraStatics()->inputBlocked != 0 || GameObject_get_activeInHierarchy(gameObject, nullptr) == 0)
        return false;
    auto* button = WidgetKit::FindComponent<KitButton_Instance>(gameObject, &KitButton_Class);
    return button == nullptr || KitButton_get_isEnabled(button, nullptr) != 0;
}

bool UICamera_Click(GameObject_Instance* gameObject)
{
    if (!UICamera_TakesClicks(gameObject))
        return false;
    NotifyBool(gameObject, WidgetKit::kPressMessage, true);
    NotifyBool(gameObject, WidgetKit::kPressMessage, false);
    UICamera_Notify(nullptr, gameObject, StringFromUtf8(WidgetKit::kClickMessage), nullptr, nullptr);
    return true;
}

void UICamera_Navigate(void*, int32_t direction, const MethodRecord*)
{
    UICamera_Statics* statics = UICameraStatics();
    if (statics->inputBlocked != 0 || !WidgetKit::Alive(statics->selectedObject))
        return;
    auto* navigation = WidgetKit::FindComponent<KitKeyNavigation_Instance>(statics->selectedObject, &KitKeyNavigation_Class);
    GameObject_Instance* target = navigation != nullptr ? KitKeyNavigation_GetTarget(navigation, direction, nullptr) : nullptr;
    if (target != nullptr)
    {
        UICamera_set_selectedObject(nullptr, target, nullptr);
        return;
    }
    // Left and right with nowhere to go move a selected slider instead.
    if (direction == kKitNavigateLeft || direction == kKitNavigateRight)
        if (auto* slider = WidgetKit::FindComponent<KitSlider_Instance>(statics->selectedObject, &KitSlider_Class))
            KitSlider_Nudge(slider, direction == kKitNavigateRight ? 1 : -1, nullptr);
}

void UICamera_Submit(void*, const MethodRecord*)
{
    UICamera_Statics* statics = UICameraStatics();
    if (statics->inputBlocked != 0 || !WidgetKit::Alive(statics->selectedObject))
        return;
    UICamera_Click(statics->selectedObject);
}

void UICamera_Update(UICamera_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    UICamera_Statics* statics = UICameraStatics();
    if (!WidgetKit::Alive(statics->eventHandler))
        statics->eventHandler = self;
    if (statics->eventHandler != self)
        return;
    UITools_UpdateClock();
    ProcessTouches(self);
    if (statics->inputBlocked != 0)
        return;
    if (statics->inputHasFocus == 0 && (Input_GetKeyDown(nullptr, self->submitKey0, nullptr) != 0 || Input_GetKeyDown(nullptr, self->submitKey1, nullptr) != 0))
        UICamera_Submit(nullptr, nullptr);
    if (statics->inputHasFocus == 0)
        ProcessAxes(self);
}

void DefineUICameraClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, KitTouch_Class, "", "UICamera/KitTouch", &::Object_Class, sizeof(KitTouch_Instance))
        .Field("fingerId", offsetof(KitTouch_Instance, fingerId), kTypeI4, &::Int32_Class)
        .Field("pos", offsetof(KitTouch_Instance, pos), kTypeValueType, &Vector2_Class)
        .Field("delta", offsetof(KitTouch_Instance, delta), kTypeValueType, &Vector2_Class)
        .Field("current", offsetof(KitTouch_Instance, current), kTypeClass, &GameObject_Class)
        .Field("pressed", offsetof(KitTouch_Instance, pressed), kTypeClass, &GameObject_Class);
    ManagedClassBuilder(image, KitSelectionHook_Class, "", "UICamera/SelectionHook", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_HookInvoke);
    ManagedClassBuilder(image, KitAxisFunction_Class, "", "UICamera/AxisFunction", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_AxisInvoke);
    ManagedClassBuilder camera(image, UICamera_Class, "", "UICamera", &MonoBehaviour_Class, sizeof(UICamera_Instance));
    camera.Field("submitKey0", offsetof(UICamera_Instance, submitKey0), kTypeI4, &::Int32_Class)
        .Field("submitKey1", offsetof(UICamera_Instance, submitKey1), kTypeI4, &::Int32_Class)
        .Field("lastHorizontal", offsetof(UICamera_Instance, lastHorizontal), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("lastVertical", offsetof(UICamera_Instance, lastVertical), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("controlScheme", offsetof(UICamera_Statics, controlScheme), kTypeI4, &::Int32_Class)
        .StaticField("inputBlocked", offsetof(UICamera_Statics, inputBlocked), kTypeBoolean, &::Boolean_Class)
        .StaticField("inputHasFocus", offsetof(UICamera_Statics, inputHasFocus), kTypeBoolean, &::Boolean_Class)
        .StaticField("selectedObject", offsetof(UICamera_Statics, selectedObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .StaticField("currentObject", offsetof(UICamera_Statics, currentObject), kTypeClass, &GameObject_Class)
        .StaticField("onSelectionChange", offsetof(UICamera_Statics, onSelectionChange), kTypeClass, &KitSelectionHook_Class)
        .StaticField("getAxis", offsetof(UICamera_Statics, getAxis), kTypeClass, &KitAxisFunction_Class)
        .StaticField("currentTouch", offsetof(UICamera_Statics, currentTouch), kTypeClass, &KitTouch_Class)
        .StaticField("controllerTouch", offsetof(UICamera_Statics, controllerTouch), kTypeClass, &KitTouch_Class)
        .StaticField("touches", offsetof(UICamera_Statics, touches), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticField("eventHandler", offsetof(UICamera_Statics, eventHandler), kTypeClass, &UICamera_Class, kFieldAttrPrivate)
        .StaticField("horizontalAxis", offsetof(UICamera_Statics, horizontalAxis), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticField("verticalAxis", offsetof(UICamera_Statics, verticalAxis), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(UICamera_Statics));
    for (MethodRecord& method : s_Methods)
        camera.Method(method);
}
