#include "Game/World/WorldObjectDef.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/GameObjects/GameObject.h"

ManagedClassRecord WorldObjectDef_Class;

namespace
{
    ManagedClassRecord* s_ChildList;

    void WorldObjectDef_ctor(WorldObjectDef_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->id = String_get_Empty(nullptr, nullptr);
        self->material = NewAssetLink(WorldXml::kDefaultMaterialName);
        self->EventName = String_get_Empty(nullptr, nullptr);
        self->children = static_cast<ManagedList*>(CreateInstanceOfClass(s_ChildList));
        self->position = NewVector3Data(0, 0, 0);
        self->rotation = NewVector3Data(0, 0, 0);
        self->scale = NewVector3Data(1, 1, 1);
    }

    MethodRecord s_Ctor = MakeMethod<&WorldObjectDef_ctor>(".ctor");
}

WorldObjectDef_Instance* NewWorldObjectDef(const char* id)
{
    auto* definition = static_cast<WorldObjectDef_Instance*>(NewManagedObject(&WorldObjectDef_Class));
    WorldObjectDef_ctor(definition, nullptr);
    if (id != nullptr)
        definition->id = Game::Text(id);
    return definition;
}

ManagedClassRecord* ChildPlacementListClass() { return s_ChildList; }

void DefineWorldObjectDefClass(ManagedImage* image)
{
    using T = WorldObjectDef_Instance;
    using namespace WorldXml;
    s_ChildList = WidgetKit::ListClassOf(&ChildPlacement_Class);
    ManagedClassRecord* gameObject = &VexelEngine::GameObject_Class;
    ManagedClassBuilder(image, WorldObjectDef_Class, "", kWorldObjectDef, &::Object_Class, sizeof(T))
        .Field(kId, offsetof(T, id), kTypeString, &::String_Class)
        .Field(kPrimitiveId, offsetof(T, primitive_id), kTypeString, &::String_Class)
        .Field("state", offsetof(T, state), kTypeObject, &::Object_Class)
        .Field(kMaterial, offsetof(T, material), kTypeClass, &AssetLink_Class)
        .Field(kMaterialOverridesChildren, offsetof(T, material_overrides_children), kTypeBoolean, &::Boolean_Class)
        .Field(kEventName, offsetof(T, EventName), kTypeString, &::String_Class)
        .Field(kName, offsetof(T, name), kTypeString, &::String_Class)
        .Field(kNoCollision, offsetof(T, no_collision), kTypeBoolean, &::Boolean_Class)
        .Field(kChildren, offsetof(T, children), kTypeGenericInst, s_ChildList)
        .Field(kPosition, offsetof(T, position), kTypeClass, &Vector3Data_Class)
        .Field(kRotation, offsetof(T, rotation), kTypeClass, &Vector3Data_Class)
        .Field(kScale, offsetof(T, scale), kTypeClass, &Vector3Data_Class)
        .Field("instance", offsetof(T, instance), kTypeClass, gameObject)
        .Field("spawnCost", offsetof(T, spawnCost), kTypeR4, &::Single_Class)
        .Field("isDynamic", offsetof(T, isDynamic), kTypeBoolean, &::Boolean_Class)
        .Field("resolvedEvent", offsetof(T, resolvedEvent), kTypeClass, &Step_Class)
        .Field("isMergeable", offsetof(T, isMergeable), kTypeBoolean, &::Boolean_Class)
        .Field("isBuilt", offsetof(T, isBuilt), kTypeBoolean, &::Boolean_Class)
        .Field("editorLabel", offsetof(T, editorLabel), kTypeString, &::String_Class)
        .Method(s_Ctor);
    XmlRecord(WorldObjectDef_Class)
        .Attribute(kId)
        .Attribute(kPrimitiveId)
        .Element(kMaterial)
        .Attribute(kMaterialOverridesChildren)
        .OmitWhenDefault()
        .Attribute(kEventName)
        .Attribute(kName)
        .Attribute(kNoCollision)
        .Element(kChildren)
        .Element(kPosition)
        .Element(kRotation)
        .Element(kScale);
}
