// ProgressPanel: the menu panel of the player's progression: the level with its row of level pips,
// the three goal rows with their pips and texts, the three item slots, and after a results display
// the goal animation that moves each done goal's pips into the level row one by one, levels up and
// presents the items the new level unlocks (each item's picture written as PNG to the session's
// second data file for the share menu). The results screen holds one and runs its animation; the
// menu root holds one whose item slots the session refreshes on pause. Main thread only.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct KitGrid_Instance;
struct LevelEntry_Instance;
struct GameSession_Instance;

// Names the panel finds its scene objects by, and its texts.
constexpr const char* kProgressRowPrefix = "GoalRow";               // goal row i: prefix + i
constexpr const char* kProgressRowPipsName = "Pips";                // a row's pips child
constexpr const char* kProgressRowPipsSuffix = "/Pips";             // row prefix + i + this: the row's pips by path
constexpr const char* kProgressRowLabelName = "Label";              // a row's label child
constexpr const char* kProgressRowNotifyName = "Notify";            // a row's message target
constexpr const char* kProgressRowNotifySuffix = "/Notify";         // row prefix + i + this: that target by path
constexpr const char* kProgressMarkerPrefix = "ItemSlot";           // slot marker i: prefix + i
constexpr const char* kProgressMarkerIconName = "Icon";             // a marker's icon child
constexpr const char* kProgressPipPrefix = "Pip";                   // level pip j: prefix + j (row pip j: j)
constexpr const char* kProgressPipFillName = "Fill";                // a pip's fill child
constexpr const char* kProgressLevelPipSuffix = "/Fill";            // pip prefix + credited goals + this
constexpr const char* kProgressLevelLabelName = "ProgressLevelLabel";
constexpr const char* kProgressUnlockPopupName = "UnlockPopup";
constexpr const char* kProgressUnlockPictureName = "Picture";
constexpr const char* kProgressUnlockTitleName = "Title";
constexpr const char* kProgressUnlockDescriptionName = "Description";
constexpr const char* kProgressUnlockShownName = "UnlockShown";     // told after a picture file is written
constexpr const char* kProgressRefreshTarget = "ProgressRefresh";   // the third static helper's object
constexpr const char* kProgressOpenRoutine = "OpenRefresh";
constexpr const char* kProgressLevelDefault = "Level";
constexpr const char* kProgressLevelPrefix = "Level ";
constexpr const char* kProgressLevelSeparator = " / ";
constexpr const char* kProgressGoalDone = "Done!";
constexpr const char* kProgressGoalPlaceholder = "Play a main world to get goals";
constexpr const char* kProgressGoalSkipped = "Skipped";
constexpr const char* kProgressNumbersOpen = " (";
constexpr const char* kProgressNumbersSeparator = "/";
constexpr const char* kProgressNumbersClose = ")";
constexpr int32_t kProgressDefaultPipTotal = 5;
// The level's pips share one centred line of this width: with more of them than whole cells fit,
// their cells narrow, so a level of many points reads as a bar inside the panel.
constexpr float kProgressLevelPipCell = 40.0f;
constexpr float kProgressLevelPipsWidth = 480.0f;
constexpr int32_t kProgressDefaultPipFilled = 2;
constexpr int32_t kProgressPlaceholderPips = 2;
constexpr float kProgressFirstGoalDelay = 1.0f;
constexpr float kProgressPipDelay = 0.5f;
constexpr float kProgressUnlockDelay = 1.5f;
constexpr float kProgressAfterLevelDelay = 1.0f;
// Log texts.
constexpr const char* kProgressMarkerMissing = "ProgressPanel: no item slot marker ";
constexpr const char* kProgressNoPipsPrefix = "ProgressPanel: level pips not drawn; prefab ";
constexpr const char* kProgressNoPipsInfix = ", container active ";
constexpr const char* kProgressNoLabel = "ProgressPanel: goal row has no label child: ";
constexpr const char* kProgressNoRowPips = "ProgressPanel: no pips object ";
constexpr const char* kProgressPipCountPrefix = "ProgressPanel: goal row pips ";
constexpr const char* kProgressPipCountInfix = " do not match the goal's ";
constexpr const char* kProgressLevelUpStart = "ProgressPanel: level-up step";
constexpr const char* kProgressCreditedPrefix = "ProgressPanel: credited, level done ";
constexpr const char* kProgressCreditedInfix = ", credited ";
constexpr const char* kProgressLevelApplied = "ProgressPanel: level up to ";
constexpr const char* kProgressNextPrefix = "ProgressPanel: next unlock ";
constexpr const char* kProgressNextInfix = " of ";
constexpr const char* kProgressNoPopup = "ProgressPanel: no unlock popup";
constexpr const char* kProgressNoItem = "ProgressPanel: no item definition for ";
constexpr const char* kProgressPictureFailed = "ProgressPanel: the item picture could not be written to ";
constexpr const char* kProgressUnlocksDone = "ProgressPanel: every unlocked item shown";
constexpr const char* kProgressShareMissing = "ProgressPanel: the share menu has no ";
// The unlock slots: slot i is unlocked by item kProgressSlotItems[i].
inline constexpr int32_t kProgressSlotItems[3] = {5, 7, 8};

struct ProgressPanel_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* nextButton;
    VexelEngine::GameObject_Instance* pipPrefab;
    KitGrid_Instance* goalRowsGrid;
    VexelEngine::GameObject_Instance* goalRowPrefab;
    VexelEngine::Object_Instance* pipSound;      // AudioClip
    VexelEngine::Object_Instance* levelUpSound;  // AudioClip
    VexelEngine::GameObject_Instance* maxLevelObject;
    VexelEngine::GameObject_Instance* levelPips;
    int32_t unlockIndex;
    ManagedBool showingUnlocks;
    int32_t skipCounter;
    LevelEntry_Instance* unlockEntry;
    ManagedBool initialised;
    ManagedArray* goalRows;     // GameObject[3], made by the constructor
    ManagedArray* slotMarkers;  // GameObject[3], made by the constructor
    VexelEngine::GameObject_Instance* hintTarget;
};

struct ProgressPanel_Statics
{
    ManagedBool goalAnimationRunning;  // the cloud adoption waits while it is set
};

extern ManagedClassRecord ProgressPanel_Class;

ProgressPanel_Statics* ProgressPanelStatics();
void ResetProgressPanelStatics();

void ProgressPanel_ctor(ProgressPanel_Instance* self, const MethodRecord* method);
// The opening (MenuScreen's Show slot): push, the first opening's set-up, the item slots, and the
// level and goals one frame later; during a run the next button hides.
void ProgressPanel_Open(ProgressPanel_Instance* self, const MethodRecord* method);
void ProgressPanel_Refresh(ProgressPanel_Instance* self, const MethodRecord* method);
void ProgressPanel_RefreshItemSlots(ProgressPanel_Instance* self, const MethodRecord* method);
// The craft only tells whether there is one; the slots are the session's record's.
void ProgressPanel_ShowItemSlots(ProgressPanel_Instance* self, VexelEngine::Component_Instance* craft, const MethodRecord* method);
void ProgressPanel_UpdateLevel(ProgressPanel_Instance* self, GameSession_Instance* session, const MethodRecord* method);
void ProgressPanel_UpdateGoals(ProgressPanel_Instance* self, const MethodRecord* method);
void ProgressPanel_ShowGoalRow(ProgressPanel_Instance* self, int32_t slot, ManagedString* text, ManagedBool shown, const MethodRecord* method);
VexelEngine::GameObject_Instance* ProgressPanel_CreatePip(ProgressPanel_Instance* self, VexelEngine::GameObject_Instance* parent, ManagedBool filled,
                                                          const MethodRecord* method);
// The unlock presentation's step (also the next button's click).
void ProgressPanel_ShowNextUnlock(ProgressPanel_Instance* self, const MethodRecord* method);
void ProgressPanel_OnNextClicked(ProgressPanel_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void ProgressPanel_OnGoalRowClicked(ProgressPanel_Instance* self, const MethodRecord* method);
// The goal animation the results screen runs (an IEnumerator; it runs the pip transfers and
// level-ups within its own steps, so it needs no active panel to start them on).
ManagedObjectHeader* ProgressPanel_CreateGoalAnimation(ProgressPanel_Instance* self, const MethodRecord* method);
ManagedObjectHeader* ProgressPanel_TransferPips(ProgressPanel_Instance* self, int32_t slot, int32_t pipCount, const MethodRecord* method);
ManagedObjectHeader* ProgressPanel_LevelUpRoutine(ProgressPanel_Instance* self, const MethodRecord* method);
// The results sequence's two calls: done goals (all at level 25) replaced, and the next button
// shown outside a run once item 5 is unlocked.
void ProgressPanel_ReplaceCompletedGoals(ProgressPanel_Instance* self, const MethodRecord* method);
void ProgressPanel_UpdateNextButton(ProgressPanel_Instance* self, const MethodRecord* method);
// The three static helpers: the menu root's message to goal row i's target, the menu root's
// broadcast, and the message to the panel's fixed refresh target.
void ProgressPanel_NotifyGoalRow(void*, int32_t slot, const MethodRecord* method);
void ProgressPanel_BroadcastRefresh(void*, const MethodRecord* method);
void ProgressPanel_NotifyRefreshTarget(void*, const MethodRecord* method);

void DefineProgressPanelClass(ManagedImage* image);
