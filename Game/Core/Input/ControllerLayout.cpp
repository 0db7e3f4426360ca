#include "Game/Core/Input/ControllerLayout.h"
#include <array>

ManagedClassRecord ControllerLayout_Class;

namespace
{
    ManagedClassRecord* s_ButtonMapClass = nullptr;
    ManagedClassRecord* s_TextMapClass = nullptr;

    MethodRecord s_Ctor = MakeMethod<&ControllerLayout_ctor>(".ctor");
}

void ControllerLayout_ctor(ControllerLayout_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->layoutKey = nullptr;
    self->displayName = nullptr;
    self->controllerNameFragments = NewManagedArray(ArrayClassOf(&::String_Class), 0);
    self->buttonNames = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_ButtonMapClass));
    self->axisNames = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_TextMapClass));
    self->defaultBindings = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_TextMapClass));
}

void DefineControllerLayoutClass(ManagedImage* image)
{
    s_ButtonMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::Int32_Class, &::String_Class}.data(), 2);
    s_TextMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::String_Class}.data(), 2);
    using T = ControllerLayout_Instance;
    ManagedClassBuilder(image, ControllerLayout_Class, "", "ControllerLayout", &::Object_Class, sizeof(T))
        .Field("layoutKey", offsetof(T, layoutKey), kTypeString, &::String_Class)
        .Field("displayName", offsetof(T, displayName), kTypeString, &::String_Class)
        .Field("controllerNameFragments", offsetof(T, controllerNameFragments), kTypeSzArray, ArrayClassOf(&::String_Class))
        .Field("buttonNames", offsetof(T, buttonNames), kTypeClass, s_ButtonMapClass)
        .Field("axisNames", offsetof(T, axisNames), kTypeClass, s_TextMapClass)
        .Field("defaultBindings", offsetof(T, defaultBindings), kTypeClass, s_TextMapClass)
        .Method(s_Ctor);
}
