#include "Game/World/WorldListView.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldEntry.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WorldListOwner_Class;
ManagedClassRecord WorldListItem_Class;
ManagedClassRecord WorldListView_Class;

namespace
{
    using View = WorldListView_Instance;

    int32_t Count(View* self) { return self->items != nullptr ? List_get_Count(self->items) : 0; }
    WorldListItem_Instance* ItemAt(View* self, int32_t index) { return List_get_Item<WorldListItem_Instance*>(self->items, index); }

    void Hide(Component_Instance* component)
    {
        if (WidgetKit::Alive(component))
            GameObject_SetActive(WidgetKit::GameObjectOf(component), 0, nullptr);
    }

    void Show(GameObject_Instance* object, bool on)
    {
        if (WidgetKit::Alive(object))
            GameObject_SetActive(object, on ? 1 : 0, nullptr);
    }

    void DestroyCard(WorldListItem_Instance* item)
    {
        if (WidgetKit::Alive(item->card))
            Object_Destroy(nullptr, item->card, nullptr);
        item->card = nullptr;
    }

    // The mode of the menu root's world selection screen (0 without one).
    int32_t ScreenMode()
    {
        WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub();
        return screen != nullptr ? screen->mode : 0;
    }

    void SetValue(ListItem_Instance* values, const char* key, ManagedObjectHeader* value) { ListItem_Set(values, Game::Text(key), value, nullptr); }

    ManagedObjectHeader* Boxed(bool value)
    {
        ManagedBool flag = value ? 1 : 0;
        return BoxValue(&::Boolean_Class, &flag);
    }

    ManagedString* Texts(const char* key) { return TextTable_Get(nullptr, Game::Text(key), 1, nullptr); }

    // The locked message: with a required item, the level whose unlock list holds it.
    ManagedString* LockedMessage(WorldEntry_Instance* entry)
    {
        if (entry->requiredItem == 0)
            return Texts(kTextWorldLockedText);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        const int32_t level = WidgetKit::Alive(session) && WidgetKit::Alive(session->progression)
                                  ? ProgressionCatalog_GetUnlockLevel(session->progression, entry->requiredItem, nullptr)
                                  : -1;
        std::string text = Game::Utf8(Texts(kTextWorldLockedLevel));
        const size_t at = text.find("{0}");
        if (at != std::string::npos)
            text.replace(at, 3, std::to_string(level));
        return Game::Text(text);
    }

    void PlaceCard(View* self, WorldListItem_Instance* item, int32_t index)
    {
        Object_set_name(item->card, Game::Text(std::to_string(index)), nullptr);
        Transform_Instance* transform = WidgetKit::TransformOf(item->card);
        Transform_set_parent(transform, WidgetKit::TransformOf(self->container), nullptr);
        Transform_set_localPosition(transform, Vector3{float(index) * self->spacing, 0.0f, 0.0f}, nullptr);
        Transform_set_localRotation(transform, Quaternion_get_identity(nullptr, nullptr), nullptr);
        Transform_set_localScale(transform, Vector3{1.0f, 1.0f, 1.0f}, nullptr);
    }

    GameObject_Instance* Instantiate(GameObject_Instance* original)
    {
        return static_cast<GameObject_Instance*>(Object_Instantiate(nullptr, original, nullptr));
    }

    MethodRecord s_Ctor = MakeMethod<&WorldListView_ctor>(".ctor");
    MethodRecord s_OnEntryUpdated = MakeMethod<&WorldListView_OnEntryUpdated>("OnEntryUpdated");
    MethodRecord s_OnSelectionChanged = MakeMethodWithoutCode("OnSelectionChanged", kMethodVirtual | kMethodAbstract, 1);
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Flags[] = {&::Boolean_Class, &::Boolean_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldListView_Setup>("Setup"),
        MakeMethod<&WorldListView_Reset>("Reset"),
        MakeMethod<&WorldListView_AddWorld>("AddWorld"),
        MakeMethod<&WorldListView_SelectWorld>("SelectWorld"),
        MakeMethod<&WorldListView_RemoveWorld>("RemoveWorld"),
        MakeMethod<&WorldListView_IndexOf>("IndexOf", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&WorldListView_SetFlags>("SetFlags"), s_Flags),
        MakeMethod<&WorldListView_Refresh>("Refresh"),
        MakeMethod<&WorldListView_Next>("Next"),
        MakeMethod<&WorldListView_Previous>("Previous"),
        WithParameterClasses(MakeMethod<&WorldListView_Move>("Move"), s_Int),
        MakeMethod<&WorldListView_GetSelectedIndex>("GetSelectedIndex", 0, &::Int32_Class),
        MakeMethod<&WorldListView_SetDragOffset>("SetDragOffset"),
        WithParameterClasses(MakeMethod<&WorldListView_SelectIndex>("SelectIndex"), s_Int),
        WithParameterClasses(MakeMethod<&WorldListView_UpdateCard>("UpdateCard"), s_Int),
        MakeMethod<&WorldListView_BuildCardValues>("BuildCardValues", 0, &::Object_Class),
        MakeMethod<&WorldListView_IsNew>("IsNew", 0, &::Boolean_Class),
        MakeMethod<&WorldListView_OnEntryReady>("OnEntryReady"),
        MakeMethod<&WorldListView_Update>("Update"),
        MakeMethod<&WorldListView_MakePlayedKey>("MakePlayedKey", kMethodStatic, &::String_Class),
        MakeMethod<&WorldListView_GetPlayedKey>("GetPlayedKey", kMethodStatic, &::String_Class),
    };
}

void WorldListView_ctor(View* self, const MethodRecord*)
{
    MonoBehaviour_ctor(self, nullptr);
    self->spacing = kWorldListSpacing;
    self->showNewBadges = 1;
    self->items = WidgetKit::NewList(&WorldListItem_Class);
    List_Grow<WorldListItem_Instance*>(self->items, kWorldListCapacity);
}

void WorldListView_Setup(View* self, ManagedObjectHeader* listener, ManagedList* entries, int32_t index, ManagedBool showNewBadges, const MethodRecord*)
{
    NullCheck(self);
    self->showNewBadges = showNewBadges;
    WorldListView_Reset(self, listener, nullptr);
    for (int32_t i = 0, count = entries != nullptr ? List_get_Count(entries) : 0; i < count; ++i)
        WorldListView_AddWorld(self, List_get_Item<WorldEntry_Instance*>(entries, i), 0, nullptr);
    if (index == -1)
        return;
    self->selectedIndex = std::min(index, Count(self) - 1);
    WorldListView_SelectIndex(self, index, nullptr);
}

void WorldListView_Reset(View* self, ManagedObjectHeader* listener, const MethodRecord*)
{
    NullCheck(self);
    self->listener = listener;
    if (WidgetKit::Alive(self->cardTemplate) && GameObject_get_activeSelf(self->cardTemplate, nullptr) != 0)
    {
        if (!WidgetKit::Alive(self->container))
        {
            Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(self->cardTemplate), nullptr);
            self->container = parent != nullptr ? WidgetKit::GameObjectOf(parent) : nullptr;
        }
        UiListBuilder_PrepareTemplate(nullptr, self->cardTemplate, self->cardBindings, nullptr);
    }
    if (WidgetKit::Alive(self->placeholderTemplate) && GameObject_get_activeSelf(self->placeholderTemplate, nullptr) != 0)
        GameObject_SetActive(self->placeholderTemplate, 0, nullptr);
    Hide(self->hiddenOnUse);
    for (int32_t i = 0; i < Count(self); ++i)
        if (WorldListItem_Instance* item = ItemAt(self, i))
            DestroyCard(item);
    List_Clear<WorldListItem_Instance*>(self->items);
}

void WorldListView_AddWorld(View* self, WorldEntry_Instance* entry, ManagedBool select, const MethodRecord*)
{
    NullCheck(self);
    if (WorldListView_IndexOf(self, entry, nullptr) == -1)
    {
        auto* item = static_cast<WorldListItem_Instance*>(NewManagedObject(&WorldListItem_Class));
        item->entry = entry;
        item->cachedState = entry != nullptr ? entry->state : 0;
        List_Add<WorldListItem_Instance*>(self->items, item);
        if (self->selectedIndex == -1)
            self->selectedIndex = 0;
    }
    WorldListView_SelectIndex(self, self->selectedIndex, nullptr);
    if (select != 0)
        WorldListView_SelectWorld(self, entry, nullptr);
}

void WorldListView_SelectWorld(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    const int32_t index = WorldListView_IndexOf(self, entry, nullptr);
    if (index != -1)
        WorldListView_SelectIndex(self, index, nullptr);
}

void WorldListView_RemoveWorld(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    const int32_t index = WorldListView_IndexOf(self, entry, nullptr);
    if (index != -1)
    {
        DestroyCard(ItemAt(self, index));
        List_RemoveAt<WorldListItem_Instance*>(self->items, index);
    }
    WorldListView_SelectIndex(self, self->selectedIndex, nullptr);
}

int32_t WorldListView_IndexOf(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < Count(self); ++i)
    {
        WorldListItem_Instance* item = ItemAt(self, i);
        if (item != nullptr && item->entry == entry)
            return i;
    }
    return -1;
}

void WorldListView_SetFlags(View* self, ManagedBool refreshRequests, ManagedBool refreshCards, const MethodRecord*)
{
    NullCheck(self);
    self->refreshRequests = refreshRequests;
    self->refreshCards = refreshCards;
}

void WorldListView_Refresh(View* self, const MethodRecord*)
{
    NullCheck(self);
    WorldListView_SelectIndex(self, self->selectedIndex, nullptr);
}

void WorldListView_Next(View* self, const MethodRecord*) { WorldListView_Move(self, 1, nullptr); }
void WorldListView_Previous(View* self, const MethodRecord*) { WorldListView_Move(self, -1, nullptr); }

void WorldListView_Move(View* self, int32_t delta, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = Count(self);
    if (count == 0)
        return;
    const int32_t index = std::clamp(self->selectedIndex + delta, 0, count - 1);
    if (index == self->selectedIndex)
        return;
    self->selectedIndex = index;
    WorldListView_SelectIndex(self, index, nullptr);
}

int32_t WorldListView_GetSelectedIndex(View* self, const MethodRecord*)
{
    NullCheck(self);
    return self->selectedIndex;
}

void WorldListView_SetDragOffset(View* self, Vector3 offset, const MethodRecord*)
{
    NullCheck(self);
    self->targetPosition = Vector3{self->basePosition.x + offset.x, self->basePosition.y + offset.y, self->basePosition.z + offset.z};
}

void WorldListView_SelectIndex(View* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    Hide(self->hiddenOnUse);
    if (!WidgetKit::Alive(self->container))
    {
        Game::LogError(kWorldListNoContainerMessage);
        return;
    }
    const int32_t count = Count(self);
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    Show(self->leftArrow, index > 0);
    Show(self->rightArrow, index < count - 1);
    self->selectedWorld = ItemAt(self, index)->entry;
    self->selectedIndex = index;
    self->targetPosition = self->basePosition = Vector3{-(float(index) * self->spacing), 0.0f, 0.0f};
    if (self->listener != nullptr)
        InterfaceCall<void, WorldEntry_Instance*>(&WorldListOwner_Class, kWorldListOwnerOnSelectionChanged, self->listener, self->selectedWorld);
    for (int32_t i = 0; i < Count(self); ++i)
    {
        WorldListItem_Instance* item = ItemAt(self, i);
        if (item == nullptr || item->entry == nullptr)
        {
            Game::LogError(kWorldListNoEntryMessage);
            continue;
        }
        if (item->entry->state == kWorldEntryNotLoaded || self->refreshRequests != 0)
            PlatformServices_LoadWorldPreview(nullptr, item->entry, NewDelegate(&Action1_Class, self, &s_OnEntryUpdated), nullptr);
        WorldListView_UpdateCard(self, i, nullptr);
    }
    self->refreshRequests = 0;
    bool left = false;
    bool right = false;
    for (int32_t i = 0; i < Count(self); ++i)
    {
        WorldListItem_Instance* item = ItemAt(self, i);
        if (item == nullptr || i == self->selectedIndex || WorldListView_IsNew(self, item->entry, nullptr) == 0)
            continue;
        (i < self->selectedIndex ? left : right) = true;
    }
    Show(self->leftNewIndicator, left);
    Show(self->rightNewIndicator, right);
}

void WorldListView_UpdateCard(View* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= Count(self))
    {
        Game::LogError(kWorldListBadIndexMessage + std::to_string(index));
        return;
    }
    WorldListItem_Instance* item = ItemAt(self, index);
    if (item == nullptr || item->entry == nullptr)
    {
        Game::LogError(kWorldListNoEntryMessage);
        return;
    }
    WorldEntry_Instance* entry = item->entry;
    if (entry->state != item->cachedState)
        DestroyCard(item);
    if (entry->state == kWorldEntryPlaceholder)
    {
        if (item->card == nullptr && WidgetKit::Alive(self->placeholderTemplate))
        {
            item->card = Instantiate(self->placeholderTemplate);
            item->cachedState = entry->state;
            PlaceCard(self, item, index);
        }
    }
    else
    {
        const bool fresh = item->card == nullptr && WidgetKit::Alive(self->cardTemplate);
        if (fresh)
            item->card = Instantiate(self->cardTemplate);
        if (item->card != nullptr && (fresh || self->refreshCards != 0))
            UiListBuilder_ApplyBindings(nullptr, static_cast<ListItem_Instance*>(WorldListView_BuildCardValues(self, entry, nullptr)), self->cardBindings,
                                        item->card, nullptr);
        item->cachedState = entry->state;
        if (fresh)
            PlaceCard(self, item, index);
    }
    if (item->card != nullptr)
        GameObject_SetActive(item->card, std::abs(index - self->selectedIndex) < 2 ? 1 : 0, nullptr);
}

ManagedObjectHeader* WorldListView_BuildCardValues(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(entry);
    auto* values = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
    ListItem_ctor(values, nullptr);
    if (GameRules_IsWorldUnlocked(nullptr, entry, nullptr) == 0)
    {
        SetValue(values, kWorldCardPictureKey, nullptr);
        SetValue(values, kWorldCardTitleKey, Texts(kTextWorldLockedTitle));
        SetValue(values, kWorldCardDetailKey, String_get_Empty(nullptr, nullptr));
        SetValue(values, kWorldCardSubtitleKey, LockedMessage(entry));
        SetValue(values, kWorldCardLockedKey, Boxed(true));
        SetValue(values, kWorldCardNewKey, Boxed(false));
        return values;
    }
    // The player's own worlds outside the platform list show their details and best value.
    const bool own = WorldEntry_IsMainCategory(nullptr, entry, nullptr) == 0 && ScreenMode() != 1;
    SetValue(values, kWorldCardPictureKey, entry->picture);
    SetValue(values, kWorldCardTitleKey, entry->title);
    SetValue(values, kWorldCardDetailKey, own ? static_cast<ManagedObjectHeader*>(entry->detailText) : Boxed(false));
    ManagedString* subtitle = entry->description;
    if (own && entry->bestValue >= 0.0f)
    {
        char best[32];
        std::snprintf(best, sizeof(best), "%.1f", double(entry->bestValue));
        subtitle = Game::Text(Game::Utf8(Texts(kTextWorldBestLabel)) + kWorldCardBestSeparator + best + kWorldCardBestEndSeparator +
                              Game::Utf8(entry->description));
    }
    SetValue(values, kWorldCardSubtitleKey, subtitle);
    SetValue(values, kWorldCardLockedKey, Boxed(false));
    if (own)
        SetValue(values, kWorldCardExtraKey, Boxed(true));
    SetValue(values, kWorldCardNewKey, Boxed(WorldListView_IsNew(self, entry, nullptr) != 0));
    return values;
}

ManagedBool WorldListView_IsNew(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    if (self->showNewBadges == 0 || entry == nullptr)
        return 0;
    ManagedString* name = WorldEntry_GetFileName(entry, nullptr);
    for (const char* excluded : kWorldNeverNewNames)
        if (Game::Utf8(name) == excluded)
            return 0;
    if (GameRules_IsWorldUnlocked(nullptr, entry, nullptr) == 0)
        return 0;
    return SaveData_GetInt(nullptr, WorldListView_GetPlayedKey(nullptr, entry, nullptr), 0, nullptr) == 0 ? 1 : 0;
}

void WorldListView_OnEntryUpdated(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < Count(self); ++i)
    {
        WorldListItem_Instance* item = ItemAt(self, i);
        if (item == nullptr || item->entry != entry)
            continue;
        WorldListView_UpdateCard(self, i, nullptr);
        item->cachedState = entry != nullptr ? entry->state : 0;
    }
}

void WorldListView_OnEntryReady(View* self, WorldEntry_Instance* entry, const MethodRecord*)
{
    NullCheck(self);
    if (!MenuObjectActive(WidgetKit::GameObjectOf(self)) || entry == nullptr || entry->state != kWorldEntryLoaded)
        return;
    const int32_t index = WorldListView_IndexOf(self, entry, nullptr);
    if (index != -1)
        WorldListView_UpdateCard(self, index, nullptr);
}

void WorldListView_Update(View* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->container))
        return;
    Transform_Instance* transform = WidgetKit::TransformOf(self->container);
    const Vector3 from = Transform_get_localPosition(transform, nullptr);
    const Vector3 to = self->targetPosition;
    if (from.x == to.x && from.y == to.y && from.z == to.z)
        return;
    const float t = std::min(VEXEL_ICALL(Time_get_deltaTime)() * kWorldListSlideRate, 1.0f);
    Vector3 next{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
    const float dx = to.x - next.x, dy = to.y - next.y, dz = to.z - next.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1.0f)
        next = to;
    Transform_set_localPosition(transform, next, nullptr);
}

ManagedString* WorldListView_MakePlayedKey(void*, ManagedString* worldId, const MethodRecord*)
{
    return String_Concat(nullptr, Game::Text(kPlayedKeyPrefix), worldId, nullptr);
}

ManagedString* WorldListView_GetPlayedKey(void*, WorldEntry_Instance* entry, const MethodRecord*)
{
    ManagedString* worldId = PlatformServices_IsAvailable(nullptr, nullptr) != 0 ? PlatformServices_GetWorldId(nullptr, entry, nullptr)
                                                                                : WorldEntry_GetFileName(entry, nullptr);
    return WorldListView_MakePlayedKey(nullptr, worldId, nullptr);
}

void DefineWorldListViewClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, WorldListOwner_Class, "", "WorldListOwner", nullptr, 0).Interface().Method(s_OnSelectionChanged);
    using I = WorldListItem_Instance;
    ManagedClassBuilder(image, WorldListItem_Class, "", "WorldListItem", &::Object_Class, sizeof(I))
        .Field("card", offsetof(I, card), kTypeClass, &GameObject_Class)
        .Field("entry", offsetof(I, entry), kTypeClass, &WorldEntry_Class)
        .Field("cachedState", offsetof(I, cachedState), kTypeI4, &::Int32_Class);
    using T = View;
    ManagedClassBuilder builder(image, WorldListView_Class, "", "WorldListView", &MonoBehaviour_Class, sizeof(T));
    builder.Field("cardTemplate", offsetof(T, cardTemplate), kTypeClass, &GameObject_Class)
        .Field("placeholderTemplate", offsetof(T, placeholderTemplate), kTypeClass, &GameObject_Class)
        .Field("spacing", offsetof(T, spacing), kTypeR4, &::Single_Class)
        .Field("refreshRequests", offsetof(T, refreshRequests), kTypeBoolean, &::Boolean_Class)
        .Field("refreshCards", offsetof(T, refreshCards), kTypeBoolean, &::Boolean_Class)
        .Field("hiddenOnUse", offsetof(T, hiddenOnUse), kTypeClass, &Component_Class)
        .Field("cardBindings", offsetof(T, cardBindings), kTypeSzArray, ArrayClassOf(&ListBinding_Class))
        .Field("leftArrow", offsetof(T, leftArrow), kTypeClass, &GameObject_Class)
        .Field("rightArrow", offsetof(T, rightArrow), kTypeClass, &GameObject_Class)
        .Field("leftNewIndicator", offsetof(T, leftNewIndicator), kTypeClass, &GameObject_Class)
        .Field("rightNewIndicator", offsetof(T, rightNewIndicator), kTypeClass, &GameObject_Class)
        .Field("selectedIndex", offsetof(T, selectedIndex), kTypeI4, &::Int32_Class)
        .Field("showNewBadges", offsetof(T, showNewBadges), kTypeBoolean, &::Boolean_Class)
        .Field("targetPosition", offsetof(T, targetPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("basePosition", offsetof(T, basePosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("selectedWorld", offsetof(T, selectedWorld), kTypeClass, &WorldEntry_Class)
        .Field("listener", offsetof(T, listener), kTypeClass, &WorldListOwner_Class, kFieldAttrPrivate)
        .Field("container", offsetof(T, container), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("items", offsetof(T, items), kTypeGenericInst, WidgetKit::ListClassOf(&WorldListItem_Class), kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_OnEntryUpdated);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
