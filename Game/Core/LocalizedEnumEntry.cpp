#include "Game/Core/LocalizedEnumEntry.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/TextTable.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"

ManagedClassRecord LocalizedEnumEntry_Class;

namespace
{
    void LocalizedEnumEntry_ctor(LocalizedEnumEntry_Instance* self, const MethodRecord*) { NullCheck(self); }

    MethodRecord s_Ctor = MakeMethod<&LocalizedEnumEntry_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&LocalizedEnumEntry_GetTitle>("GetTitle", 0, &::String_Class),
        MakeMethod<&LocalizedEnumEntry_GetDescription>("GetDescription", 0, &::String_Class),
    };
}

ManagedString* LocalizedEnumEntry_GetMemberName(LocalizedEnumEntry_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    int32_t value = self->item;
    return Enum_ToString(BoxValue(&ProgressionItem_Class, &value), nullptr);
}

ManagedString* LocalizedEnumEntry_GetTitle(LocalizedEnumEntry_Instance* self, const MethodRecord*)
{
    return TextTable_Get(nullptr, LocalizedEnumEntry_GetMemberName(self, nullptr), 1, nullptr);
}

ManagedString* LocalizedEnumEntry_GetDescription(LocalizedEnumEntry_Instance* self, const MethodRecord*)
{
    ManagedString* key = String_Concat(nullptr, LocalizedEnumEntry_GetMemberName(self, nullptr), Game::Text(kLocalizedDescriptionSuffix), nullptr);
    return TextTable_Get(nullptr, key, 1, nullptr);
}

void DefineLocalizedEnumEntryClass(ManagedImage* image)
{
    using T = LocalizedEnumEntry_Instance;
    ManagedClassBuilder builder(image, LocalizedEnumEntry_Class, "", "LocalizedEnumEntry", &::Object_Class, sizeof(T));
    builder.TypeAttributes(kTypeAttrSerializable)
        .Field("item", offsetof(T, item), kTypeValueType, &ProgressionItem_Class)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
