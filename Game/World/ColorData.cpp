#include "Game/World/ColorData.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord ColorData_Class;

namespace
{
    void ColorData_ctor(ColorData_Instance* self, const MethodRecord*) { NullCheck(self); }

    ManagedClassRecord* const s_FourInts[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&ColorData_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&ColorData_ctor_Values>(".ctor"), s_FourInts),
        MakeMethod<&ColorData_ToColor>("ToColor", 0, &VexelEngine::Color_Class),
    };
}

ColorData_Instance* NewColorData(int32_t r, int32_t g, int32_t b, int32_t a)
{
    auto* color = static_cast<ColorData_Instance*>(NewManagedObject(&ColorData_Class));
    ColorData_ctor_Values(color, r, g, b, a, nullptr);
    return color;
}

void ColorData_ctor_Values(ColorData_Instance* self, int32_t r, int32_t g, int32_t b, int32_t a, const MethodRecord*)
{
    NullCheck(self);
    self->r = r;
    self->g = g;
    self->b = b;
    self->a = a;
}

VexelEngine::Color ColorData_ToColor(ColorData_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return VexelEngine::Color{float(self->r) / 255.0f, float(self->g) / 255.0f, float(self->b) / 255.0f, float(self->a) / 255.0f};
}

void DefineColorDataClass(ManagedImage* image)
{
    using T = ColorData_Instance;
    ManagedClassBuilder builder(image, ColorData_Class, "", WorldXml::kColorData, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kR, offsetof(T, r), kTypeI4, &::Int32_Class)
        .Field(WorldXml::kG, offsetof(T, g), kTypeI4, &::Int32_Class)
        .Field(WorldXml::kB, offsetof(T, b), kTypeI4, &::Int32_Class)
        .Field(WorldXml::kA, offsetof(T, a), kTypeI4, &::Int32_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(ColorData_Class).Attribute(WorldXml::kR).Attribute(WorldXml::kG).Attribute(WorldXml::kB).Attribute(WorldXml::kA);
}
