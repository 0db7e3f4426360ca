// WorldListView: the carousel of world cards on the world selection screen. It keeps the list's
// entries in order, makes one card per entry from the scene's template (the placeholder template
// for entries in state 2), fills a card's children from its values through the list builder's
// bindings, slides the card row so the selected card sits in the middle, keeps only the selected
// card and its neighbours active, shows the arrows and the new-world indicators on either side,
// and tells its owner (WorldListOwner) which world is selected. Each selection asks the platform
// services for the data of entries not loaded yet; an answer rebuilds that entry's card.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector3.h"

struct WorldEntry_Instance;

// WorldListOwner: told the selected entry on every selection (OnSelectionChanged).
enum WorldListOwnerSlots
{
    kWorldListOwnerOnSelectionChanged = 0,
};
extern ManagedClassRecord WorldListOwner_Class;

constexpr float kWorldListSpacing = 830.0f;
constexpr int32_t kWorldListCapacity = 100;
constexpr float kWorldListSlideRate = 10.0f;
// The keys of a card's values, which the card bindings name.
constexpr const char* kWorldCardPictureKey = "picture";
constexpr const char* kWorldCardTitleKey = "title";
constexpr const char* kWorldCardDetailKey = "detail";
constexpr const char* kWorldCardSubtitleKey = "subtitle";
constexpr const char* kWorldCardLockedKey = "locked";
constexpr const char* kWorldCardExtraKey = "extra";
constexpr const char* kWorldCardNewKey = "new";
// The best-value line: label, separator, value, separator, description.
constexpr const char* kWorldCardBestSeparator = ": ";
constexpr const char* kWorldCardBestEndSeparator = " - ";
// Worlds never marked new: the first built-in world and the shared step world.
constexpr const char* kWorldNeverNewNames[2] = {"Sunrise", "SharedSteps"};
constexpr const char* kWorldListNoContainerMessage = "WorldListView: no card container; the card template is missing.";
constexpr const char* kWorldListNoEntryMessage = "WorldListView: a card item holds no world.";
constexpr const char* kWorldListBadIndexMessage = "WorldListView: no card at index ";

// WorldListItem: one card of the list: its object (null until made), its entry and the entry's
// state when the card was last built.
struct WorldListItem_Instance : ManagedObjectHeader
{
    VexelEngine::GameObject_Instance* card;
    WorldEntry_Instance* entry;
    int32_t cachedState;
};

struct WorldListView_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* cardTemplate;         // scene; its parent becomes the container
    VexelEngine::GameObject_Instance* placeholderTemplate;  // scene
    float spacing;
    ManagedBool refreshRequests;
    ManagedBool refreshCards;
    VexelEngine::Component_Instance* hiddenOnUse;           // scene
    ManagedArray* cardBindings;                             // ListBinding[], scene
    VexelEngine::GameObject_Instance* leftArrow;
    VexelEngine::GameObject_Instance* rightArrow;
    VexelEngine::GameObject_Instance* leftNewIndicator;
    VexelEngine::GameObject_Instance* rightNewIndicator;
    int32_t selectedIndex;  // -1: none
    ManagedBool showNewBadges;
    VexelEngine::Vector3 targetPosition;
    VexelEngine::Vector3 basePosition;
    WorldEntry_Instance* selectedWorld;
    ManagedObjectHeader* listener;  // WorldListOwner
    VexelEngine::GameObject_Instance* container;
    ManagedList* items;  // List<WorldListItem>
};

extern ManagedClassRecord WorldListItem_Class;
extern ManagedClassRecord WorldListView_Class;

void WorldListView_ctor(WorldListView_Instance* self, const MethodRecord* method);
// entries: List<WorldEntry> (null counts as empty); index -1 keeps the selection.
void WorldListView_Setup(WorldListView_Instance* self, ManagedObjectHeader* listener, ManagedList* entries, int32_t index, ManagedBool showNewBadges,
                         const MethodRecord* method);
void WorldListView_Reset(WorldListView_Instance* self, ManagedObjectHeader* listener, const MethodRecord* method);
void WorldListView_AddWorld(WorldListView_Instance* self, WorldEntry_Instance* entry, ManagedBool select, const MethodRecord* method);
void WorldListView_SelectWorld(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldListView_RemoveWorld(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
int32_t WorldListView_IndexOf(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldListView_SetFlags(WorldListView_Instance* self, ManagedBool refreshRequests, ManagedBool refreshCards, const MethodRecord* method);
void WorldListView_Refresh(WorldListView_Instance* self, const MethodRecord* method);
void WorldListView_Next(WorldListView_Instance* self, const MethodRecord* method);
void WorldListView_Previous(WorldListView_Instance* self, const MethodRecord* method);
void WorldListView_Move(WorldListView_Instance* self, int32_t delta, const MethodRecord* method);
int32_t WorldListView_GetSelectedIndex(WorldListView_Instance* self, const MethodRecord* method);
void WorldListView_SetDragOffset(WorldListView_Instance* self, VexelEngine::Vector3 offset, const MethodRecord* method);
void WorldListView_SelectIndex(WorldListView_Instance* self, int32_t index, const MethodRecord* method);
void WorldListView_UpdateCard(WorldListView_Instance* self, int32_t index, const MethodRecord* method);
// The card's values (Dictionary<string, object>) as a list item for the bindings.
ManagedObjectHeader* WorldListView_BuildCardValues(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
ManagedBool WorldListView_IsNew(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
// The data callbacks: every item of the entry rebuilt; the first item rebuilt while active and loaded.
void WorldListView_OnEntryUpdated(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldListView_OnEntryReady(WorldListView_Instance* self, WorldEntry_Instance* entry, const MethodRecord* method);
void WorldListView_Update(WorldListView_Instance* self, const MethodRecord* method);
// The played-key prefix followed by the world id; GetPlayedKey takes the id the platform services
// give for the entry (its file name without them), as the session does when it marks a world played.
ManagedString* WorldListView_MakePlayedKey(void*, ManagedString* worldId, const MethodRecord* method);
ManagedString* WorldListView_GetPlayedKey(void*, WorldEntry_Instance* entry, const MethodRecord* method);

void DefineWorldListViewClasses(ManagedImage* image);
