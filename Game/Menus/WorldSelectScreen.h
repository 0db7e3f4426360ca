// WorldSelectScreen: the menu screen on which the player browses the worlds of a list mode in the
// world list view's card carousel and, for the player's own worlds, creates, copies, edits,
// deletes, rates and removes them. The worlds of a mode come from the platform services on the
// first opening in that mode; later openings in it only refresh. The selected world's detail rows
// (the platform tab's rows) fill the details list. It leaves the menus for a run or for the world
// editor by storing its object in MenuHub's return target, through which the menu root reopens it.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UiListBuilder_Instance;
struct WorldListView_Instance;
struct WorldEntry_Instance;

// The template entry that stands for a world still to be created; its location is never played.
constexpr const char* kNewWorldEntryId = "<new world>";
constexpr const char* kNewWorldLocation = "<template>";
constexpr int32_t kWorldSelectKeepMode = 3;
constexpr int32_t kWorldRatingSteps = 5;
constexpr float kWorldRatingStart = 3.0f;
constexpr float kWorldRatingMin = 1.0f;
constexpr float kWorldRatingMax = 5.0f;
// The copy box's own title and prompt, and the failure texts of create and copy.
constexpr const char* kWorldCopyTitle = "Copy world";
constexpr const char* kWorldCopyPrompt = "Name the copy";
constexpr const char* kWorldWriteFailedTitle = "Worlds";
constexpr const char* kWorldCreateFailedText = "The new world could not be written.";
constexpr const char* kWorldCopyNoSourceText = "The world to copy could not be loaded.";
constexpr const char* kWorldCopyFailedText = "The copy could not be written.";
// The fixed log texts.
constexpr const char* kWorldSelectListedMessage = "WorldSelectScreen: listed ";
constexpr const char* kWorldSelectRemovedMessage = "WorldSelectScreen: removed ";
constexpr const char* kWorldSelectShowingMessage = "WorldSelectScreen: showing ";
constexpr const char* kWorldSelectCreatedMessage = "WorldSelectScreen: created ";
constexpr const char* kWorldSelectCopiedMessage = "WorldSelectScreen: copied ";
constexpr const char* kWorldSelectDeletedMessage = "WorldSelectScreen: deleted ";
constexpr const char* kWorldSelectDeleteFailedMessage = "WorldSelectScreen: the world's files could not be deleted: ";
constexpr const char* kWorldSelectNoPlatformMessage = "WorldSelectScreen: no platform services to list the worlds.";
constexpr const char* kWorldSelectNoSelectionMessage = "WorldSelectScreen: no world is selected.";
constexpr const char* kWorldSelectNoLocationMessage = "WorldSelectScreen: the selected world has no location.";
constexpr const char* kWorldSelectEditMessage = "WorldSelectScreen: editing the selected world.";
constexpr const char* kWorldSelectInactiveMessage = "WorldSelectScreen: details drawn while the screen is hidden.";
constexpr const char* kWorldSelectNoDetailsMessage = "WorldSelectScreen: the details list has no list builder.";
constexpr const char* kWorldSelectNoDefaultMessage = "WorldSelectScreen: no detail row to focus.";
constexpr const char* kWorldSelectUnavailableMessage = "WorldSelectScreen: this is not available on this platform.";
constexpr const char* kWorldSelectBuiltInDeleteMessage = "WorldSelectScreen: a built-in world has no files to delete: ";

struct WorldSelectScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* detailsList;  // holds the UiListBuilder of the detail rows
    VexelEngine::Object_Instance* sceneReference;   // scene data the code does not read
    WorldListView_Instance* worldList;
    ManagedBool sceneFlag;                          // scene data the code does not read
    ManagedBool forceRefresh;
    ManagedBool listBuilt;
    WorldEntry_Instance* newWorldEntry;
    WorldEntry_Instance* shownEntry;
    int32_t mode;
    ManagedBool readFlag;  // set while the selected world is read through the menu root
};

struct WorldSelectScreen_Statics
{
    ManagedDelegate* deleteCancel;  // UiCallback, each made on first use
    ManagedDelegate* newCancel;
    ManagedDelegate* copyCancel;
};

extern ManagedClassRecord WorldSelectScreen_Class;

// The menu root's world selection screen, null when there is none.
WorldSelectScreen_Instance* WorldSelectScreen_OfHub();

void WorldSelectScreen_ctor(WorldSelectScreen_Instance* self, const MethodRecord* method);
// Hooks each direct child button named after a button handler (PlaySelected, AskCopyName, Back, ...)
// to that handler: the scene says which button runs which.
void WorldSelectScreen_Start(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_Open(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_OpenInMode(WorldSelectScreen_Instance* self, int32_t mode, const MethodRecord* method);
void WorldSelectScreen_AddWorld(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldSelectScreen_RemoveWorld(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldSelectScreen_SetListFlags(WorldSelectScreen_Instance* self, ManagedBool first, ManagedBool second, const MethodRecord* method);
void WorldSelectScreen_RefreshList(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_SelectPrevious(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_SelectNext(WorldSelectScreen_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* WorldSelectScreen_GetDefaultControl(WorldSelectScreen_Instance* self, const MethodRecord* method);
int32_t WorldSelectScreen_GetMode(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_SetMode(WorldSelectScreen_Instance* self, int32_t mode, const MethodRecord* method);
void WorldSelectScreen_Back(WorldSelectScreen_Instance* self, const MethodRecord* method);
// The list view's selection callback and the detail rows it draws.
void WorldSelectScreen_OnSelectionChanged(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldSelectScreen_ShowDetails(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
// The selected entry of the list view (null without one); the quiet form sets readFlag during the
// read and puts it back as it found it.
WorldEntry_Instance* WorldSelectScreen_GetSelectedWorld(WorldSelectScreen_Instance* self, const MethodRecord* method);
WorldEntry_Instance* WorldSelectScreen_GetSelectedWorldQuiet(WorldSelectScreen_Instance* self, const MethodRecord* method);

// The button handlers.
void WorldSelectScreen_PlaySelected(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_StartWorld(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldSelectScreen_HideUntilReturn(WorldSelectScreen_Instance* self, const MethodRecord* method);
// A world that the selection started could not be loaded: its box, the screen staying as it is.
void WorldSelectScreen_PlayFailed(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_EditSelected(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_ShowLeaderboard(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_AskRating(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_SubmitRating(WorldSelectScreen_Instance* self, float value, const MethodRecord* method);
void WorldSelectScreen_AskNewWorldName(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_AskCopyName(WorldSelectScreen_Instance* self, const MethodRecord* method);
// The entry boxes' text checks: the empty text closes the box, any other is shown to the player.
// A name the world rules refuse writes nothing and comes back as the validator's message; only a
// written world joins the list.
ManagedString* WorldSelectScreen_CreateWorld(WorldSelectScreen_Instance* self, ManagedString* name, const MethodRecord* method);
ManagedString* WorldSelectScreen_CopyWorld(WorldSelectScreen_Instance* self, ManagedString* name, const MethodRecord* method);
void WorldSelectScreen_ConfirmDelete(WorldSelectScreen_Instance* self, const MethodRecord* method);
// Deletes the entry's world file and picture from its folder and from the platform storage, then
// takes the entry off the list.
void WorldSelectScreen_DeleteWorldFiles(WorldSelectScreen_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldSelectScreen_ConfirmRemove(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_RemoveFromPlatform(WorldSelectScreen_Instance* self, const MethodRecord* method);
void WorldSelectScreen_ReportUnavailable(WorldSelectScreen_Instance* self, const MethodRecord* method);

void DefineWorldSelectScreenClass(ManagedImage* image);
