#include "Game/World/ChildPlacement.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/GameObjects/GameObject.h"

ManagedClassRecord ChildPlacement_Class;

namespace
{
    void ChildPlacement_ctor(ChildPlacement_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->id = Game::Text(WorldXml::kEmptyGroupPrimitive);
        self->position = NewVector3Data(0, 0, 0);
        self->rotation = NewVector3Data(0, 0, 0);
        self->scale = NewVector3Data(1, 1, 1);
    }

    MethodRecord s_Ctor = MakeMethod<&ChildPlacement_ctor>(".ctor");
}

ChildPlacement_Instance* NewChildPlacement(const char* id)
{
    auto* placement = static_cast<ChildPlacement_Instance*>(NewManagedObject(&ChildPlacement_Class));
    ChildPlacement_ctor(placement, nullptr);
    if (id != nullptr)
        placement->id = Game::Text(id);
    return placement;
}

void DefineChildPlacementClass(ManagedImage* image)
{
    using T = ChildPlacement_Instance;
    using namespace WorldXml;
    // The definition field is typed when WorldObjectDef exists; until then it holds an object.
    ManagedClassBuilder(image, ChildPlacement_Class, "", kChildPlacement, &::Object_Class, sizeof(T))
        .Field(kId, offsetof(T, id), kTypeString, &::String_Class)
        .Field(kPosition, offsetof(T, position), kTypeClass, &Vector3Data_Class)
        .Field(kRotation, offsetof(T, rotation), kTypeClass, &Vector3Data_Class)
        .Field(kScale, offsetof(T, scale), kTypeClass, &Vector3Data_Class)
        .Field(kEventDelay, offsetof(T, event_delay), kTypeR4, &::Single_Class)
        .Field("definition", offsetof(T, definition), kTypeObject, &::Object_Class)
        .Field("instance", offsetof(T, instance), kTypeClass, &VexelEngine::GameObject_Class)
        .Method(s_Ctor);
    XmlRecord(ChildPlacement_Class)
        .Attribute(kId)
        .Element(kPosition)
        .Element(kRotation)
        .Element(kScale)
        .Attribute(kEventDelay)
        .OmitWhenDefault();
}
