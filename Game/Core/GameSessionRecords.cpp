#include "Game/Core/GameSessionRecords.h"
#include "Game/World/WorldEntry.h"

ManagedClassRecord GameSettings_Class;
ManagedClassRecord PlayRequest_Class;
ManagedClassRecord ReturnPoint_Class;

namespace
{
    MethodRecord s_SettingsCtor = MakeMethod<&GameSettings_ctor>(".ctor");
    MethodRecord s_RequestCtor = MakeMethod<&PlayRequest_ctor>(".ctor");
}

void GameSettings_ctor(GameSettings_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->musicVolume = 1.0f;
    self->effectsVolume = 1.0f;
    self->newsAddress = Game::Text("");
}

void PlayRequest_ctor(PlayRequest_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->stage = -1;
    self->pattern = -1;
}

void DefineGameSessionRecordClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, GameSettings_Class, "", "GameSettings", &::Object_Class, sizeof(GameSettings_Instance))
        .Field("musicVolume", offsetof(GameSettings_Instance, musicVolume), kTypeR4, &::Single_Class)
        .Field("effectsVolume", offsetof(GameSettings_Instance, effectsVolume), kTypeR4, &::Single_Class)
        .Field("newsAddress", offsetof(GameSettings_Instance, newsAddress), kTypeString, &::String_Class)
        .Method(s_SettingsCtor);
    using R = PlayRequest_Instance;
    ManagedClassBuilder(image, PlayRequest_Class, "", "PlayRequest", &::Object_Class, sizeof(R))
        .Field("stage", offsetof(R, stage), kTypeI4, &::Int32_Class)
        .Field("pattern", offsetof(R, pattern), kTypeI4, &::Int32_Class)
        .Field("worldName", offsetof(R, worldName), kTypeString, &::String_Class)
        .Field("worldFolder", offsetof(R, worldFolder), kTypeString, &::String_Class)
        .Field("mode", offsetof(R, mode), kTypeI4, &::Int32_Class)
        .Method(s_RequestCtor);
    using P = ReturnPoint_Instance;
    ManagedClassBuilder(image, ReturnPoint_Class, "", "ReturnPoint", &::Object_Class, sizeof(P))
        .Field("entry", offsetof(P, entry), kTypeClass, &WorldEntry_Class)
        .Field("region", offsetof(P, region), kTypeI4, &::Int32_Class);
}
