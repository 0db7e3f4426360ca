// The daily challenge clock and the world services of the iOS platform services: today's
// challenge from the UTC clock, the worlds of a list tab (the built-in list, or the world files of
// the worlds folder and the template entry for the player's own), playing one of the player's own,
// the platform tab's rows and the world previews.
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldEntry.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include <algorithm>
#include <vector>
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

namespace
{
    constexpr const char* kUnsupportedListMessage = "IosPlatformServices: no such world list or tab on this platform.";
    constexpr const char* kNoPreviewEntryMessage = "IosPlatformServices: a preview was asked for no world.";

    ManagedClassRecord s_Challenge_Class;
    ManagedClassRecord s_Preview_Class;

    // ---- the daily challenge: ends in its first step ----
    struct ChallengeRoutine : ManagedObjectHeader
    {
        ManagedDelegate* callback;  // PlatformResultCallback
        int32_t state;
    };

    ManagedBool Challenge_MoveNext(ChallengeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
            return 0;
        self->state = 1;
        ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
        PlatformResultCallback_Invoke(self->callback, NewDailyChallengeInfo(DateTime_get_Ticks(&now, nullptr)), 0, nullptr);
        return 0;
    }

    // ---- a world's preview ----
    struct PreviewRoutine : ManagedObjectHeader
    {
        WorldEntry_Instance* entry;
        ManagedDelegate* callback;  // Action<WorldEntry>
        int32_t state;              // 0 first step, 1 after the frame, 2 finished
    };

    ManagedBool Preview_MoveNext(PreviewRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            if (self->entry == nullptr)
            {
                Game::LogError(kNoPreviewEntryMessage);
                self->state = 2;
                return 0;
            }
            self->entry->state = kWorldEntryPlaceholder;
            if (self->entry->picture == nullptr && WorldEntry_IsMainCategory(nullptr, self->entry, nullptr) != 0)
            {
                ManagedString* path = Game::Text(kWorldPreviewPrefix + Game::Utf8(WorldEntry_GetFileName(self->entry, nullptr)) + kWorldPreviewSuffix);
                Object_Instance* loaded = Resources_Load(nullptr, path, TypeFromHandle(&Texture2D_Class), nullptr);
                self->entry->picture = CastClass<Object_Instance>(loaded, &Texture2D_Class);
            }
            self->state = 1;
            return 1;
        }
        if (self->state != 1)
            return 0;
        self->state = 2;
        self->entry->state = kWorldEntryLoaded;
        InvokeDelegate<void, ManagedObjectHeader*>(self->callback, self->entry);
        return 0;
    }

    ManagedObjectHeader* Null_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_ChallengeMoveNext = MakeMethod<&Challenge_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_PreviewMoveNext = MakeMethod<&Preview_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current[2] = {MakeMethod<&Null_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
                                 MakeMethod<&Null_get_Current>("get_Current", kMethodVirtual, &::Object_Class)};
    MethodRecord s_Reset[2] = {MakeMethod<&Routine_Reset>("Reset", kMethodVirtual), MakeMethod<&Routine_Reset>("Reset", kMethodVirtual)};

    // The tab rows' click handlers, bound to the world selection screen.
    MethodRecord s_AskNewWorldName = MakeMethod<&WorldSelectScreen_AskNewWorldName>("AskNewWorldName");
    MethodRecord s_EditSelected = MakeMethod<&WorldSelectScreen_EditSelected>("EditSelected");

    ManagedDictionary* NewRow()
    {
        auto* row = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
        Hashtable_ctor(row, nullptr);
        return row;
    }

    // An entry standing for a world still to be made (the world selection screen's template).
    bool StillToBeMade(WorldEntry_Instance* entry)
    {
        return entry->location != nullptr && String_op_Equality(nullptr, entry->location->folder, Game::Text(kNewWorldLocation), nullptr) != 0;
    }

    // The player's own worlds: every world file of the worlds folder, by name, not loaded yet.
    void ListWorldFiles(ManagedDelegate* callback)
    {
        ManagedString* folder = GameSessionStatics()->worldsFolder;
        if (folder == nullptr || folder->length == 0 || Directory_Exists(nullptr, folder, nullptr) == 0)
            return;
        ManagedArray* files = Directory_GetFiles_Pattern(nullptr, folder, Game::Text(std::string("*") + kWorldFileExtension), nullptr);
        std::vector<std::string> names;
        for (int32_t i = 0; i < int32_t(files->GetLength()); ++i)
            names.push_back(Game::Utf8(Path_GetFileNameWithoutExtension(nullptr, ArrayElement<ManagedString*>(files, i), nullptr)));
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
        {
            WorldEntry_Instance* entry = NewWorldEntry();
            entry->title = Game::Text(name);
            entry->description = String_get_Empty(nullptr, nullptr);
            entry->location->fileName = Game::Text(name);
            entry->location->folder = folder;
            entry->bestValue = -1.0f;
            entry->secondListFlag = 1;
            entry->state = kWorldEntryNotLoaded;
            InvokeDelegate<void, ManagedObjectHeader*>(callback, entry);
        }
    }

    // The world files, then the world selection screen's template entry: a player with no world of
    // their own yet still has an entry, whose details offer the "New world" row.
    void ListUserWorlds(ManagedDelegate* callback)
    {
        ListWorldFiles(callback);
        if (WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub(); screen != nullptr && screen->newWorldEntry != nullptr)
            InvokeDelegate<void, ManagedObjectHeader*>(callback, screen->newWorldEntry);
    }

    void AddEnumerator(ManagedClassBuilder& builder, MethodRecord& moveNext, MethodRecord& current, MethodRecord& reset)
    {
        builder.Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
}

ManagedObjectHeader* IosPlatformServices_LoadDailyChallenge(IosPlatformServices_Instance* self, ManagedDelegate* callback, ManagedDelegate*, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<ChallengeRoutine*>(NewManagedObject(&s_Challenge_Class));
    routine->callback = callback;
    return routine;
}

void IosPlatformServices_ListPlatformWorlds(IosPlatformServices_Instance* self, int32_t category, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    if (category == kUserWorldsCategory)
    {
        ListUserWorlds(callback);
        return;
    }
    if (category != 0)
    {
        Game::LogError(kUnsupportedListMessage);
        return;
    }
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr)
        RaiseNullReference();
    // The session's main world list; it holds none until its start-up sequence builds it.
    ManagedList* worlds = session->mainWorlds;
    if (worlds == nullptr)
        return;
    for (int32_t i = 0; i < List_get_Count(worlds); ++i)
    {
        auto* entry = static_cast<WorldEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(worlds, i));
        if (entry != nullptr && entry->firstListFlag != 0)
            InvokeDelegate<void, ManagedObjectHeader*>(callback, entry);
    }
}

// The routine world selection runs to play a world that is not built in: the player's own worlds
// are files of this device, so the session plays the world at once and its load answers the two
// callbacks (success, failure) as it does for a built-in world. The routine itself ends at once.
ManagedObjectHeader* IosPlatformServices_Operation47(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, ManagedObjectHeader* onSuccess,
                                                     ManagedObjectHeader* onFailure, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    auto* world = CastClass<WorldEntry_Instance>(entry, &WorldEntry_Class);
    if (session != nullptr && world != nullptr)
        GameSession_PlayWorld(session, world, nullptr, CastClass<ManagedDelegate>(onSuccess, &UiCallback_Class),
                              CastClass<ManagedDelegate>(onFailure, &UiCallback_Class), nullptr);
    return NewIosEndedRoutine();
}

ManagedObjectHeader* IosPlatformServices_BuildWorldTabRows(IosPlatformServices_Instance* self, ManagedObjectHeader* owner, int32_t tab, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    NullCheck(hub);
    WorldSelectScreen_Instance* target = WorldSelectScreen_OfHub();
    auto* rows = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
    ArrayList_ctor(rows, nullptr);
    List_Grow<ManagedObjectHeader*>(rows, kTabRowCapacity);
    if (tab != 0 && tab != kUserWorldsCategory)
    {
        Game::LogError(kUnsupportedListMessage);
        return rows;
    }
    int32_t number = kTabRowNumber;
    ManagedDictionary* first = NewRow();
    Hashtable_set_Item(first, Game::Text(kTabRowNumberKey), BoxValue(&::Int32_Class, &number), nullptr);
    Hashtable_set_Item(first, Game::Text(kTabRowTextKey), TextTable_Get(nullptr, Game::Text(kTextTabNewWorld), 1, nullptr), nullptr);
    Hashtable_set_Item(first, Game::Text(kTabRowActionKey), NewDelegate(&UiCallback_Class, target, &s_AskNewWorldName), nullptr);
    ArrayList_Add(rows, first, nullptr);
    auto* entry = CastClass<WorldEntry_Instance>(owner, &WorldEntry_Class);
    NullCheck(entry);
    // The player's own worlds can all be edited; the template stands for no world yet.
    if ((entry->hasLeaderboard != 0 || tab == kUserWorldsCategory) && !StillToBeMade(entry))
    {
        ManagedDictionary* second = NewRow();
        Hashtable_set_Item(second, Game::Text(kTabRowTextKey), TextTable_Get(nullptr, Game::Text(kTextTabEditWorld), 1, nullptr), nullptr);
        Hashtable_set_Item(second, Game::Text(kTabRowActionKey), NewDelegate(&UiCallback_Class, target, &s_EditSelected), nullptr);
        ArrayList_Add(rows, second, nullptr);
    }
    return rows;
}

ManagedObjectHeader* IosPlatformServices_LoadWorldPreview(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<PreviewRoutine*>(NewManagedObject(&s_Preview_Class));
    routine->entry = CastClass<WorldEntry_Instance>(entry, &WorldEntry_Class);
    routine->callback = callback;
    return routine;
}

void IosPlatformServices_ReleaseWorldPreview(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, const MethodRecord*)
{
    NullCheck(self);
    auto* world = CastClass<WorldEntry_Instance>(entry, &WorldEntry_Class);
    NullCheck(world);
    world->picture = nullptr;
}

ManagedObjectHeader* IosPlatformServices_GetWorldPreview(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, const MethodRecord*)
{
    NullCheck(self);
    auto* world = CastClass<WorldEntry_Instance>(entry, &WorldEntry_Class);
    NullCheck(world);
    return world->picture;
}

ManagedString* IosPlatformServices_GetWorldId(IosPlatformServices_Instance* self, ManagedObjectHeader* entry, const MethodRecord*)
{
    NullCheck(self);
    return WorldEntry_GetFileName(CastClass<WorldEntry_Instance>(entry, &WorldEntry_Class), nullptr);
}

void DefineIosPlatformServicesListClasses(ManagedImage* image)
{
    using C = ChallengeRoutine;
    ManagedClassBuilder challenge(image, s_Challenge_Class, "", "IosPlatformServices/<DailyChallenge>", &::Object_Class, sizeof(C));
    challenge.Sealed()
        .Field("callback", offsetof(C, callback), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(C, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    AddEnumerator(challenge, s_ChallengeMoveNext, s_Current[0], s_Reset[0]);
    using P = PreviewRoutine;
    ManagedClassBuilder preview(image, s_Preview_Class, "", "IosPlatformServices/<WorldPreview>", &::Object_Class, sizeof(P));
    preview.Sealed()
        .Field("entry", offsetof(P, entry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("callback", offsetof(P, callback), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(P, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    AddEnumerator(preview, s_PreviewMoveNext, s_Current[1], s_Reset[1]);
}
