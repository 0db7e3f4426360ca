#include "Game/World/WorldDocument.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord WorldDocument_Class;

namespace
{
    void WorldDocument_ctor(WorldDocument_Instance* self, const MethodRecord*) { NullCheck(self); }

    MethodRecord s_Ctor = MakeMethod<&WorldDocument_ctor>(".ctor");
}

WorldDocument_Instance* NewWorldDocument(WorldData_Instance* world)
{
    auto* document = static_cast<WorldDocument_Instance*>(NewManagedObject(&WorldDocument_Class));
    document->world = world;
    return document;
}

void DefineWorldDocumentClass(ManagedImage* image)
{
    ManagedClassBuilder(image, WorldDocument_Class, "", WorldXml::kWorldDocument, &::Object_Class, sizeof(WorldDocument_Instance))
        .Field(WorldXml::kWorld, offsetof(WorldDocument_Instance, world), kTypeClass, &WorldData_Class)
        .Method(s_Ctor);
    XmlRecord(WorldDocument_Class).Element(WorldXml::kWorld);
}
