#include "Game/World/Steps/GameRules.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"

ManagedClassRecord GameRules_Class;

namespace
{
    bool HoldsPathCharacter(ManagedString* name)
    {
        for (int32_t i = 0; i < name->length; ++i)
            if (name->chars[i] == u'.' || name->chars[i] == u'\\' || name->chars[i] == u'/')
                return true;
        return false;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_StringOut[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_ThreeInts[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_TwoDoubles[] = {&::Double_Class, &::Double_Class};
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&GameRules_NormalizeWorldName>("NormalizeWorldName", kStatic, &::String_Class), s_String),
        WithParameterClasses(MakeMethod<&GameRules_ValidateWorldName>("ValidateWorldName", kStatic, &::Boolean_Class), s_StringOut),
        MakeMethod<&GameRules_IsWorldUnlocked>("IsWorldUnlocked", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&GameRules_WrapInt>("WrapInt", kStatic, &::Int32_Class), s_ThreeInts),
        WithParameterClasses(MakeMethod<&GameRules_MaxDouble>("MaxDouble", kStatic, &::Double_Class), s_TwoDoubles),
        WithParameterClasses(MakeMethod<&GameRules_set_WorldsFolder>("set_WorldsFolder", kStatic), s_String),
    };
}

GameRules_Statics* GameRulesStatics() { return WidgetKit::StaticsOf<GameRules_Statics>(GameRules_Class); }

ManagedString* GameRules_NormalizeWorldName(void*, ManagedString* name, const MethodRecord*) { return name; }

ManagedBool GameRules_IsWorldUnlocked(void*, WorldEntry_Instance* entry, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session))
        return 1;
    NullCheck(entry);
    if (WorldEntry_IsMainCategory(nullptr, entry, nullptr) == 0 || entry->requiredItem == 0)
        return 1;
    if (!WidgetKit::Alive(session->progression) || session->progress == nullptr)
        return 1;
    return ProgressionCatalog_IsUnlocked(session->progression, session->progress, entry->requiredItem, nullptr);
}

ManagedBool GameRules_CheckWorldNameForm(ManagedString* name, ManagedString** message)
{
    NullCheck(message);
    if (name == nullptr || name->length == 0)
    {
        *message = Game::Text(kWorldNameEmptyMessage);
        return 0;
    }
    if (HoldsPathCharacter(name))
    {
        *message = Game::Text(kWorldNameCharacterMessage);
        return 0;
    }
    *message = String_get_Empty(nullptr, nullptr);
    return 1;
}

ManagedBool GameRules_ValidateWorldName(void*, ManagedString* name, ManagedString** message, const MethodRecord*)
{
    // Before the file test: "name." would otherwise name the file of "name" plus a dot.
    if (GameRules_CheckWorldNameForm(name, message) == 0)
        return 0;
    ManagedString* folder = GameRulesStatics()->worldsFolder;
    if (folder != nullptr)
    {
        ManagedString* fileName = String_Concat(nullptr, name, Game::Text(kWorldFileExtension), nullptr);
        if (File_Exists(nullptr, Path_Combine(nullptr, folder, fileName, nullptr), nullptr) != 0)
        {
            *message = Game::Text(kWorldNameTakenMessage);
            return 0;
        }
    }
    *message = String_get_Empty(nullptr, nullptr);
    return 1;
}

int32_t GameRules_WrapInt(void*, int32_t value, int32_t min, int32_t max, const MethodRecord*)
{
    const int64_t range = int64_t(max) - int64_t(min) + 1;
    if (range < 1)
        RaiseManagedException(GetArgumentOutOfRangeException("The range must hold at least one value.\nParameter name: max"));
    int64_t wrapped = value;
    if (wrapped < min)
        wrapped += ((int64_t(min) - wrapped) / range + 1) * range;
    return int32_t(min + (wrapped - min) % range);
}

double GameRules_MaxDouble(void*, double a, double b, const MethodRecord*) { return a > b ? a : b; }

void GameRules_set_WorldsFolder(void*, ManagedString* folder, const MethodRecord*) { GameRulesStatics()->worldsFolder = folder; }

void DefineGameRulesClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, GameRules_Class, "", "GameRules", &VexelEngine::MonoBehaviour_Class, sizeof(VexelEngine::MonoBehaviour_Instance));
    builder.StaticField("worldsFolder", offsetof(GameRules_Statics, worldsFolder), kTypeString, &::String_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(GameRules_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
