#include "Game/World/AssetLink.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/Objects/Object.h"

ManagedClassRecord AssetLink_Class;

namespace
{
    void AssetLink_ctor(AssetLink_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->name = String_get_Empty(nullptr, nullptr);
    }

    MethodRecord s_Ctor = MakeMethod<&AssetLink_ctor>(".ctor");
}

AssetLink_Instance* NewAssetLink(const char* name)
{
    auto* link = static_cast<AssetLink_Instance*>(NewManagedObject(&AssetLink_Class));
    AssetLink_ctor(link, nullptr);
    if (name != nullptr)
        link->name = Game::Text(name);
    return link;
}

void DefineAssetLinkClass(ManagedImage* image)
{
    using T = AssetLink_Instance;
    ManagedClassBuilder(image, AssetLink_Class, "", WorldXml::kAssetLink, &::Object_Class, sizeof(T))
        .Field(WorldXml::kName, offsetof(T, name), kTypeString, &::String_Class)
        .Field("asset", offsetof(T, asset), kTypeClass, &VexelEngine::Object_Class)
        .Method(s_Ctor);
    XmlRecord(AssetLink_Class).Attribute(WorldXml::kName);
}
