#include "Game/World/Vector3Data.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord Vector3Data_Class;

namespace
{
    void Vector3Data_ctor(Vector3Data_Instance* self, const MethodRecord*) { NullCheck(self); }

    ManagedClassRecord* const s_Vector[] = {&VexelEngine::Vector3_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&Vector3Data_ctor>(".ctor"),
        MakeMethod<&Vector3Data_ToVector3>("ToVector3", 0, &VexelEngine::Vector3_Class),
        WithParameterClasses(MakeMethod<&Vector3Data_FromVector3>("FromVector3", kMethodStatic, &Vector3Data_Class), s_Vector),
    };
}

Vector3Data_Instance* NewVector3Data(float x, float y, float z)
{
    auto* value = static_cast<Vector3Data_Instance*>(NewManagedObject(&Vector3Data_Class));
    value->x = x;
    value->y = y;
    value->z = z;
    return value;
}

VexelEngine::Vector3 Vector3Data_ToVector3(Vector3Data_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return VexelEngine::Vector3{self->x, self->y, self->z};
}

Vector3Data_Instance* Vector3Data_FromVector3(void*, VexelEngine::Vector3 value, const MethodRecord*) { return NewVector3Data(value.x, value.y, value.z); }

void DefineVector3DataClass(ManagedImage* image)
{
    using T = Vector3Data_Instance;
    ManagedClassBuilder builder(image, Vector3Data_Class, "", WorldXml::kVector3Data, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kX, offsetof(T, x), kTypeR4, &::Single_Class)
        .Field(WorldXml::kY, offsetof(T, y), kTypeR4, &::Single_Class)
        .Field(WorldXml::kZ, offsetof(T, z), kTypeR4, &::Single_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(Vector3Data_Class).Attribute(WorldXml::kX).Attribute(WorldXml::kY).Attribute(WorldXml::kZ);
}
