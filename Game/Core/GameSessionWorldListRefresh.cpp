// The session's world-list refresh: after a progress reset the worlds' cards show values read from
// the saved data (bests, badges, previews), so each location kind's entries are marked not loaded in
// turn, one kind a step, and the world selection then redraws its list.
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldListView.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"

namespace
{
    ManagedClassRecord s_Refresh_Class;

    struct RefreshRoutine : ManagedObjectHeader
    {
        GameSession_Instance* session;
        int32_t frames;  // between two kinds
        int32_t kind;    // the next location kind
        int32_t waited;
    };

    ManagedString* KindFolder(int32_t kind)
    {
        StaticConstructorGuard(&GameSession_Class);
        GameSession_Statics* statics = GameSessionStatics();
        switch (kind)
        {
            case 0: return statics->builtInWorldsFolder;
            case 1: return statics->worldsFolder;
            default: return Game::Text(kNewWorldLocation);
        }
    }

    void MarkNotLoaded(WorldEntry_Instance* entry, ManagedString* folder)
    {
        if (entry == nullptr || entry->location == nullptr || entry->location->folder == nullptr || folder == nullptr)
            return;
        if (String_op_Equality(nullptr, entry->location->folder, folder, nullptr) != 0 && entry->state == kWorldEntryLoaded)
            entry->state = kWorldEntryNotLoaded;
    }

    void MarkList(ManagedList* entries, ManagedString* folder)
    {
        for (int32_t i = 0; entries != nullptr && i < List_get_Count(entries); ++i)
            MarkNotLoaded(List_get_Item<WorldEntry_Instance*>(entries, i), folder);
    }

    // Every entry of the kind: the session's two lists and the world selection's cards.
    void RefreshKind(GameSession_Instance* session, int32_t kind)
    {
        ManagedString* folder = KindFolder(kind);
        MarkList(session->mainWorlds, folder);
        MarkList(session->dailyWorlds, folder);
        WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub();
        ManagedList* items = WidgetKit::Alive(screen) && WidgetKit::Alive(screen->worldList) ? screen->worldList->items : nullptr;
        for (int32_t i = 0; items != nullptr && i < List_get_Count(items); ++i)
            if (auto* item = List_get_Item<WorldListItem_Instance*>(items, i))
                MarkNotLoaded(item->entry, folder);
    }

    ManagedBool Refresh_MoveNext(RefreshRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (!WidgetKit::Alive(self->session))
            return 0;
        if (self->kind > 0 && self->waited < self->frames)
        {
            ++self->waited;
            return 1;
        }
        if (self->kind >= kWorldListLocationKinds)
        {
            ProgressionCatalog_RefreshWorldList(nullptr, nullptr);
            return 0;
        }
        RefreshKind(self->session, self->kind++);
        self->waited = 0;
        return 1;
    }
    ManagedObjectHeader* Refresh_get_Current(RefreshRoutine*, const MethodRecord*) { return nullptr; }
    void Refresh_Reset(RefreshRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_MoveNext = MakeMethod<&Refresh_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Refresh_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Refresh_Reset>("Reset", kMethodVirtual);
}

ManagedObjectHeader* GameSession_WorldListRefreshRoutine(GameSession_Instance* self, int32_t frames, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<RefreshRoutine*>(NewManagedObject(&s_Refresh_Class));
    routine->session = self;
    routine->frames = frames < 0 ? 0 : frames;
    return routine;
}

void DefineGameSessionWorldListRefresh(ManagedImage* image)
{
    using R = RefreshRoutine;
    ManagedClassBuilder(image, s_Refresh_Class, "", "GameSession/<WorldListRefreshRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("session", offsetof(R, session), kTypeClass, &GameSession_Class, kFieldAttrPrivate)
        .Field("frames", offsetof(R, frames), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("waited", offsetof(R, waited), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
