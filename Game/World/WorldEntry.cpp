#include "Game/World/WorldEntry.h"
#include "Game/Core/GameSession.h"
#include "Game/Services/PlatformServices.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord WorldLocation_Class;
ManagedClassRecord WorldEntry_Class;

namespace
{
    void WorldLocation_ctor(WorldLocation_Instance* self, const MethodRecord*) { NullCheck(self); }

    MethodRecord s_LocationCtor = MakeMethod<&WorldLocation_ctor>(".ctor");
    MethodRecord s_EntryCtor = MakeMethod<&WorldEntry_ctor>(".ctor");
    ManagedClassRecord* const s_ValueParameters[] = {&::String_Class,  &::String_Class,  &::String_Class, &::String_Class, &::Boolean_Class,
                                                     &::Boolean_Class, &::Boolean_Class, &::Int32_Class,  &::Boolean_Class};
    MethodRecord s_EntryValueCtor = WithParameterClasses(MakeMethod<&WorldEntry_ctor_Values>(".ctor"), s_ValueParameters);
    ManagedClassRecord* const s_EntryParameter[] = {&WorldEntry_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&WorldEntry_IsMainCategory>("IsMainCategory", kMethodStatic, &::Boolean_Class), s_EntryParameter),
        MakeMethod<&WorldEntry_GetFileName>("GetFileName", 0, &::String_Class),
    };
}

void WorldEntry_ctor(WorldEntry_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->location = static_cast<WorldLocation_Instance*>(NewManagedObject(&WorldLocation_Class));
    self->title = Game::Text("");
    self->description = Game::Text("");
    self->state = kWorldEntryLoaded;
}

void WorldEntry_ctor_Values(WorldEntry_Instance* self, ManagedString* title, ManagedString* description, ManagedString* worldId, ManagedString* folder,
                            ManagedBool firstListFlag, ManagedBool secondListFlag, ManagedBool hasLeaderboard, int32_t requiredItem,
                            ManagedBool isBuiltIn, const MethodRecord*)
{
    WorldEntry_ctor(self, nullptr);
    self->title = title;
    self->description = description;
    self->location->fileName = worldId;
    self->location->folder = folder;
    self->hasLeaderboard = hasLeaderboard;
    self->isBuiltIn = isBuiltIn;
    self->firstListFlag = firstListFlag;
    self->secondListFlag = secondListFlag;
    self->requiredItem = requiredItem;
    self->platformText = PlatformServices_Operation60(nullptr, worldId, nullptr);
}

WorldEntry_Instance* NewWorldEntry()
{
    auto* entry = static_cast<WorldEntry_Instance*>(NewManagedObject(&WorldEntry_Class));
    WorldEntry_ctor(entry, nullptr);
    return entry;
}

ManagedBool WorldEntry_IsMainCategory(void*, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(entry);
    NullCheck(entry->location);
    ManagedString* folder = entry->location->folder;
    if (folder == nullptr)
        return 0;
    StaticConstructorGuard(&GameSession_Class);
    return String_IndexOf_String(folder, GameSessionStatics()->builtInWorldsFolder, nullptr) >= 0 ? 1 : 0;
}

ManagedString* WorldEntry_GetFileName(WorldEntry_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->location);
    return self->location->fileName;
}

void DefineWorldEntryClasses(ManagedImage* image)
{
    using L = WorldLocation_Instance;
    ManagedClassBuilder(image, WorldLocation_Class, "", "WorldLocation", &::Object_Class, sizeof(L))
        .Field("fileName", offsetof(L, fileName), kTypeString, &::String_Class)
        .Field("folder", offsetof(L, folder), kTypeString, &::String_Class)
        .Method(s_LocationCtor);
    using T = WorldEntry_Instance;
    ManagedClassBuilder builder(image, WorldEntry_Class, "", "WorldEntry", &::Object_Class, sizeof(T));
    builder.Field("title", offsetof(T, title), kTypeString, &::String_Class)
        .Field("description", offsetof(T, description), kTypeString, &::String_Class)
        .Field("location", offsetof(T, location), kTypeClass, &WorldLocation_Class)
        .Field("hasLeaderboard", offsetof(T, hasLeaderboard), kTypeBoolean, &::Boolean_Class)
        .Field("isBuiltIn", offsetof(T, isBuiltIn), kTypeBoolean, &::Boolean_Class)
        .Field("firstListFlag", offsetof(T, firstListFlag), kTypeBoolean, &::Boolean_Class)
        .Field("secondListFlag", offsetof(T, secondListFlag), kTypeBoolean, &::Boolean_Class)
        .Field("requiredItem", offsetof(T, requiredItem), kTypeI4, &::Int32_Class)
        .Field("platformText", offsetof(T, platformText), kTypeString, &::String_Class)
        .Field("detailText", offsetof(T, detailText), kTypeString, &::String_Class)
        .Field("bestValue", offsetof(T, bestValue), kTypeR4, &::Single_Class)
        .Field("picture", offsetof(T, picture), kTypeClass, &Texture_Class)
        .Field("state", offsetof(T, state), kTypeI4, &::Int32_Class)
        .Field("cachedFile", offsetof(T, cachedFile), kTypeObject, &::Object_Class)
        .Method(s_EntryCtor)
        .Method(s_EntryValueCtor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
