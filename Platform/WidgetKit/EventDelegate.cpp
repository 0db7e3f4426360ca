#include "Platform/WidgetKit/EventDelegate.h"

ManagedClassRecord EventDelegate_Class;
ManagedClassRecord EventDelegateCallback_Class;

namespace
{
    ManagedClassRecord* s_ListClass = nullptr;

    void Callback_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }

    bool SameEntry(const EventDelegate_Instance* a, ManagedObjectHeader* targetB, ManagedString* nameB)
    {
        return a->target == targetB && a->methodName != nullptr && nameB != nullptr && String_op_Equality(nullptr, a->methodName, nameB, nullptr) != 0;
    }

    void EventDelegate_ctor(EventDelegate_Instance*, const MethodRecord*) {}

    MethodRecord s_Ctor = MakeMethod<&EventDelegate_ctor>(".ctor");
    MethodRecord s_Equals = MakeMethod<&EventDelegate_Equals>("Equals", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Execute = MakeMethod<&EventDelegate_Execute>("Execute", 0, &::Boolean_Class);
    MethodRecord s_Add = MakeMethod<&EventDelegate_Add>("Add", kMethodStatic, &EventDelegate_Class);
    MethodRecord s_ExecuteList = MakeMethod<&EventDelegate_Execute_List>("Execute", kMethodStatic);
    MethodRecord s_Invoke = MakeMethod<&Callback_Invoke>("Invoke", kMethodVirtual);
}

EventDelegate_Instance* EventDelegate_ctor_Callback(ManagedDelegate* callback)
{
    EventDelegate_Instance* entry = static_cast<EventDelegate_Instance*>(NewManagedObject(&EventDelegate_Class));
    entry->callback = callback;
    if (callback != nullptr)
    {
        entry->target = static_cast<VexelEngine::MonoBehaviour_Instance*>(IsInst(callback->target, &VexelEngine::MonoBehaviour_Class));
        entry->methodName = callback->method != nullptr ? StringFromUtf8(callback->method->name) : nullptr;
    }
    return entry;
}

ManagedBool EventDelegate_Equals(EventDelegate_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
{
    NullCheck(self);
    if (other == self)
        return 1;
    if (auto* entry = IsInstSealed<EventDelegate_Instance>(other, &EventDelegate_Class))
        return SameEntry(self, entry->target, entry->methodName) ? 1 : 0;
    if (auto* callback = IsInst<ManagedDelegate>(other, &EventDelegateCallback_Class))
    {
        if (self->callback == callback)
            return 1;
        ManagedString* name = callback->method != nullptr ? StringFromUtf8(callback->method->name) : nullptr;
        return SameEntry(self, callback->target, name) ? 1 : 0;
    }
    return 0;
}

ManagedBool EventDelegate_Execute(EventDelegate_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->target != nullptr && !WidgetKit::Alive(self->target))
        return 0;
    if (self->callback != nullptr)
    {
        InvokeDelegate<void>(self->callback);
        return 1;
    }
    if (self->target == nullptr || self->methodName == nullptr)
        return 0;
    char* name = StringToUtf8(self->methodName);
    const MethodRecord* found = FindMethod(self->target->klass, name, 0, kFindMethodInstanceOnly);
    FreeNative(name);
    if (found == nullptr)
        return 0;
    reinterpret_cast<void (*)(ManagedObjectHeader*, const MethodRecord*)>(GetMethodCode(found))(self->target, found);
    return 1;
}

EventDelegate_Instance* EventDelegate_Add(void*, ManagedList* list, ManagedDelegate* callback, ManagedBool oneShot, const MethodRecord*)
{
    if (list == nullptr || callback == nullptr)
        return nullptr;
    for (int32_t i = 0, count = List_get_Count(list); i < count; ++i)
    {
        auto* entry = static_cast<EventDelegate_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
        if (entry != nullptr && EventDelegate_Equals(entry, callback, nullptr) != 0)
            return entry;
    }
    EventDelegate_Instance* entry = EventDelegate_ctor_Callback(callback);
    entry->oneShot = oneShot;
    List_Add<ManagedObjectHeader*>(list, entry);
    return entry;
}

void EventDelegate_Execute_List(void*, ManagedList* list, const MethodRecord*)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < List_get_Count(list);)
    {
        auto* entry = static_cast<EventDelegate_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
        if (entry == nullptr)
        {
            ++i;
            continue;
        }
        EventDelegate_Execute(entry, nullptr);
        // The callback may have changed the list: find the entry again before dropping it.
        int32_t at = i < List_get_Count(list) && List_get_Item<ManagedObjectHeader*>(list, i) == entry ? i : -1;
        for (int32_t j = 0; at < 0 && j < List_get_Count(list); ++j)
            if (List_get_Item<ManagedObjectHeader*>(list, j) == entry)
                at = j;
        if (at < 0)
            continue;
        if (entry->oneShot != 0)
        {
            List_RemoveAt<ManagedObjectHeader*>(list, at);
            i = at;
        }
        else
            i = at + 1;
    }
}

ManagedList* NewEventDelegateList() { return WidgetKit::NewList(&EventDelegate_Class); }
ManagedClassRecord* EventDelegateListClass() { return s_ListClass; }

void DefineEventDelegateClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, EventDelegate_Class, "", "EventDelegate", &::Object_Class, sizeof(EventDelegate_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("target", offsetof(EventDelegate_Instance, target), kTypeClass, &VexelEngine::MonoBehaviour_Class)
        .Field("methodName", offsetof(EventDelegate_Instance, methodName), kTypeString, &::String_Class)
        .Field("oneShot", offsetof(EventDelegate_Instance, oneShot), kTypeBoolean, &::Boolean_Class)
        .Field("callback", offsetof(EventDelegate_Instance, callback), kTypeClass, &EventDelegateCallback_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotEquals, s_Equals)
        .Method(s_Execute)
        .Method(s_Add)
        .Method(s_ExecuteList);
    ManagedClassBuilder(image, EventDelegateCallback_Class, "", "EventDelegate/Callback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_Invoke);
    s_ListClass = WidgetKit::ListClassOf(&EventDelegate_Class);
}
