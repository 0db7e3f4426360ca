#include "Game/Core/InstanceList.h"

ManagedClassRecord InstanceList_Class;

namespace
{
    MethodRecord s_Ctor = MakeMethod<&InstanceList_ctor>(".ctor");
}

void InstanceList_ctor(InstanceList_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->items = WidgetKit::NewList(&::Object_Class);
    List_Grow<ManagedObjectHeader*>(self->items, kInstanceListCapacity);
}

void DefineInstanceListClass(ManagedImage* image)
{
    ManagedClassBuilder(image, InstanceList_Class, "", "InstanceList", &::Object_Class, sizeof(InstanceList_Instance))
        .Field("items", offsetof(InstanceList_Instance, items), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class))
        .Method(s_Ctor);
}
