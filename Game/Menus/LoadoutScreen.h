// LoadoutScreen: the menu screen on which the player equips unlocked loadout options into the
// three item slots, picks the craft's two decals and reads the statistics. Its pages slide
// horizontally: the option list first, then the decal pickers (the second only while it is
// shown), then the statistics panel. An option with an unlocked upgrade is listed as the upgrade;
// an upgrade is never listed on its own. Closing saves the record.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct DecalPicker_Instance;
struct PlayerProgress_Instance;
struct StatsPanel_Instance;
struct UiListBuilder_Instance;
struct UILabel_Instance;

// The row keys (the list's bindings name them), the locked row, the placeholder rows shown
// without a session, the slot icon and its empty sprite, the page message, the message broadcast
// from the menu root on closing and the debug line of a click.
constexpr const char* kLoadoutTitleKey = "title";
constexpr const char* kLoadoutDescriptionKey = "description";
constexpr const char* kLoadoutSpriteKey = "sprite";
constexpr const char* kLoadoutEquippedKey = "equipped";
constexpr const char* kLoadoutLockedTitle = "Locked";
constexpr const char* kLoadoutLockedSprite = "loadout_locked";
constexpr const char* kLoadoutPlaceholderTitles[2] = {"Booster", "Horn"};
constexpr const char* kLoadoutPlaceholderDescription = "An item for your craft";
constexpr const char* kLoadoutPlaceholderSprites[2] = {"loadout_booster", "loadout_horn"};
constexpr const char* kLoadoutSlotIconName = "Icon";
constexpr const char* kLoadoutEmptySlotSprite = "loadout_empty";
constexpr const char* kLoadoutPageMessage = "FocusList";
constexpr const char* kLoadoutClosedMessage = "OnLoadoutClosed";
constexpr const char* kLoadoutClickLog = "LoadoutScreen: option in slot ";
// The slots' unlocking items, the carousel's step per craft and the easing rate of both slides.
constexpr int32_t kLoadoutSlotItems[3] = {5, 7, 8};
constexpr float kLoadoutCarouselStep = -300.0f;
constexpr float kLoadoutSlideRate = 10.0f;
constexpr float kLoadoutSnapDistance = 1.0f;

struct LoadoutScreen_Instance : MenuScreen_Instance
{
    ManagedArray* slotObjects;  // GameObject[3], made by the constructor
    ManagedList* rowToItem;     // List<int>: the option index of each row, by row number
    VexelEngine::Component_Instance* previewModel;
    UiListBuilder_Instance* itemList;
    VexelEngine::GameObject_Instance* itemsPage;
    DecalPicker_Instance* colourPickerA;
    DecalPicker_Instance* colourPickerB;  // its object may be inactive
    StatsPanel_Instance* statsPanel;
    UILabel_Instance* craftNameLabel;
    VexelEngine::Transform_Instance* craftCarousel;
    VexelEngine::GameObject_Instance* hiddenObject;
    ManagedArray* pages;  // GameObject[], built on opening
    VexelEngine::GameObject_Instance* pagesRoot;
    VexelEngine::GameObject_Instance* nextPageArrow;
    VexelEngine::GameObject_Instance* previousPageArrow;
    int32_t pageIndex;  // -1 from the constructor
    VexelEngine::Vector3 pageTarget;
    VexelEngine::Vector3 pageBase;
    int32_t craftIndex;
    VexelEngine::GameObject_Instance* closeButton;  // the scene's back button; its click closes the screen
};

extern ManagedClassRecord LoadoutScreen_Class;

void LoadoutScreen_ctor(LoadoutScreen_Instance* self, const MethodRecord* method);
// The opening operation (MenuScreen's Show slot).
void LoadoutScreen_Open(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_Close(LoadoutScreen_Instance* self, const MethodRecord* method);
// Start: hooks the scene's arrows and back button, then a frame later builds the list.
ManagedObjectHeader* LoadoutScreen_Start(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_Update(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_SelectPage(LoadoutScreen_Instance* self, int32_t index, const MethodRecord* method);
void LoadoutScreen_NextPage(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_PreviousPage(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_OffsetPages(LoadoutScreen_Instance* self, VexelEngine::Vector3 offset, const MethodRecord* method);
void LoadoutScreen_BuildItemList(LoadoutScreen_Instance* self, const MethodRecord* method);
void LoadoutScreen_OnItemClicked(LoadoutScreen_Instance* self, VexelEngine::GameObject_Instance* row, const MethodRecord* method);
void LoadoutScreen_ShowSlot(LoadoutScreen_Instance* self, int32_t slot, ManagedString* spriteName, ManagedBool shown, const MethodRecord* method);
int32_t LoadoutScreen_FindSlotOf(void*, PlayerProgress_Instance* progress, int32_t option, const MethodRecord* method);
VexelEngine::GameObject_Instance* LoadoutScreen_GetDefaultControl(LoadoutScreen_Instance* self, const MethodRecord* method);

void DefineLoadoutScreenClass(ManagedImage* image);
