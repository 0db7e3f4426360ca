// MainMenuScreen: the first menu, held in the menu root's main-menu slot. During start-up the same
// screen shows the loading state (its loading panel with an animated text, the content hidden and
// the kit's navigation blocked); once the platform services are ready the start-up has it build
// its menu list, and after the minimum start-up time it enters the menu proper. It shows the info
// line (player name and game version), the update and save-reset notices, the menu's click
// actions (world selection in three list modes, settings, the secondary screen, achievements,
// closing the modal panels, quitting), the hidden C-key hold that resets the input bindings and
// the news feed: a list of entries from the web service whose rows open their links.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UILabel_Instance;
struct UiListBuilder_Instance;
struct KitKeyNavigation_Instance;
struct KitGrid_Instance;

// Names, keys and times of the screen code.
constexpr const char* kMainMenuLoadingTextRoutine = "LoadingTextRoutine";
constexpr const char* kMainMenuLoadingText = "Loading.";      // the loading state's first text
constexpr const char* kMainMenuLoadingBase = "Loading";       // the animated text's base
constexpr const char* kMainMenuLoadingDot = ".";
constexpr int32_t kMainMenuLoadingCapacity = 10;
constexpr float kMainMenuLoadingStep = 1.0f;
// The object told (the menu root's click message) when the menu proper opens: the scene's
// transition from the loading panel to the menu.
constexpr const char* kMainMenuEnteredObject = "MainMenuEntered";
constexpr const char* kMainMenuEnteredLog = "MainMenuScreen: the main menu opens";
constexpr const char* kMainMenuNoList = "MainMenuScreen: the scene gives the main menu no menu list";
constexpr const char* kMainMenuNoEntry = "MainMenuScreen: the menu list has no entry to focus yet";
// The info line: "<name> | v<version>", or "v<version>" without a name.
constexpr const char* kMainMenuNameSeparator = " | ";
constexpr const char* kMainMenuVersionPrefix = "v";
constexpr const char* kMainMenuNoServices = "MainMenuScreen: no platform services for the player's name";
// The reset-key hold: C held longer than this resets the bindings.
constexpr int32_t kMainMenuResetKey = 99;
constexpr float kMainMenuResetSeconds = 3.0f;
constexpr const char* kMainMenuResetTitle = "Controls reset";
constexpr const char* kMainMenuResetText = "Every control is back to its default.";
constexpr const char* kMainMenuAchievementsTitle = "Achievements";
constexpr float kMainMenuQuitDelay = 0.5f;
constexpr const char* kMainMenuUpdateLink = "https://vexel.invalid/update";
// The scene's button that opens the hub's secondary screen; a scene without one has none.
constexpr const char* kMainMenuFurtherButton = "MainMenuLoadout";
// The list builder's key of an entry's display text (the entry template binds it to its label).
constexpr const char* kMainMenuEntryTextKey = "text";
// The news feed: the request's fixed form value and time-out, the news entries' list keys (the
// answer's title and summary members under their own names, its date under a key of its own), the
// offline entry, the status texts and the log lines.
constexpr const char* kMainMenuNewsFormValue = "main-menu";
constexpr float kMainMenuNewsTimeout = 10.0f;
constexpr const char* kMainMenuNewsTitleKey = "title";
constexpr const char* kMainMenuNewsSummaryKey = "summary";
constexpr const char* kMainMenuNewsDateKey = "when";
constexpr const char* kMainMenuNewsOfflineTitle = "Offline";
constexpr const char* kMainMenuNewsOfflineSummary = "The news needs the game's session.";
constexpr const char* kMainMenuNewsOfflineDate = "-";
constexpr const char* kMainMenuNewsLoadingText = "Loading news...";
constexpr const char* kMainMenuNewsUnavailableText = "No news right now.";
constexpr const char* kMainMenuNewsSkippedLog = "MainMenuScreen: no news request (already loaded, refused by the platform or no address)";
constexpr const char* kMainMenuNewsStepLog = "MainMenuScreen: the news step is done";
constexpr const char* kMainMenuNewsArrivedLog = "MainMenuScreen: news entry ";
constexpr const char* kMainMenuNewsLinkPrefix = "news/";
constexpr const char* kMainMenuNewsLinkRefusedLog = "MainMenuScreen: a news link that is not http or https is not opened: ";

struct MainMenuScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* contentPanel;  // may be unset
    UiListBuilder_Instance* newsList;
    UiListBuilder_Instance* menuList;
    VexelEngine::GameObject_Instance* listHolder;
    VexelEngine::GameObject_Instance* loadingPanel;  // may be unset
    UILabel_Instance* loadingLabel;
    UILabel_Instance* infoLabel;
    ManagedBool opened;
    ManagedBool startPending;  // the list's start came while a screen over the menu replaced it
    ManagedBool newsLoaded;
    ManagedBool skipUpdateNotice;
    UILabel_Instance* newsStatusLabel;
    ManagedArray* newsLinks;  // string[]
    VexelEngine::GameObject_Instance* newsPanel;
    float resetHoldTime;
    KitKeyNavigation_Instance* extraButton;  // may be unset
    KitGrid_Instance* menuLayout;
};

struct MainMenuScreen_Statics
{
    ManagedDelegate* openUpdateLink;  // UiCallback, made on first use
};

extern ManagedClassRecord MainMenuScreen_Class;

MainMenuScreen_Statics* MainMenuScreenStatics();
void ResetMainMenuScreenStatics();

void MainMenuScreen_ctor(MainMenuScreen_Instance* self, const MethodRecord* method);
// Activates the screen's object, stacks it and starts its loading state.
void MainMenuScreen_Open(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_OnEnable(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_Update(MainMenuScreen_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* MainMenuScreen_GetDefaultControl(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_PollResetKey(MainMenuScreen_Instance* self, const MethodRecord* method);
// Starts the info line's routine for the menu root's main menu on the session's object.
void MainMenuScreen_RefreshInfoLabel(void*, float delay, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_InfoLabelRoutine(MainMenuScreen_Instance* self, float delay, const MethodRecord* method);
void MainMenuScreen_StartRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_EnterMainMenu(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_BuildMenuList(MainMenuScreen_Instance* self, const MethodRecord* method);
// Appends one entry (the text-table text of the key, the click action) to a List<ListItem>.
void MainMenuScreen_AddMenuEntry(void*, ManagedList* list, ManagedString* textKey, ManagedDelegate* action, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_LoadingRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_LoadingTextRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_DiscardLoadingPanel(MainMenuScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_UpdateNoticeRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_SaveResetNoticeRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
void MainMenuScreen_OpenUpdateLink(void*, const MethodRecord* method);

// The click actions (the clicked object).
void MainMenuScreen_ShowAchievements(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_OpenWorldSelect(MainMenuScreen_Instance* self, int32_t mode, const MethodRecord* method);
void MainMenuScreen_OpenBuiltInWorlds(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_OpenOwnWorlds(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_OpenSharedWorlds(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_OpenSettings(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_OpenSecondaryScreen(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_CloseModalPanels(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MainMenuScreen_Quit(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
ManagedObjectHeader* MainMenuScreen_QuitRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
// The extra button's click (static): the menu root's main menu quits.
void MainMenuScreen_OnExtraButton(void*, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);

// The news feed. The screen is the feed's IWebListListener, in the slots after MenuScreen's.
enum MainMenuScreenSlots
{
    kSlotMainMenuOnList = kMenuScreenSlotCount,
    kSlotMainMenuOnImage,
    kSlotMainMenuOnFailure,
    kMainMenuScreenSlotCount
};
// The coroutine StartRoutine starts: no request when the news arrived before, the platform refuses
// the feed (Operation09) or the session's news address is empty (the news panel is hidden then);
// else LoadNews. Then the save-reset notice, waited for.
ManagedObjectHeader* MainMenuScreen_NewsRoutine(MainMenuScreen_Instance* self, const MethodRecord* method);
// With a session: the status label's loading text and the list request to the session's news
// address; the runner's object goes under the session's root. Without one: the offline entry.
void MainMenuScreen_LoadNews(MainMenuScreen_Instance* self, const MethodRecord* method);
// The list: one row per entry (title, summary, date) with its click, the links kept by index; an
// empty list hides the news panel and lays the menu out again.
void MainMenuScreen_OnNewsLoaded(MainMenuScreen_Instance* self, ManagedList* entries, const MethodRecord* method);
void MainMenuScreen_OnNewsImage(MainMenuScreen_Instance* self, int32_t index, ManagedObjectHeader* texture, const MethodRecord* method);
// A message box (kind 0): the text table's failure title and the text.
void MainMenuScreen_OnNewsFailed(MainMenuScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void MainMenuScreen_ShowNewsUnavailable(MainMenuScreen_Instance* self, const MethodRecord* method);
// The row named by its index: its link opened when it is an http or https address.
void MainMenuScreen_OnNewsItemClicked(MainMenuScreen_Instance* self, VexelEngine::GameObject_Instance* item, const MethodRecord* method);

void DefineMainMenuScreenClasses(ManagedImage* image);
