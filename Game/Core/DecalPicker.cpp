#include "Game/Core/DecalPicker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/LocalizedEnumEntry.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord DecalPicker_Class;

namespace
{
    using Picker = DecalPicker_Instance;

    // The live session with its catalogue and record, else null.
    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return nullptr;
        return session;
    }

    Object_Instance* MaterialOf(Behaviour_Instance* projector)
    {
        return WidgetKit::Alive(projector) ? Projector_get_material(static_cast<Projector_Instance*>(projector), nullptr) : nullptr;
    }

    int32_t& SlotOf(Picker* self, PlayerProgress_Instance* record) { return self->secondSlot != 0 ? record->selectionB : record->selectionA; }

    ManagedObjectHeader* Boxed(bool value)
    {
        ManagedBool flag = value ? 1 : 0;
        return BoxValue(&::Boolean_Class, &flag);
    }

    void DecalPicker_ctor(Picker* self, const MethodRecord*)
    {
        NullCheck(self);
        MonoBehaviour_ctor(self, nullptr);
    }

    ManagedClassRecord* const s_Row[] = {&GameObject_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Apply[] = {&Material_Class, &Texture_Class};
    MethodRecord s_Ctor = MakeMethod<&DecalPicker_ctor>(".ctor");
    MethodRecord s_OnRowClicked = WithParameterClasses(MakeMethod<&DecalPicker_OnRowClicked>("OnRowClicked"), s_Row);
    MethodRecord s_Methods[] = {
        MakeMethod<&DecalPicker_Init>("Init"),
        MakeMethod<&DecalPicker_Init>("Start"),
        MakeMethod<&DecalPicker_OnEnable>("OnEnable"),
        MakeMethod<&DecalPicker_Populate>("Populate"),
        MakeMethod<&DecalPicker_SelectList>("SelectList"),
        // The loadout screen's page message.
        MakeMethod<&DecalPicker_SelectList>("FocusList"),
        WithParameterClasses(MakeMethod<&DecalPicker_set_SecondSlot>("set_SecondSlot"), s_Bool),
        WithParameterClasses(MakeMethod<&DecalPicker_ApplyTexture>("ApplyTexture", kMethodStatic), s_Apply),
    };
}

void DecalPicker_Init(Picker* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->initialised == 0)
    {
        self->initialised = 1;
        self->materialA = MaterialOf(self->projectorA);
        self->materialB = MaterialOf(self->projectorB);
        if (GameSession_Instance* session = Session())
        {
            DecalPicker_ApplyTexture(nullptr, self->materialA, DecalPicker_GetSelectionTexture(self, session->progress->selectionA, nullptr), nullptr);
            DecalPicker_ApplyTexture(nullptr, self->materialB, DecalPicker_GetSelectionTexture(self, session->progress->selectionB, nullptr), nullptr);
        }
        self->decalItems = WidgetKit::NewList(&::Int32_Class);
        ManagedArray* names = Enum_GetNames(nullptr, TypeFromHandle(&ProgressionItem_Class), nullptr);
        for (int32_t i = 0; i < int32_t(names->GetLength()); ++i)
            if (Game::Utf8(ArrayElement<ManagedString*>(names, i)).find(kDecalItemMarker) != std::string::npos)
                List_Add<int32_t>(self->decalItems, i);
    }
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    const bool shown = self->secondSlot == 0 || ProgressionCatalog_IsUnlocked(session->progression, session->progress, kItemSelectionB, nullptr) != 0;
    GameObject_SetActive(WidgetKit::GameObjectOf(self), shown ? 1 : 0, nullptr);
}

void DecalPicker_OnEnable(Picker* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->initialised == 0)
        DecalPicker_Init(self, nullptr);
    // The initialisation hides a slot-B picker whose item is locked: nothing to fill then.
    if (GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(self), nullptr) != 0)
        DecalPicker_Populate(self, nullptr);
}

void DecalPicker_Populate(Picker* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->listRoot))
    {
        Game::LogError(kDecalNoListMessage);
        return;
    }
    GameObject_Instance* container = WidgetKit::GameObjectOf(self->listRoot);
    Transform_Instance* containerTransform = WidgetKit::TransformOf(container);
    GameObject_Instance* selected = MenuHub_GetSelectedObject(nullptr, nullptr);
    int32_t remembered = -1;
    for (int32_t i = 0, count = Transform_get_childCount(containerTransform, nullptr); i < count && remembered < 0; ++i)
        if (WidgetKit::Alive(selected) && WidgetKit::GameObjectOf(Transform_GetChild(containerTransform, i, nullptr)) == selected)
            remembered = i;
    GameSession_Instance* session = Session();
    if (session == nullptr || self->decalItems == nullptr)
        return;
    ProgressionCatalog_Instance* catalog = session->progression;
    PlayerProgress_Instance* record = session->progress;
    const int32_t chosen = SlotOf(self, record);
    ManagedList* rows = WidgetKit::NewList(&ListItem_Class);
    self->rowItems = WidgetKit::NewList(&::Int32_Class);
    for (int32_t k = 0; k < List_get_Count(self->decalItems); ++k)
    {
        const int32_t value = List_get_Item<int32_t>(self->decalItems, k);
        ItemDefinition_Instance* definition = ProgressionCatalog_GetItemDefinition(catalog, value, nullptr);
        if (definition == nullptr)
            continue;
        const bool unlocked = ProgressionCatalog_IsUnlocked(catalog, record, value, nullptr) != 0;
        auto* row = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(row, nullptr);
        ListItem_Set(row, Game::Text(kDecalRowSelectedKey), Boxed(value == chosen), nullptr);
        ListItem_Set(row, Game::Text(kDecalRowTextKey), unlocked ? LocalizedEnumEntry_GetTitle(definition, nullptr) : Game::Text(kDecalLockedText), nullptr);
        ListItem_Set(row, Game::Text(kDecalRowIconKey), unlocked ? DecalPicker_GetSelectionTexture(self, value, nullptr) : self->lockedIcon, nullptr);
        if (unlocked)
            ListItem_Set(row, Game::Text(kListClickKey), NewKitClickDelegate(self, &s_OnRowClicked), nullptr);
        List_Add<ListItem_Instance*>(rows, row);
        // Rows skip decals without a definition: each row keeps the item it shows.
        List_Add<int32_t>(self->rowItems, value);
    }
    UiListBuilder_Populate(self->listRoot, rows, nullptr);
    UiListBuilder_WireNavigation(self->listRoot, nullptr);
    if (auto* grid = WidgetKit::FindComponent<KitGrid_Instance>(container, &KitGrid_Class))
        KitGrid_Reposition(grid, nullptr);
    else if (auto* table = WidgetKit::FindComponent<KitTable_Instance>(container, &KitTable_Class))
        KitTable_Reposition(table, nullptr);
    if (remembered >= 0 && remembered < Transform_get_childCount(containerTransform, nullptr))
        MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(Transform_GetChild(containerTransform, remembered, nullptr)), nullptr);
}

void DecalPicker_SelectList(Picker* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->listRoot))
        MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(self->listRoot), nullptr);
}

void DecalPicker_set_SecondSlot(Picker* self, ManagedBool value, const MethodRecord*)
{
    NullCheck(self);
    self->secondSlot = value != 0 ? 1 : 0;
}

void DecalPicker_ApplyTexture(void*, Object_Instance* material, Object_Instance* texture, const MethodRecord*)
{
    if (WidgetKit::Alive(material))
        Material_SetTexture_Name(material, Game::Text(kDecalTextureProperty), texture, nullptr);
}

Object_Instance* DecalPicker_GetSelectionTexture(Picker* self, int32_t selection, const MethodRecord*)
{
    NullCheck(self);
    if (selection == -1)
        return self->defaultTexture;
    GameSession_Instance* session = Session();
    ItemDefinition_Instance* definition = session != nullptr ? ProgressionCatalog_GetItemDefinition(session->progression, selection, nullptr) : nullptr;
    return definition != nullptr ? static_cast<Object_Instance*>(IsInst(definition->asset, &Texture_Class)) : nullptr;
}

void DecalPicker_OnRowClicked(Picker* self, GameObject_Instance* row, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    const int32_t position = UiListBuilder_RowNumber(row);
    if (session == nullptr || self->rowItems == nullptr || position < 0 || position >= List_get_Count(self->rowItems))
        return;
    const int32_t value = List_get_Item<int32_t>(self->rowItems, position);
    // Only unlocked rows carry the click; a call for any other row changes nothing.
    if (ProgressionCatalog_IsUnlocked(session->progression, session->progress, value, nullptr) == 0)
        return;
    int32_t& slot = SlotOf(self, session->progress);
    Object_Instance* material = self->secondSlot != 0 ? self->materialB : self->materialA;
    if (slot == value)
    {
        DecalPicker_ApplyTexture(nullptr, material, self->defaultTexture, nullptr);
        slot = -1;
    }
    else
    {
        DecalPicker_ApplyTexture(nullptr, material, DecalPicker_GetSelectionTexture(self, value, nullptr), nullptr);
        slot = value;
    }
    DecalPicker_Populate(self, nullptr);
}

void DefineDecalPickerClass(ManagedImage* image)
{
    using T = DecalPicker_Instance;
    ManagedClassBuilder builder(image, DecalPicker_Class, "", "DecalPicker", &MonoBehaviour_Class, sizeof(T));
    builder.Field("listRoot", offsetof(T, listRoot), kTypeClass, &UiListBuilder_Class)
        .Field("projectorA", offsetof(T, projectorA), kTypeClass, &Projector_Class)
        .Field("projectorB", offsetof(T, projectorB), kTypeClass, &Projector_Class)
        .Field("materialA", offsetof(T, materialA), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("materialB", offsetof(T, materialB), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Field("secondSlot", offsetof(T, secondSlot), kTypeBoolean, &::Boolean_Class)
        .Field("lockedIcon", offsetof(T, lockedIcon), kTypeClass, &Texture_Class)
        .Field("defaultTexture", offsetof(T, defaultTexture), kTypeClass, &Texture_Class)
        .Field("decalItems", offsetof(T, decalItems), kTypeGenericInst, WidgetKit::ListClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Field("initialised", offsetof(T, initialised), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("rowItems", offsetof(T, rowItems), kTypeGenericInst, WidgetKit::ListClassOf(&::Int32_Class), kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_OnRowClicked);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
