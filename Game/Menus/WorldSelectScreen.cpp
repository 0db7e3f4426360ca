#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldListView.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WorldSelectScreen_Class;

namespace
{
    using Screen = WorldSelectScreen_Instance;

    ManagedClassRecord s_DeleteClosure_Class;
    ManagedClassRecord s_RowClick_Class;

    // What a delete confirmation acts on.
    struct DeleteClosure : ManagedObjectHeader
    {
        WorldEntry_Instance* entry;
        Screen* screen;
    };

    // A detail row's click: runs the row's action (a UiCallback).
    struct RowClick : ManagedObjectHeader
    {
        ManagedDelegate* action;
    };

    WorldSelectScreen_Statics* Statics() { return WidgetKit::StaticsOf<WorldSelectScreen_Statics>(WorldSelectScreen_Class); }

    ManagedString* Texts(const char* key) { return TextTable_Get(nullptr, Game::Text(key), 1, nullptr); }

    GameSession_Instance* LiveSession()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    WorldEntry_Instance* Selected(Screen* self) { return WidgetKit::Alive(self->worldList) ? self->worldList->selectedWorld : nullptr; }

    ManagedString* WorldsFolder() { return GameSessionStatics()->worldsFolder; }

    void Box(ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* yes, ManagedDelegate* no)
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        NullCheck(hub);
        MenuHub_ShowMessageBox(hub, title, text, kind, yes, no, nullptr, nullptr);
    }

    void NoAction(ManagedObjectHeader*, const MethodRecord*) {}
    MethodRecord s_NoAction = MakeMethod<&NoAction>("NoAction", kMethodStatic);

    ManagedDelegate* Cached(ManagedDelegate*& slot)
    {
        if (slot == nullptr)
            slot = NewDelegate(&UiCallback_Class, nullptr, &s_NoAction);
        return slot;
    }

    // The entry of a world written under the name into the worlds folder: listed flag clear, the
    // flag after it set.
    WorldEntry_Instance* NewUserEntry(ManagedString* name)
    {
        WorldEntry_Instance* entry = NewWorldEntry();
        entry->title = String_get_Empty(nullptr, nullptr);
        entry->location->fileName = name;
        entry->location->folder = WorldsFolder();
        entry->firstListFlag = 0;
        entry->secondListFlag = 1;
        return entry;
    }

    // The worlds folder made when missing: nothing else in the game makes it.
    bool EnsureWorldsFolder()
    {
        ManagedString* folder = WorldsFolder();
        if (folder == nullptr || folder->length == 0)
            return false;
        try
        {
            Directory_CreateDirectory(nullptr, folder, nullptr);
            return true;
        }
        catch (const KavrelExceptionWrapper&)
        {
            return false;
        }
    }

    void DeleteIfPresent(ManagedString* path)
    {
        if (File_Exists(nullptr, path, nullptr) != 0)
            File_Delete(nullptr, path, nullptr);
    }

    void OpenVirtual(Screen* self, const MethodRecord*) { WorldSelectScreen_Open(self, nullptr); }
    GameObject_Instance* GetDefaultControlVirtual(Screen* self, const MethodRecord*) { return WorldSelectScreen_GetDefaultControl(self, nullptr); }
    void OnSelectionChangedVirtual(Screen* self, WorldEntry_Instance* entry, const MethodRecord*) { WorldSelectScreen_OnSelectionChanged(self, entry, nullptr); }

    void DeleteClosure_Run(DeleteClosure* self, const MethodRecord*)
    {
        NullCheck(self);
        WorldSelectScreen_DeleteWorldFiles(self->screen, self->entry, nullptr);
    }

    void RowClick_Run(RowClick* self, GameObject_Instance*, const MethodRecord*)
    {
        NullCheck(self);
        UiCallback_Invoke(self->action, nullptr);
    }

    // The buttons' clicks: a button of the screen named after a handler runs it.
    template<void (*Handler)(Screen*, const MethodRecord*)>
    void ClickHandler(Screen* self, GameObject_Instance*, const MethodRecord*)
    {
        Handler(self, nullptr);
    }
    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    constexpr const char* kButtonNames[] = {"PlaySelected", "EditSelected", "ShowLeaderboard", "AskRating", "AskNewWorldName", "AskCopyName",
                                            "ConfirmDelete", "ConfirmRemove", "SelectPrevious", "SelectNext", "Back"};
    MethodRecord s_Clicks[] = {
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_PlaySelected>>("OnPlaySelectedClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_EditSelected>>("OnEditSelectedClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_ShowLeaderboard>>("OnShowLeaderboardClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_AskRating>>("OnAskRatingClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_AskNewWorldName>>("OnAskNewWorldNameClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_AskCopyName>>("OnAskCopyNameClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_ConfirmDelete>>("OnConfirmDeleteClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_ConfirmRemove>>("OnConfirmRemoveClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_SelectPrevious>>("OnSelectPreviousClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_SelectNext>>("OnSelectNextClick"), s_Sender),
        WithParameterClasses(MakeMethod<&ClickHandler<&WorldSelectScreen_Back>>("OnBackClick"), s_Sender),
    };

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Flags[] = {&::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Name[] = {&::String_Class};
    MethodRecord s_Ctor = MakeMethod<&WorldSelectScreen_ctor>(".ctor");
    MethodRecord s_Open = MakeMethod<&OpenVirtual>("Open", kMethodVirtual);
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControlVirtual>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_OnSelectionChanged = MakeMethod<&OnSelectionChangedVirtual>("OnSelectionChanged", kMethodVirtual);
    MethodRecord s_AddWorld = MakeMethod<&WorldSelectScreen_AddWorld>("AddWorld");
    MethodRecord s_RemoveWorld = MakeMethod<&WorldSelectScreen_RemoveWorld>("RemoveWorld");
    MethodRecord s_HideUntilReturn = MakeMethod<&WorldSelectScreen_HideUntilReturn>("HideUntilReturn");
    MethodRecord s_PlayFailed = MakeMethod<&WorldSelectScreen_PlayFailed>("PlayFailed");
    MethodRecord s_CreateWorld = WithParameterClasses(MakeMethod<&WorldSelectScreen_CreateWorld>("CreateWorld", 0, &::String_Class), s_Name);
    MethodRecord s_CopyWorld = WithParameterClasses(MakeMethod<&WorldSelectScreen_CopyWorld>("CopyWorld", 0, &::String_Class), s_Name);
    MethodRecord s_SubmitRating = WithParameterClasses(MakeMethod<&WorldSelectScreen_SubmitRating>("SubmitRating"), s_Float);
    MethodRecord s_RemoveFromPlatform = MakeMethod<&WorldSelectScreen_RemoveFromPlatform>("RemoveFromPlatform");
    MethodRecord s_ReportUnavailable = MakeMethod<&WorldSelectScreen_ReportUnavailable>("ReportUnavailable");
    MethodRecord s_DeleteRun = MakeMethod<&DeleteClosure_Run>("DeleteWorldFiles");
    MethodRecord s_RowClickRun = MakeMethod<&RowClick_Run>("Click");
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldSelectScreen_Start>("Start"),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_OpenInMode>("OpenInMode"), s_Int),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_SetListFlags>("SetListFlags"), s_Flags),
        MakeMethod<&WorldSelectScreen_RefreshList>("RefreshList"),
        MakeMethod<&WorldSelectScreen_SelectPrevious>("SelectPrevious"),
        MakeMethod<&WorldSelectScreen_SelectNext>("SelectNext"),
        MakeMethod<&WorldSelectScreen_GetMode>("GetMode", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&WorldSelectScreen_SetMode>("SetMode"), s_Int),
        MakeMethod<&WorldSelectScreen_Back>("Back"),
        MakeMethod<&WorldSelectScreen_ShowDetails>("ShowDetails"),
        MakeMethod<&WorldSelectScreen_GetSelectedWorld>("GetSelectedWorld", 0, &WorldEntry_Class),
        MakeMethod<&WorldSelectScreen_GetSelectedWorldQuiet>("GetSelectedWorldQuiet", 0, &WorldEntry_Class),
        MakeMethod<&WorldSelectScreen_PlaySelected>("PlaySelected"),
        MakeMethod<&WorldSelectScreen_StartWorld>("StartWorld"),
        MakeMethod<&WorldSelectScreen_EditSelected>("EditSelected"),
        MakeMethod<&WorldSelectScreen_ShowLeaderboard>("ShowLeaderboard"),
        MakeMethod<&WorldSelectScreen_AskRating>("AskRating"),
        MakeMethod<&WorldSelectScreen_AskNewWorldName>("AskNewWorldName"),
        MakeMethod<&WorldSelectScreen_AskCopyName>("AskCopyName"),
        MakeMethod<&WorldSelectScreen_ConfirmDelete>("ConfirmDelete"),
        MakeMethod<&WorldSelectScreen_ConfirmRemove>("ConfirmRemove"),
    };
}

WorldSelectScreen_Instance* WorldSelectScreen_OfHub()
{
    MenuHub_Instance* hub = MenuHub_FindInstance();
    if (hub == nullptr || !WidgetKit::Alive(hub->worldSelectScreen))
        return nullptr;
    return static_cast<Screen*>(IsInst(hub->worldSelectScreen, &WorldSelectScreen_Class));
}

void WorldSelectScreen_ctor(Screen* self, const MethodRecord*)
{
    MenuScreen_ctor(self, nullptr);
    WorldEntry_Instance* entry = NewWorldEntry();
    entry->title = String_get_Empty(nullptr, nullptr);
    entry->description = String_get_Empty(nullptr, nullptr);
    entry->bestValue = -1.0f;
    entry->firstListFlag = 1;
    entry->location->fileName = String_get_Empty(nullptr, nullptr);
    entry->location->folder = Game::Text(kNewWorldLocation);
    entry->platformText = Game::Text(kNewWorldEntryId);
    self->newWorldEntry = entry;
}

void WorldSelectScreen_Start(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* transform = WidgetKit::TransformOf(self);
    static_assert(std::size(kButtonNames) == std::size(s_Clicks));
    for (size_t i = 0; i < std::size(s_Clicks); ++i)
    {
        MethodRecord& click = s_Clicks[i];
        Transform_Instance* button = Transform_Find(transform, Game::Text(kButtonNames[i]), nullptr);
        if (button == nullptr)
            continue;
        KitEventListener_Instance* listener = KitEventListener_Get(nullptr, WidgetKit::GameObjectOf(button), nullptr);
        listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, &click));
    }
}

void WorldSelectScreen_Open(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    NullCheck(self->worldList);
    if (self->listBuilt == 0)
    {
        self->listBuilt = 1;
        WorldListView_Setup(self->worldList, self, WidgetKit::NewList(&WorldEntry_Class), 0, self->mode == 0 ? 1 : 0, nullptr);
        if (PlatformServicesStatics()->implementation != nullptr)
            PlatformServices_ListPlatformWorlds(nullptr, self->mode, NewDelegate(&Action1_Class, self, &s_AddWorld), nullptr);
        else
            Game::LogWarning(kWorldSelectNoPlatformMessage);
    }
    else
        WorldListView_Refresh(self->worldList, nullptr);
    if (self->worldList->selectedWorld == nullptr)
        Game::LogError(kWorldSelectNoSelectionMessage);
    if (MenuHub_GetTopScreen(nullptr, nullptr) != self)
        MenuScreen_Push(self, nullptr);
}

void WorldSelectScreen_OpenInMode(Screen* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    if (mode != kWorldSelectKeepMode)
    {
        if (mode != self->mode)
            self->listBuilt = 0;
        self->mode = mode;
    }
    MenuScreen_Show(self);
}

void WorldSelectScreen_AddWorld(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->worldList);
    Game::Log(kWorldSelectListedMessage + Game::Utf8(WorldEntry_GetFileName(entry, nullptr)));
    WorldListView_AddWorld(self->worldList, entry, 0, nullptr);
}

void WorldSelectScreen_RemoveWorld(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->worldList);
    Game::Log(kWorldSelectRemovedMessage + Game::Utf8(WorldEntry_GetFileName(entry, nullptr)));
    WorldListView_RemoveWorld(self->worldList, entry, nullptr);
}

void WorldSelectScreen_SetListFlags(Screen* self, ManagedBool first, ManagedBool second, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->worldList);
    WorldListView_SetFlags(self->worldList, first, second, nullptr);
}

void WorldSelectScreen_RefreshList(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->worldList);
    WorldListView_Refresh(self->worldList, nullptr);
}

void WorldSelectScreen_SelectPrevious(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    WorldListView_Previous(self->worldList, nullptr);
}

void WorldSelectScreen_SelectNext(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    WorldListView_Next(self->worldList, nullptr);
}

GameObject_Instance* WorldSelectScreen_GetDefaultControl(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->detailsList))
    {
        Transform_Instance* list = WidgetKit::TransformOf(self->detailsList);
        if (Transform_get_childCount(list, nullptr) > 0)
            return WidgetKit::GameObjectOf(Transform_GetChild(list, 0, nullptr));
    }
    Game::Log(kWorldSelectNoDefaultMessage);
    return nullptr;
}

int32_t WorldSelectScreen_GetMode(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return self->mode;
}

void WorldSelectScreen_SetMode(Screen* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    self->mode = mode;
}

void WorldSelectScreen_Back(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Close(self, nullptr);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

void WorldSelectScreen_OnSelectionChanged(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    // Each world the selection turns to is logged by its file name.
    if (entry != self->shownEntry && entry != nullptr)
        Game::Log(kWorldSelectShowingMessage + Game::Utf8(WorldEntry_GetFileName(entry, nullptr)));
    if (entry != self->shownEntry || self->forceRefresh != 0)
        WorldSelectScreen_ShowDetails(self, entry, nullptr);
    self->shownEntry = entry;
}

void WorldSelectScreen_ShowDetails(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    if (!MenuObjectActive(WidgetKit::GameObjectOf(self)))
        Game::LogWarning(kWorldSelectInactiveMessage);
    auto* builder = WidgetKit::Alive(self->detailsList) ? WidgetKit::FindComponent<UiListBuilder_Instance>(self->detailsList, &UiListBuilder_Class) : nullptr;
    if (builder == nullptr)
    {
        Game::LogWarning(kWorldSelectNoDetailsMessage);
        return;
    }
    // The platform's rows (hash tables of number, text and action) become list items whose click
    // runs the row's action.
    auto* rows = static_cast<ManagedList*>(PlatformServices_BuildWorldTabRows(nullptr, entry, self->mode, nullptr));
    ManagedList* items = WidgetKit::NewList(&ListItem_Class);
    for (int32_t i = 0, count = rows != nullptr ? List_get_Count(rows) : 0; i < count; ++i)
    {
        auto* row = List_get_Item<ManagedDictionary*>(rows, i);
        if (row == nullptr)
            continue;
        auto* item = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(item, nullptr);
        for (const char* key : {kTabRowNumberKey, kTabRowTextKey})
            if (Hashtable_ContainsKey(row, Game::Text(key), nullptr) != 0)
                ListItem_Set(item, Game::Text(key), Hashtable_get_Item(row, Game::Text(key), nullptr), nullptr);
        if (Hashtable_ContainsKey(row, Game::Text(kTabRowActionKey), nullptr) != 0)
        {
            auto* click = static_cast<RowClick*>(NewManagedObject(&s_RowClick_Class));
            click->action = CastClass<ManagedDelegate>(Hashtable_get_Item(row, Game::Text(kTabRowActionKey), nullptr), &UiCallback_Class);
            ListItem_Set(item, Game::Text(kListClickKey), NewKitClickDelegate(click, &s_RowClickRun), nullptr);
        }
        List_Add<ListItem_Instance*>(items, item);
    }
    UiListBuilder_Populate(builder, items, nullptr);
}

WorldEntry_Instance* WorldSelectScreen_GetSelectedWorld(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return Selected(self);
}

WorldEntry_Instance* WorldSelectScreen_GetSelectedWorldQuiet(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    const ManagedBool before = self->readFlag;
    self->readFlag = 1;
    WorldEntry_Instance* entry = WorldSelectScreen_GetSelectedWorld(self, nullptr);
    self->readFlag = before;
    return entry;
}

void WorldSelectScreen_PlaySelected(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    WorldEntry_Instance* entry = Selected(self);
    if (entry == nullptr || GameRules_IsWorldUnlocked(nullptr, entry, nullptr) == 0)
        return;
    if (entry->location != nullptr && String_op_Equality(nullptr, entry->location->folder, Game::Text(kNewWorldLocation), nullptr) != 0)
        return;
    if (WorldEntry_IsMainCategory(nullptr, entry, nullptr) != 0)
    {
        WorldSelectScreen_StartWorld(self, entry, nullptr);
        return;
    }
    ManagedObjectHeader* routine = PlatformServices_CreateRoutine8(nullptr, entry, NewDelegate(&UiCallback_Class, self, &s_HideUntilReturn),
                                                                   NewDelegate(&UiCallback_Class, self, &s_PlayFailed), nullptr);
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void WorldSelectScreen_StartWorld(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    NullCheck(session);
    GameSession_PlayWorld(session, entry, nullptr, NewDelegate(&UiCallback_Class, self, &s_HideUntilReturn), NewDelegate(&UiCallback_Class, self, &s_PlayFailed),
                          nullptr);
}

// The load's failure callback: the loading boxes are gone and the screen stays; the box says the
// world could not be opened.
void WorldSelectScreen_PlayFailed(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Box(Texts(kTextWorldPlayFailedTitle), Texts(kTextWorldPlayFailedText), 0, nullptr, nullptr);
}

void WorldSelectScreen_HideUntilReturn(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* object = WidgetKit::GameObjectOf(self);
    GameObject_SetActive(object, 0, nullptr);
    MenuHubStatics()->returnTarget = object;
}

void WorldSelectScreen_EditSelected(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kWorldSelectEditMessage);
    GameSession_Instance* session = LiveSession();
    if (session == nullptr)
        return;
    WorldEntry_Instance* entry = Selected(self);
    if (entry == nullptr)
    {
        Game::LogError(kWorldSelectNoSelectionMessage);
        return;
    }
    if (entry->location == nullptr)
    {
        Game::LogError(kWorldSelectNoLocationMessage);
        return;
    }
    GameSession_EnsureWorldEditor(session, nullptr);
    auto* editor = static_cast<WorldEditor_Instance*>(session->worldEditor);
    // Loaded as the editor's own load does: the world panel's mode comes up with it, so the first
    // frame shows a panel to work in rather than an editor without one.
    if (WidgetKit::Alive(editor) && WorldEditor_LoadWorld(editor, entry->location->fileName, entry->location->folder, nullptr) != 0)
    {
        GameObject_Instance* object = WidgetKit::GameObjectOf(self);
        GameObject_SetActive(object, 0, nullptr);
        MenuHubStatics()->returnTarget = object;
        return;
    }
    Box(Texts(kTextWorldOpenFailedTitle), Texts(kTextWorldOpenFailedText), 0, nullptr, nullptr);
    if (WidgetKit::Alive(editor))
        WorldEditor_CloseEditor(editor, 0, 0, nullptr);
    GameSession_CloseWorldEditor(session, 0, nullptr);
}

void WorldSelectScreen_ShowLeaderboard(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = LiveSession();
    WorldEntry_Instance* entry = Selected(self);
    if (session != nullptr && entry != nullptr && GameRules_IsWorldUnlocked(nullptr, entry, nullptr) != 0)
        GameSession_ShowLeaderboard(session, entry, nullptr);
}

void WorldSelectScreen_AskRating(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    NullCheck(hub);
    MenuHub_ShowSliderBox(hub, Texts(kTextWorldRateTitle), kWorldRatingSteps, NewDelegate(&FloatCallback_Class, self, &s_SubmitRating), nullptr,
                          kWorldRatingStart, kWorldRatingMin, kWorldRatingMax, nullptr);
}

void WorldSelectScreen_SubmitRating(Screen* self, float value, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, PlatformServices_CreateRoutine7(nullptr, Selected(self), value, nullptr), nullptr);
}

void WorldSelectScreen_AskNewWorldName(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    NullCheck(hub);
    MenuHub_ShowMessageBoxEx(hub, Texts(kTextWorldNewTitle), Texts(kTextWorldNewPrompt), 1, NewMessageBoxTextCheck(self, &s_CreateWorld),
                             Cached(Statics()->newCancel), nullptr);
}

ManagedString* WorldSelectScreen_CreateWorld(Screen* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* empty = String_get_Empty(nullptr, nullptr);
    if (LiveSession() == nullptr)
        return empty;
    ManagedString* message = nullptr;
    if (GameRules_ValidateWorldName(nullptr, name, &message, nullptr) == 0)
        return message;
    const bool written = EnsureWorldsFolder() &&
                         WorldFiles_WriteWorld(nullptr, name, WorldsFolder(), NewWorldDocument(NewWorldData()), nullptr) != 0;
    if (!written)
    {
        Box(Game::Text(kWorldWriteFailedTitle), Game::Text(kWorldCreateFailedText), 0, nullptr, nullptr);
        return empty;
    }
    Game::Log(kWorldSelectCreatedMessage + Game::Utf8(name));
    WorldListView_AddWorld(self->worldList, NewUserEntry(name), 1, nullptr);
    WorldSelectScreen_EditSelected(self, nullptr);
    return empty;
}

void WorldSelectScreen_AskCopyName(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
    NullCheck(hub);
    MenuHub_ShowMessageBoxEx(hub, Game::Text(kWorldCopyTitle), Game::Text(kWorldCopyPrompt), 1, NewMessageBoxTextCheck(self, &s_CopyWorld),
                             Cached(Statics()->copyCancel), nullptr);
}

ManagedString* WorldSelectScreen_CopyWorld(Screen* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    WorldEntry_Instance* source = Selected(self);
    ManagedString* message = nullptr;
    if (GameRules_ValidateWorldName(nullptr, name, &message, nullptr) == 0)
        return message;
    WorldDocument_Instance* copy = source != nullptr && source->location != nullptr
                                       ? WorldFiles_LoadWorldFile(nullptr, source->location->fileName, 0, source->location->folder, 0, nullptr)
                                       : nullptr;
    if (copy == nullptr)
        return Game::Text(kWorldCopyNoSourceText);
    if (copy->world != nullptr)
        copy->world->share_id = String_get_Empty(nullptr, nullptr);
    // A copy that was not written stays off the list: an entry would stand for no file.
    if (!EnsureWorldsFolder() || WorldFiles_WriteWorld(nullptr, name, WorldsFolder(), copy, nullptr) == 0)
        return Game::Text(kWorldCopyFailedText);
    Game::Log(kWorldSelectCopiedMessage + Game::Utf8(WorldEntry_GetFileName(source, nullptr)) + " -> " + Game::Utf8(name));
    WorldListView_AddWorld(self->worldList, NewUserEntry(name), 1, nullptr);
    return String_get_Empty(nullptr, nullptr);
}

void WorldSelectScreen_ConfirmDelete(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    auto* closure = static_cast<DeleteClosure*>(NewManagedObject(&s_DeleteClosure_Class));
    closure->entry = Selected(self);
    closure->screen = self;
    std::string text = Game::Utf8(Texts(kTextWorldDeleteText));
    const size_t at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, Game::Utf8(WorldEntry_GetFileName(closure->entry, nullptr)));
    Box(Texts(kTextWorldDeleteTitle), Game::Text(text), 1, NewDelegate(&UiCallback_Class, closure, &s_DeleteRun), Cached(Statics()->deleteCancel));
}

void WorldSelectScreen_DeleteWorldFiles(Screen* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    if (entry == nullptr || entry->location == nullptr)
    {
        Game::LogError(kWorldSelectNoLocationMessage);
        return;
    }
    ManagedString* fileName = entry->location->fileName;
    ManagedString* message = nullptr;
    // Only a user world's own file of its folder is deleted: a name that could leave the folder
    // (or a built-in world, which has no files) deletes nothing.
    if (WorldEntry_IsMainCategory(nullptr, entry, nullptr) != 0 || GameRules_CheckWorldNameForm(fileName, &message) == 0)
    {
        Game::LogError(kWorldSelectBuiltInDeleteMessage + Game::Utf8(fileName));
        return;
    }
    const std::string name = Game::Utf8(fileName);
    ManagedString* world = Path_Combine(nullptr, entry->location->folder, Game::Text(name + kWorldFileExtension), nullptr);
    ManagedString* picture = Path_Combine(nullptr, entry->location->folder, Game::Text(name + kWorldThumbnailExtension), nullptr);
    try
    {
        DeleteIfPresent(world);
        DeleteIfPresent(picture);
    }
    catch (const KavrelExceptionWrapper&)
    {
        Game::LogError(kWorldSelectDeleteFailedMessage + name);
        return;
    }
    // The platform storage's copies.
    const std::string root = Game::Utf8(PlatformServices_GetPlatformStorageRoot(nullptr, nullptr));
    PlatformServices_DeletePlatformFile(nullptr, Game::Text(root + name + kWorldFileExtension), nullptr);
    ManagedString* platformPicture = Game::Text(root + name + kWorldThumbnailExtension);
    if (PlatformServices_PlatformFileExists(nullptr, platformPicture, nullptr) != 0)
        PlatformServices_DeletePlatformFile(nullptr, platformPicture, nullptr);
    Game::Log(kWorldSelectDeletedMessage + name);
    WorldSelectScreen_RemoveWorld(self, entry, nullptr);
}

void WorldSelectScreen_ConfirmRemove(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Box(Texts(kTextWorldRemoveTitle), Texts(kTextWorldRemoveText), 1, NewDelegate(&UiCallback_Class, self, &s_RemoveFromPlatform), nullptr);
}

void WorldSelectScreen_RemoveFromPlatform(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    PlatformServices_Operation46(nullptr, Selected(self), NewDelegate(&Action1_Class, self, &s_RemoveWorld),
                                 NewDelegate(&UiCallback_Class, self, &s_ReportUnavailable), nullptr);
}

void WorldSelectScreen_ReportUnavailable(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Game::LogWarning(kWorldSelectUnavailableMessage);
}

void DefineWorldSelectScreenClass(ManagedImage* image)
{
    using D = DeleteClosure;
    ManagedClassBuilder(image, s_DeleteClosure_Class, "", "WorldSelectScreen/<DeleteClosure>", &::Object_Class, sizeof(D))
        .Sealed()
        .Field("entry", offsetof(D, entry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("screen", offsetof(D, screen), kTypeClass, &WorldSelectScreen_Class, kFieldAttrPrivate)
        .Method(s_DeleteRun);
    using R = RowClick;
    ManagedClassBuilder(image, s_RowClick_Class, "", "WorldSelectScreen/<RowClick>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("action", offsetof(R, action), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Method(s_RowClickRun);
    using T = Screen;
    using S = WorldSelectScreen_Statics;
    ManagedClassBuilder builder(image, WorldSelectScreen_Class, "", "WorldSelectScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("detailsList", offsetof(T, detailsList), kTypeClass, &GameObject_Class)
        .Field("sceneReference", offsetof(T, sceneReference), kTypeClass, &VexelEngine::Object_Class)
        .Field("worldList", offsetof(T, worldList), kTypeClass, &WorldListView_Class)
        .Field("sceneFlag", offsetof(T, sceneFlag), kTypeBoolean, &::Boolean_Class)
        .Field("forceRefresh", offsetof(T, forceRefresh), kTypeBoolean, &::Boolean_Class)
        .Field("listBuilt", offsetof(T, listBuilt), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("newWorldEntry", offsetof(T, newWorldEntry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("shownEntry", offsetof(T, shownEntry), kTypeClass, &WorldEntry_Class, kFieldAttrPrivate)
        .Field("mode", offsetof(T, mode), kTypeI4, &::Int32_Class)
        .Field("readFlag", offsetof(T, readFlag), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("deleteCancel", offsetof(S, deleteCancel), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticField("newCancel", offsetof(S, newCancel), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticField("copyCancel", offsetof(S, copyCancel), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_AddWorld)
        .Method(s_RemoveWorld)
        .Method(s_HideUntilReturn)
        .Method(s_PlayFailed)
        .Method(s_CreateWorld)
        .Method(s_CopyWorld)
        .Method(s_SubmitRating)
        .Method(s_RemoveFromPlatform)
        .Method(s_ReportUnavailable)
        .Method(s_NoAction)
        .Virtual(kSlotMenuScreenShow, s_Open)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Implements(&WorldListOwner_Class, kMenuScreenSlotCount)
        .Virtual(int32_t(kMenuScreenSlotCount) + int32_t(kWorldListOwnerOnSelectionChanged), s_OnSelectionChanged);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    for (MethodRecord& click : s_Clicks)
        builder.Method(click);
}
