#include "Game/Menus/LoadoutScreen.h"
#include "Game/Core/DecalPicker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/StatsPanel.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/Renderer.h"

using namespace VexelEngine;

ManagedClassRecord LoadoutScreen_Class;

namespace
{
    using Screen = LoadoutScreen_Instance;

    ManagedClassRecord s_StartRoutine_Class;

    // Start's routine: one frame, then the list.
    struct StartRoutine : ManagedObjectHeader
    {
        Screen* screen;
        int32_t state;
    };

    ManagedBool StartRoutine_MoveNext(StartRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
            return 1;
        if (self->state == 2 && WidgetKit::Alive(self->screen))
            LoadoutScreen_BuildItemList(self->screen, nullptr);
        return 0;
    }
    ManagedObjectHeader* StartRoutine_get_Current(StartRoutine*, const MethodRecord*) { return nullptr; }
    void StartRoutine_Reset(StartRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // The live session with its catalogue and record, else null.
    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return nullptr;
        return session;
    }

    int32_t Count(ManagedArray* array) { return array != nullptr ? int32_t(array->GetLength()) : 0; }

    GameObject_Instance* ObjectOf(Component_Instance* component) { return WidgetKit::Alive(component) ? WidgetKit::GameObjectOf(component) : nullptr; }

    // The name of the session's craft record (its prefab), empty without one.
    ManagedString* CraftName(int32_t index)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (!WidgetKit::Alive(session) || index < 0 || index >= Count(session->craftPrefabs))
            return String_get_Empty(nullptr, nullptr);
        auto* craft = ArrayElement<GameObject_Instance*>(session->craftPrefabs, index);
        return WidgetKit::Alive(craft) ? Object_get_name(craft, nullptr) : String_get_Empty(nullptr, nullptr);
    }

    ManagedObjectHeader* Boxed(bool value)
    {
        ManagedBool flag = value ? 1 : 0;
        return BoxValue(&::Boolean_Class, &flag);
    }

    void AddRow(ManagedList* rows, ManagedString* title, ManagedString* description, ManagedString* sprite, bool equipped, ManagedDelegate* click)
    {
        auto* row = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(row, nullptr);
        ListItem_Set(row, Game::Text(kLoadoutTitleKey), title, nullptr);
        ListItem_Set(row, Game::Text(kLoadoutDescriptionKey), description, nullptr);
        ListItem_Set(row, Game::Text(kLoadoutSpriteKey), sprite, nullptr);
        ListItem_Set(row, Game::Text(kLoadoutEquippedKey), Boxed(equipped), nullptr);
        if (click != nullptr)
            ListItem_Set(row, Game::Text(kListClickKey), click, nullptr);
        List_Add<ListItem_Instance*>(rows, row);
    }

    void SetLayer(ManagedArray* components, int32_t layer)
    {
        for (int32_t i = 0; i < Count(components); ++i)
            if (auto* component = ArrayElement<Component_Instance*>(components, i); WidgetKit::Alive(component))
                GameObject_set_layer(WidgetKit::GameObjectOf(component), layer, nullptr);
    }

    void RepositionLayout(GameObject_Instance* object)
    {
        if (auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(object, &KitGrid_Class))
            KitGrid_Reposition(grid, nullptr);
        else if (auto* table = WidgetKit::FindComponent<KitTable_Instance>(object, &KitTable_Class))
            KitTable_Reposition(table, nullptr);
    }

    void ShowVirtual(Screen* self, const MethodRecord*) { LoadoutScreen_Open(self, nullptr); }
    GameObject_Instance* GetDefaultControlVirtual(Screen* self, const MethodRecord*) { return LoadoutScreen_GetDefaultControl(self, nullptr); }
    void NextPageVirtual(Screen* self, const MethodRecord*) { LoadoutScreen_NextPage(self, nullptr); }
    void PreviousPageVirtual(Screen* self, const MethodRecord*) { LoadoutScreen_PreviousPage(self, nullptr); }
    void OnNextClicked(Screen* self, GameObject_Instance*, const MethodRecord*) { LoadoutScreen_NextPage(self, nullptr); }
    void OnPreviousClicked(Screen* self, GameObject_Instance*, const MethodRecord*) { LoadoutScreen_PreviousPage(self, nullptr); }
    void OnCloseClicked(Screen* self, GameObject_Instance*, const MethodRecord*) { LoadoutScreen_Close(self, nullptr); }

    ManagedClassRecord* const s_Row[] = {&GameObject_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Vector[] = {&Vector3_Class};
    ManagedClassRecord* const s_SlotParams[] = {&::Int32_Class, &::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_FindParams[] = {&PlayerProgress_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&LoadoutScreen_ctor>(".ctor");
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Show", kMethodVirtual);
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControlVirtual>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_NextPage = MakeMethod<&NextPageVirtual>("NextPage", kMethodVirtual);
    MethodRecord s_PreviousPage = MakeMethod<&PreviousPageVirtual>("PreviousPage", kMethodVirtual);
    MethodRecord s_OnItemClicked = WithParameterClasses(MakeMethod<&LoadoutScreen_OnItemClicked>("OnItemClicked"), s_Row);
    MethodRecord s_Clicks[] = {
        WithParameterClasses(MakeMethod<&OnNextClicked>("OnNextClicked"), s_Row),
        WithParameterClasses(MakeMethod<&OnPreviousClicked>("OnPreviousClicked"), s_Row),
        WithParameterClasses(MakeMethod<&OnCloseClicked>("OnCloseClicked"), s_Row),
    };
    MethodRecord s_Methods[] = {
        MakeMethod<&LoadoutScreen_Close>("Close"),
        MakeMethod<&LoadoutScreen_Start>("Start", 0, &IEnumerator_Class),
        MakeMethod<&LoadoutScreen_Update>("Update"),
        WithParameterClasses(MakeMethod<&LoadoutScreen_SelectPage>("SelectPage"), s_Int),
        WithParameterClasses(MakeMethod<&LoadoutScreen_OffsetPages>("OffsetPages"), s_Vector),
        MakeMethod<&LoadoutScreen_BuildItemList>("BuildItemList"),
        WithParameterClasses(MakeMethod<&LoadoutScreen_ShowSlot>("ShowSlot"), s_SlotParams),
        WithParameterClasses(MakeMethod<&LoadoutScreen_FindSlotOf>("FindSlotOf", kMethodStatic, &::Int32_Class), s_FindParams),
    };
    MethodRecord s_MoveNext = MakeMethod<&StartRoutine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&StartRoutine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&StartRoutine_Reset>("Reset", kMethodVirtual);
}

void LoadoutScreen_ctor(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ctor(self, nullptr);
    self->slotObjects = NewManagedArray(ArrayClassOf(&GameObject_Class), kProgressSlotCount);
    self->rowToItem = WidgetKit::NewList(&::Int32_Class);
    self->pageIndex = -1;
}

void LoadoutScreen_Open(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->pagesRoot);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    Transform_set_localPosition(WidgetKit::TransformOf(self->pagesRoot), Vector3{0.0f, 0.0f, 0.0f}, nullptr);
    LoadoutScreen_BuildItemList(self, nullptr);
    MenuSetActive(self->hiddenObject, false);
    MenuSetActive(ObjectOf(self->craftNameLabel), false);
    for (DecalPicker_Instance* picker : {self->colourPickerA, self->colourPickerB})
        if (WidgetKit::Alive(picker))
            DecalPicker_Init(picker, nullptr);
    if (WidgetKit::Alive(self->statsPanel))
        StatsPanel_Refresh(self->statsPanel, nullptr);
    GameObject_Instance* pickerB = ObjectOf(self->colourPickerB);
    const bool withB = WidgetKit::Alive(pickerB) && GameObject_get_activeSelf(pickerB, nullptr) != 0;
    GameObject_Instance* order[] = {self->itemsPage, ObjectOf(self->colourPickerA), withB ? pickerB : nullptr, ObjectOf(self->statsPanel)};
    int32_t count = 0;
    for (GameObject_Instance* page : order)
        count += WidgetKit::Alive(page) ? 1 : 0;
    self->pages = NewManagedArray(ArrayClassOf(&GameObject_Class), count);
    int32_t at = 0;
    for (GameObject_Instance* page : order)
        if (WidgetKit::Alive(page))
            ArrayStoreReference(self->pages, at++, page);
    RepositionLayout(self->pagesRoot);
    MenuScreen_Push(self, nullptr);
    LoadoutScreen_SelectPage(self, 0, nullptr);
    self->craftIndex = SaveData_GetInt(nullptr, Game::Text(kSaveKeySelectedCraft), 0, nullptr);
    if (WidgetKit::Alive(self->craftNameLabel))
        UILabel_set_text(self->craftNameLabel, CraftName(self->craftIndex), nullptr);
}

void LoadoutScreen_Close(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // Hidden first, so the screen below takes the focus as the stack lets this one go.
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
    MenuScreen_Close(self, nullptr);
    if (GameSession_Instance* session = Session())
    {
        SaveData_SetInt(nullptr, Game::Text(kSaveKeySelectedCraft), self->craftIndex, nullptr);
        ProgressionCatalog_SyncAndSave(session->progression, session->progress, 0, nullptr);
        // The refresh of the session's world-side manager waits for that manager: the session
        // keeps none yet.
    }
    if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr); WidgetKit::Alive(hub))
        GameObject_BroadcastMessage(WidgetKit::GameObjectOf(hub), Game::Text(kLoadoutClosedMessage), nullptr, SendMessageOptions_ReceiverOptional, nullptr);
}

ManagedObjectHeader* LoadoutScreen_Start(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->nextPageArrow))
        MenuScreen_SetClick(self->nextPageArrow, self, &s_Clicks[0]);
    if (WidgetKit::Alive(self->previousPageArrow))
        MenuScreen_SetClick(self->previousPageArrow, self, &s_Clicks[1]);
    if (WidgetKit::Alive(self->closeButton))
        MenuScreen_SetClick(self->closeButton, self, &s_Clicks[2]);
    auto* routine = static_cast<StartRoutine*>(NewManagedObject(&s_StartRoutine_Class));
    routine->screen = self;
    return routine;
}

void LoadoutScreen_Update(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // The screen offers the first craft only: the index read on opening gives way to it.
    self->craftIndex = 0;
    if (WidgetKit::Alive(self->craftNameLabel))
    {
        MenuSetActive(ObjectOf(self->craftNameLabel), false);
        UILabel_set_text(self->craftNameLabel, CraftName(0), nullptr);
    }
    const float step = VEXEL_ICALL(Time_get_deltaTime)() * kLoadoutSlideRate;
    if (WidgetKit::Alive(self->craftCarousel))
    {
        const Vector3 target{float(self->craftIndex) * kLoadoutCarouselStep, 0.0f, 0.0f};
        Transform_set_localPosition(self->craftCarousel, Vector3_Lerp(nullptr, Transform_get_localPosition(self->craftCarousel, nullptr), target, step, nullptr), nullptr);
    }
    if (WidgetKit::Alive(self->pagesRoot))
    {
        Transform_Instance* strip = WidgetKit::TransformOf(self->pagesRoot);
        const Vector3 now = Transform_get_localPosition(strip, nullptr);
        if (Vector3_op_Inequality(nullptr, now, self->pageTarget, nullptr) != 0)
        {
            Vector3 next = Vector3_Lerp(nullptr, now, self->pageTarget, step, nullptr);
            if (Vector3_Distance(nullptr, self->pageTarget, next, nullptr) < kLoadoutSnapDistance)
                next = self->pageTarget;
            Transform_set_localPosition(strip, next, nullptr);
        }
    }
    GameObject_Instance* model = ObjectOf(self->previewModel);
    if (model != nullptr)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        const int32_t layer = WidgetKit::Alive(session) ? GameSessionStatics()->previewLayer : kPreviewLayer;
        if (GameObject_get_layer(model, nullptr) != layer)
        {
            GameObject_set_layer(model, layer, nullptr);
            // The craft's renderers and decal projectors draw in the preview camera only.
            SetLayer(GameObject_GetComponentsInChildren(model, TypeFromHandle(&Renderer_Class), 1, nullptr), layer);
            SetLayer(GameObject_GetComponentsInChildren(model, TypeFromHandle(&Projector_Class), 1, nullptr), layer);
        }
    }
}

void LoadoutScreen_SelectPage(Screen* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = Count(self->pages);
    if (count == 0)
        return;
    index = std::max(0, std::min(index, count - 1));
    if (index == self->pageIndex)
        return;
    auto* page = ArrayElement<GameObject_Instance*>(self->pages, index);
    NullCheck(page);
    GameObject_SetActive(page, 1, nullptr);
    self->pageIndex = index;
    const Vector3 at = Transform_get_localPosition(WidgetKit::TransformOf(page), nullptr);
    self->pageTarget = self->pageBase = Vector3{-at.x, -at.y, -at.z};
    MenuSetActive(self->nextPageArrow, index < count - 1);
    MenuSetActive(self->previousPageArrow, index >= 1);
    if (index == 0)
        MenuHub_SelectObject(nullptr, ObjectOf(self->itemList), nullptr);
    else
        GameObject_SendMessage(page, Game::Text(kLoadoutPageMessage), nullptr, SendMessageOptions_RequireReceiver, nullptr);
}

void LoadoutScreen_NextPage(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    LoadoutScreen_SelectPage(self, self->pageIndex + 1, nullptr);
}

void LoadoutScreen_PreviousPage(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    LoadoutScreen_SelectPage(self, self->pageIndex - 1, nullptr);
}

void LoadoutScreen_OffsetPages(Screen* self, Vector3 offset, const MethodRecord*)
{
    NullCheck(self);
    self->pageTarget = Vector3{self->pageBase.x + offset.x, self->pageBase.y + offset.y, self->pageBase.z + offset.z};
}

void LoadoutScreen_BuildItemList(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->itemList);
    Transform_Instance* list = WidgetKit::TransformOf(self->itemList);
    GameObject_Instance* focused = MenuHub_GetSelectedObject(nullptr, nullptr);
    int32_t remembered = -1;
    for (int32_t i = 0, count = Transform_get_childCount(list, nullptr); i < count && remembered < 0; ++i)
        if (WidgetKit::Alive(focused) && WidgetKit::GameObjectOf(Transform_GetChild(list, i, nullptr)) == focused)
            remembered = i;
    ManagedList* rows = WidgetKit::NewList(&ListItem_Class);
    List_Clear<int32_t>(self->rowToItem);
    GameSession_Instance* session = Session();
    if (session == nullptr)
    {
        for (int32_t i = 0; i < 2; ++i)
            AddRow(rows, Game::Text(kLoadoutPlaceholderTitles[i]), Game::Text(kLoadoutPlaceholderDescription), Game::Text(kLoadoutPlaceholderSprites[i]), i == 0,
                   nullptr);
    }
    else
    {
        ProgressionCatalog_Instance* catalog = session->progression;
        PlayerProgress_Instance* record = session->progress;
        for (int32_t slot = 0; slot < kProgressSlotCount; ++slot)
            LoadoutScreen_ShowSlot(self, slot, nullptr, ProgressionCatalog_IsUnlocked(catalog, record, kLoadoutSlotItems[slot], nullptr), nullptr);
        for (int32_t i = 0; i < Count(catalog->loadoutOptions); ++i)
        {
            auto* option = ArrayElement<LoadoutOption_Instance*>(catalog->loadoutOptions, i);
            if (option == nullptr)
                continue;
            // An option with an unlocked upgrade is listed as that upgrade; upgrades are never
            // listed on their own.
            const int32_t upgrade = ProgressionCatalog_FindUpgrade(catalog, i, record, nullptr);
            if (upgrade < 0 && option->upgrades != 0)
                continue;
            const int32_t shown = upgrade >= 0 ? upgrade : i;
            auto* listed = ArrayElement<LoadoutOption_Instance*>(catalog->loadoutOptions, shown);
            const bool unlocked = ProgressionCatalog_IsUnlocked(catalog, record, listed->item, nullptr) != 0;
            ManagedString* sprite = unlocked ? listed->iconName : Game::Text(kLoadoutLockedSprite);
            const int32_t slot = LoadoutScreen_FindSlotOf(nullptr, record, shown, nullptr);
            if (slot >= 0)
                LoadoutScreen_ShowSlot(self, slot, sprite, 1, nullptr);
            AddRow(rows, unlocked ? LoadoutOption_GetTitle(listed, nullptr) : Game::Text(kLoadoutLockedTitle),
                   unlocked ? LoadoutOption_GetDescription(listed, nullptr) : String_get_Empty(nullptr, nullptr), sprite, slot >= 0,
                   NewKitClickDelegate(self, &s_OnItemClicked));
            List_Add<int32_t>(self->rowToItem, shown);
        }
    }
    UiListBuilder_Populate(self->itemList, rows, nullptr);
    if (remembered >= 0 && remembered < Transform_get_childCount(list, nullptr))
        MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(Transform_GetChild(list, remembered, nullptr)), nullptr);
}

void LoadoutScreen_OnItemClicked(Screen* self, GameObject_Instance* row, const MethodRecord*)
{
    NullCheck(self);
    const int32_t number = UiListBuilder_RowNumber(row);
    if (number < 0 || number >= List_get_Count(self->rowToItem))
        return;
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    ProgressionCatalog_Instance* catalog = session->progression;
    PlayerProgress_Instance* record = session->progress;
    const int32_t index = List_get_Item<int32_t>(self->rowToItem, number);
    if (index < 0 || index >= Count(catalog->loadoutOptions))
        return;
    auto* option = ArrayElement<LoadoutOption_Instance*>(catalog->loadoutOptions, index);
    if (option == nullptr || ProgressionCatalog_IsUnlocked(catalog, record, option->item, nullptr) == 0)
        return;
    const int32_t slot = LoadoutScreen_FindSlotOf(nullptr, record, index, nullptr);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kLoadoutClickLog + std::to_string(slot));
    if (slot < 0)
        ProgressionCatalog_Equip(catalog, record, index, nullptr);
    else
        ProgressionCatalog_SetEquipped(catalog, record, index, slot, 0, nullptr);
    LoadoutScreen_BuildItemList(self, nullptr);
}

void LoadoutScreen_ShowSlot(Screen* self, int32_t slot, ManagedString* spriteName, ManagedBool shown, const MethodRecord*)
{
    NullCheck(self);
    if (slot < 0 || slot >= Count(self->slotObjects))
        return;
    auto* slotObject = ArrayElement<GameObject_Instance*>(self->slotObjects, slot);
    if (!WidgetKit::Alive(slotObject))
        return;
    Transform_Instance* icon = Transform_Find(WidgetKit::TransformOf(slotObject), Game::Text(kLoadoutSlotIconName), nullptr);
    auto* sprite = WidgetKit::Alive(icon) ? WidgetKit::FindComponent<KitSprite_Instance>(WidgetKit::GameObjectOf(icon), &KitSprite_Class) : nullptr;
    if (sprite != nullptr)
        KitSprite_set_spriteName(sprite, spriteName != nullptr ? spriteName : Game::Text(kLoadoutEmptySlotSprite), nullptr);
    GameObject_SetActive(slotObject, shown != 0 ? 1 : 0, nullptr);
}

int32_t LoadoutScreen_FindSlotOf(void*, PlayerProgress_Instance* progress, int32_t option, const MethodRecord*)
{
    NullCheck(progress);
    for (int32_t slot = 0; slot < Count(progress->equippedSlots); ++slot)
        if (ArrayElement<int32_t>(progress->equippedSlots, slot) == option)
            return slot;
    return -1;
}

GameObject_Instance* LoadoutScreen_GetDefaultControl(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return ObjectOf(self->itemList);
}

void DefineLoadoutScreenClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_StartRoutine_Class, "", "LoadoutScreen/<Start>", &::Object_Class, sizeof(StartRoutine))
        .Sealed()
        .Field("screen", offsetof(StartRoutine, screen), kTypeClass, &LoadoutScreen_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = LoadoutScreen_Instance;
    ManagedClassBuilder builder(image, LoadoutScreen_Class, "", "LoadoutScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("slotObjects", offsetof(T, slotObjects), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("rowToItem", offsetof(T, rowToItem), kTypeGenericInst, WidgetKit::ListClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Field("previewModel", offsetof(T, previewModel), kTypeClass, &Component_Class)
        .Field("itemList", offsetof(T, itemList), kTypeClass, &UiListBuilder_Class)
        .Field("itemsPage", offsetof(T, itemsPage), kTypeClass, &GameObject_Class)
        .Field("colourPickerA", offsetof(T, colourPickerA), kTypeClass, &DecalPicker_Class)
        .Field("colourPickerB", offsetof(T, colourPickerB), kTypeClass, &DecalPicker_Class)
        .Field("statsPanel", offsetof(T, statsPanel), kTypeClass, &StatsPanel_Class)
        .Field("craftNameLabel", offsetof(T, craftNameLabel), kTypeClass, &UILabel_Class)
        .Field("craftCarousel", offsetof(T, craftCarousel), kTypeClass, &Transform_Class)
        .Field("hiddenObject", offsetof(T, hiddenObject), kTypeClass, &GameObject_Class)
        .Field("pages", offsetof(T, pages), kTypeSzArray, ArrayClassOf(&GameObject_Class), kFieldAttrPrivate)
        .Field("pagesRoot", offsetof(T, pagesRoot), kTypeClass, &GameObject_Class)
        .Field("nextPageArrow", offsetof(T, nextPageArrow), kTypeClass, &GameObject_Class)
        .Field("previousPageArrow", offsetof(T, previousPageArrow), kTypeClass, &GameObject_Class)
        .Field("pageIndex", offsetof(T, pageIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("pageTarget", offsetof(T, pageTarget), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("pageBase", offsetof(T, pageBase), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("craftIndex", offsetof(T, craftIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("closeButton", offsetof(T, closeButton), kTypeClass, &GameObject_Class)
        .Method(s_Ctor)
        .Method(s_OnItemClicked)
        .Virtual(kSlotMenuScreenShow, s_Show)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Virtual(kSlotMenuScreenNextPage, s_NextPage)
        .Virtual(kSlotMenuScreenPreviousPage, s_PreviousPage);
    for (MethodRecord& method : s_Clicks)
        builder.Method(method);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
