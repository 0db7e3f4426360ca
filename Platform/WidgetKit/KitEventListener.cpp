#include "Platform/WidgetKit/KitEventListener.h"
#include <cfloat>

ManagedClassRecord KitEventListener_Class;
ManagedClassRecord KitClickDelegate_Class;
ManagedClassRecord KitPressDelegate_Class;
ManagedClassRecord KitKeyNavigation_Class;

using namespace VexelEngine;

namespace
{
    struct KitKeyNavigation_Statics
    {
        ManagedList* list;
    };

    KitKeyNavigation_Statics* NavigationStatics() { return WidgetKit::StaticsOf<KitKeyNavigation_Statics>(KitKeyNavigation_Class); }

    void ClickDelegate_Invoke(ManagedDelegate* self, GameObject_Instance* gameObject, const MethodRecord*) { InvokeDelegate<void>(self, gameObject); }
    void PressDelegate_Invoke(ManagedDelegate* self, GameObject_Instance* gameObject, ManagedBool pressed, const MethodRecord*)
    {
        InvokeDelegate<void>(self, gameObject, pressed);
    }

    void KitKeyNavigation_OnEnable(KitKeyNavigation_Instance* self, const MethodRecord*)
    {
        WidgetKit::RegistryAdd(NavigationStatics()->list, self);
    }

    // The nearest other navigable control whose centre lies in the direction, by distance with
    // sideways offsets counted twice.
    GameObject_Instance* Nearest(KitKeyNavigation_Instance* self, int32_t direction)
    {
        ManagedList* list = KitKeyNavigation_GetList();
        const Vector3 from = Transform_get_position(WidgetKit::TransformOf(self), nullptr);
        GameObject_Instance* best = nullptr;
        float bestScore = FLT_MAX;
        for (int32_t i = 0, count = list != nullptr ? List_get_Count(list) : 0; i < count; ++i)
        {
            auto* other = static_cast<KitKeyNavigation_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (other == self || !WidgetKit::ActiveAndEnabled(other))
                continue;
            const Vector3 to = Transform_get_position(WidgetKit::TransformOf(other), nullptr);
            const float dx = to.x - from.x, dy = to.y - from.y;
            float along = 0.0f, side = 0.0f;
            switch (direction)
            {
                case kKitNavigateUp: along = dy; side = dx; break;
                case kKitNavigateDown: along = -dy; side = dx; break;
                case kKitNavigateLeft: along = -dx; side = dy; break;
                default: along = dx; side = dy; break;
            }
            if (along <= 0.0f)
                continue;
            const float score = along * along + 4.0f * side * side;
            if (score < bestScore)
            {
                bestScore = score;
                best = WidgetKit::GameObjectOf(other);
            }
        }
        return best;
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_GameObject[] = {&GameObject_Class};
    ManagedClassRecord* const s_GameObjectBool[] = {&GameObject_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};

    MethodRecord s_ListenerMethods[] = {
        WithParameterClasses(MakeMethod<&KitEventListener_Get>("Get", kMethodStatic, &KitEventListener_Class), s_GameObject),
        MakeMethod<&KitEventListener_OnClick>(WidgetKit::kClickMessage),
        WithParameterClasses(MakeMethod<&KitEventListener_OnPress>(WidgetKit::kPressMessage), s_Bool),
    };
    MethodRecord s_ClickInvoke = WithParameterClasses(MakeMethod<&ClickDelegate_Invoke>("Invoke", kMethodVirtual), s_GameObject);
    MethodRecord s_PressInvoke = WithParameterClasses(MakeMethod<&PressDelegate_Invoke>("Invoke", kMethodVirtual), s_GameObjectBool);
    MethodRecord s_NavigationMethods[] = {
        MakeMethod<&KitKeyNavigation_OnEnable>("OnEnable"),
        WithParameterClasses(MakeMethod<&KitKeyNavigation_GetTarget>("GetTarget", 0, &GameObject_Class), s_Int),
    };
}

KitEventListener_Instance* KitEventListener_Get(void*, GameObject_Instance* gameObject, const MethodRecord*)
{
    if (!WidgetKit::Alive(gameObject))
        return nullptr;
    if (auto* listener = WidgetKit::FindComponent<KitEventListener_Instance>(gameObject, &KitEventListener_Class))
        return listener;
    return static_cast<KitEventListener_Instance*>(
        IsInst(GameObject_AddComponent(gameObject, TypeFromHandle(&KitEventListener_Class), nullptr), &KitEventListener_Class));
}

void KitEventListener_OnClick(KitEventListener_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->onClick != nullptr)
        InvokeDelegate<void>(self->onClick, WidgetKit::GameObjectOf(self));
}

void KitEventListener_OnPress(KitEventListener_Instance* self, ManagedBool pressed, const MethodRecord*)
{
    NullCheck(self);
    if (self->onPress != nullptr)
        InvokeDelegate<void>(self->onPress, WidgetKit::GameObjectOf(self), pressed);
}

ManagedDelegate* NewKitClickDelegate(ManagedObjectHeader* target, const MethodRecord* method) { return NewDelegate(&KitClickDelegate_Class, target, method); }
ManagedDelegate* NewKitPressDelegate(ManagedObjectHeader* target, const MethodRecord* method) { return NewDelegate(&KitPressDelegate_Class, target, method); }

GameObject_Instance* KitKeyNavigation_GetTarget(KitKeyNavigation_Instance* self, int32_t direction, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* link = nullptr;
    switch (direction)
    {
        case kKitNavigateUp: link = self->onUp; break;
        case kKitNavigateDown: link = self->onDown; break;
        case kKitNavigateLeft: link = self->onLeft; break;
        case kKitNavigateRight: link = self->onRight; break;
        default: return nullptr;
    }
    if (WidgetKit::Alive(link))
        return link;
    return self->constraint == kKitNavigationExplicit ? nullptr : Nearest(self, direction);
}

ManagedList* KitKeyNavigation_GetList()
{
    WidgetKit::RegistryPrune(NavigationStatics()->list);
    return NavigationStatics()->list;
}

void DefineKitEventListenerClasses(ManagedImage* image)
{
    ManagedClassBuilder listener(image, KitEventListener_Class, "", "KitEventListener", &MonoBehaviour_Class, sizeof(KitEventListener_Instance));
    listener.Field("onClick", offsetof(KitEventListener_Instance, onClick), kTypeClass, &KitClickDelegate_Class)
        .Field("onPress", offsetof(KitEventListener_Instance, onPress), kTypeClass, &KitPressDelegate_Class);
    for (MethodRecord& method : s_ListenerMethods)
        listener.Method(method);
    ManagedClassBuilder(image, KitClickDelegate_Class, "", "KitEventListener/ClickDelegate", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_ClickInvoke);
    ManagedClassBuilder(image, KitPressDelegate_Class, "", "KitEventListener/PressDelegate", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_PressInvoke);
    ManagedClassBuilder navigation(image, KitKeyNavigation_Class, "", "KitKeyNavigation", &MonoBehaviour_Class, sizeof(KitKeyNavigation_Instance));
    navigation.Field("constraint", offsetof(KitKeyNavigation_Instance, constraint), kTypeI4, &::Int32_Class)
        .Field("onUp", offsetof(KitKeyNavigation_Instance, onUp), kTypeClass, &GameObject_Class)
        .Field("onDown", offsetof(KitKeyNavigation_Instance, onDown), kTypeClass, &GameObject_Class)
        .Field("onLeft", offsetof(KitKeyNavigation_Instance, onLeft), kTypeClass, &GameObject_Class)
        .Field("onRight", offsetof(KitKeyNavigation_Instance, onRight), kTypeClass, &GameObject_Class)
        .StaticField("list", offsetof(KitKeyNavigation_Statics, list), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(KitKeyNavigation_Statics));
    for (MethodRecord& method : s_NavigationMethods)
        navigation.Method(method);
}
