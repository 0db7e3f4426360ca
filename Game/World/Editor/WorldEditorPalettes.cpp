// The world editor's object definitions, palettes and picker: the selection used for placing and
// its cursor, adding and removing definitions (every pattern cell re-mapped by id), the three
// palettes of pictures, the picker's state and what a pick does, and the material pick routine.
#include "Game/Core/ObjectDefinitionWindow.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Game/World/Steps/StepRegistry.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;
using namespace WorldEditorParts;

ManagedClassRecord WorldEditorPickMaterialRoutine_Class;

namespace
{
    constexpr const char* kRemapMissingMessage = "WorldEditor: a cell's definition is gone; the cell now names none: object index ";
    constexpr const char* kNoObjectEditorIndexMessage = "WorldEditor: no object definition to edit at index ";
    constexpr const char* kMaterialSkippedMessage = "WorldEditor: the material has no material or texture property and is left out: ";
    constexpr const char* kPrimitiveWithoutEditorMessage = "WorldEditor: a primitive was picked without an open object editor.";

    ManagedDictionary* NewObjectNames(WorldEditor_Instance* self)
    {
        // The dictionary has no clear: a fresh one of the same type.
        return static_cast<ManagedDictionary*>(CreateInstanceOfClass(self->objectNames->klass));
    }

    int32_t PaletteCount(ManagedList* list) { return list != nullptr ? List_get_Count(list) : 0; }

    ObjectDefinitionWindow_Instance* ObjectEditor(WorldEditor_Instance* self)
    {
        return WidgetKit::Alive(self->objectEditor) ? static_cast<ObjectDefinitionWindow_Instance*>(self->objectEditor) : nullptr;
    }

    // The thumbnails of the object and primitive palettes are the editor's own read-back textures:
    // an entry that goes takes its picture with it (the material palette's are the materials').
    void DestroyPicture(PaletteEntry_Instance* entry)
    {
        if (entry != nullptr && WidgetKit::Alive(entry->texture))
            Object_Destroy(nullptr, entry->texture, nullptr);
    }
    void DestroyPictures(ManagedList* list)
    {
        for (int32_t k = 0; k < PaletteCount(list); ++k)
            DestroyPicture(static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, k)));
    }
    PaletteEntry_Instance* PaletteAt(ManagedList* list, int32_t k)
    {
        return k >= 0 && k < PaletteCount(list) ? static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, k)) : nullptr;
    }

    // The material pick: the material palette shown until the picker closes, then the picked value
    // sent to the target.
    struct PickMaterialRoutine : ManagedObjectHeader
    {
        WorldEditor_Instance* editor;
        Component_Instance* target;
        ManagedString* messageName;
        AssetLink_Instance* link;
        int32_t state;
        ManagedObjectHeader* current;
    };

    ManagedBool PickMaterial_MoveNext(PickMaterialRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        WorldEditor_Instance* editor = self->editor;
        self->current = nullptr;
        if (self->state == 0)
        {
            editor->pickerList = editor->materialPalette;
            editor->materialTarget = self->link;
            self->state = 1;
        }
        if (self->state == 1)
        {
            if (editor->pickerList != nullptr)
                return 1;
            if (WidgetKit::Alive(self->target))
                Component_SendMessage_Value(self->target, self->messageName, editor->pickedValue, nullptr);
            editor->materialTarget = nullptr;
            self->state = 2;
        }
        return 0;
    }
    ManagedObjectHeader* PickMaterial_get_Current(PickMaterialRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void PickMaterial_Reset(PickMaterialRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_MoveNext = MakeMethod<&PickMaterial_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&PickMaterial_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&PickMaterial_Reset>("Reset", kMethodVirtual);
}

void WorldEditor_SelectObject(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    self->selectedObject = index;
    PaletteEntry_Instance* entry = index >= 0 && index < DefinitionCount(self) ? PaletteAt(self->objectPalette, index) : nullptr;
    self->selectedName = entry != nullptr && entry->name != nullptr ? entry->name : Game::Text("");
    WorldEditor_UpdateCursor(self, nullptr);
}

GameObject_Instance* WorldEditor_GetSelectedTemplate(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (String_IsNullOrEmpty(nullptr, self->statusText, nullptr) == 0 || self->world == nullptr)
        return nullptr;
    WorldObjectDef_Instance* definition = DefinitionAt(self, self->selectedObject);
    return definition != nullptr && WidgetKit::Alive(definition->instance) ? definition->instance : nullptr;
}

void WorldEditor_UpdateCursor(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->cursor))
        Object_Destroy(nullptr, self->cursor, nullptr);
    self->cursor = nullptr;
    if (GameObject_Instance* source = WorldEditor_GetSelectedTemplate(self, nullptr))
    {
        self->cursor = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, source, nullptr), &GameObject_Class);
        WorldEditor_ActivateObject(nullptr, self->cursor, nullptr);
        Object_set_name(self->cursor, String_Concat(nullptr, Object_get_name(self->cursor, nullptr), Game::Text(kEditorCursorSuffix), nullptr), nullptr);
        GameObject_SetActive(self->cursor, 1, nullptr);
        return;
    }
    const bool refused = String_IsNullOrEmpty(nullptr, self->statusText, nullptr) == 0;
    self->cursor = WorldEditor_SpawnMarker(self, refused ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f}, nullptr);
}

GameObject_Instance* WorldEditor_SpawnMarker(WorldEditor_Instance* self, Color color, const MethodRecord*)
{
    NullCheck(self);
    const float half = kEditorCellSize * 0.5f;
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor(holder, nullptr);
    if (!WidgetKit::Alive(self->markerPrefab))
        return holder;
    auto* marker = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, self->markerPrefab, nullptr), &GameObject_Class);
    if (marker == nullptr)
        return holder;
    Transform_Instance* transform = WidgetKit::TransformOf(marker);
    Transform_set_parent(transform, WidgetKit::TransformOf(holder), nullptr);
    Transform_set_localPosition(transform, Vector3{-half, 0.0f, -half}, nullptr);
    ManagedArray* renderers = GameObject_GetComponentsInChildren(marker, TypeFromHandle(&Renderer_Class), 1, nullptr);
    if (renderers != nullptr && renderers->GetLength() > 0)
        if (auto* renderer = ArrayElement<Renderer_Instance*>(renderers, 0); WidgetKit::Alive(renderer))
            if (Object_Instance* material = Renderer_get_material(renderer, nullptr))
                Material_set_color(material, color, nullptr);
    return holder;
}

ManagedBool WorldEditor_IsValidObjectIndex(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    return index >= 0 && index < DefinitionCount(self) ? 1 : 0;
}

void WorldEditor_RefillObjectNames(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->objectNames = NewObjectNames(self);
    for (int32_t i = 0; i < DefinitionCount(self); ++i)
        if (WorldObjectDef_Instance* definition = DefinitionAt(self, i))
            Dictionary_set_Item<int32_t, ManagedString*>(self->objectNames, i, definition->id);
}

ManagedString* WorldEditor_DefaultObjectName(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t n = 1;; ++n)
    {
        ManagedString* name = Game::Text(std::string(kEditorDefaultObjectName) + " " + std::to_string(n));
        if (WorldEditor_FindObjectIndex(self, name, nullptr) < 0)
            return name;
    }
}

void WorldEditor_AddObject(WorldEditor_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->world);
    // An empty id marks a definition that is never built: a new object left unnamed (the dialog's
    // field cannot be typed into on a touch screen) takes the first free default name instead, so
    // what is placed with it is built in a run too.
    if (name == nullptr || name->length == 0)
        name = WorldEditor_DefaultObjectName(self, nullptr);
    WorldObjectDef_Instance* definition = NewWorldObjectDef("");
    definition->id = name;
    List_Add<ManagedObjectHeader*>(self->world->objects, definition);
    const int32_t index = DefinitionCount(self) - 1;
    Dictionary_set_Item<int32_t, ManagedString*>(self->objectNames, index, name);
    WorldEditor_OpenObjectEditor(self, index, nullptr);
}

void WorldEditor_OpenObjectEditor(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= DefinitionCount(self))
    {
        Game::LogError(kNoObjectEditorIndexMessage + std::to_string(index));
        return;
    }
    // One window at a time: an open one gives way without reopening the picker.
    WorldEditor_CloseObjectEditor(self, nullptr);
    GameObject_Instance* holder = WidgetKit::GameObjectOf(self);
    auto* window = static_cast<ObjectDefinitionWindow_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&ObjectDefinitionWindow_Class), nullptr));
    if (window == nullptr)
        return;
    self->objectEditor = window;
    ObjectDefinitionWindow_Open(window, self, DefinitionAt(self, index), kEditorObjectEditorWindowId, nullptr);
}

void WorldEditor_CloseObjectEditor(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    ObjectDefinitionWindow_Instance* window = ObjectEditor(self);
    self->objectEditor = nullptr;
    if (self->modalWindowId == kEditorObjectEditorWindowId)
        self->modalWindowId = -1;
    if (window != nullptr)
        ObjectDefinitionWindow_Close(window, 0, nullptr);
}

void WorldEditor_ReleasePalettes(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyPictures(self->objectPalette);
    DestroyPictures(self->primitivePalette);
    List_Clear<ManagedObjectHeader*>(self->objectPalette);
    List_Clear<ManagedObjectHeader*>(self->primitivePalette);
    List_Clear<ManagedObjectHeader*>(self->materialPalette);
}

void WorldEditor_RemoveObjectAt(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= DefinitionCount(self))
        return;
    List_RemoveAt<ManagedObjectHeader*>(self->world->objects, index);
    if (index < PaletteCount(self->objectPalette))
    {
        DestroyPicture(PaletteAt(self->objectPalette, index));
        List_RemoveAt<ManagedObjectHeader*>(self->objectPalette, index);
    }
    for (int32_t p = 0; p < PatternCount(self); ++p)
    {
        PatternData_Instance* pattern = PatternAt(self, p);
        for (int32_t position = 0; position < CellCount(pattern); ++position)
        {
            PatternCell_Instance* cell = CellAt(pattern, position);
            if (cell == nullptr)
                continue;
            ManagedString* id = nullptr;
            const bool known = Dictionary_TryGetValue<int32_t, ManagedString*>(self->objectNames, cell->objectIndex, &id) != 0;
            const int32_t previous = cell->objectIndex;
            cell->objectIndex = known ? WorldEditor_FindObjectIndex(self, id, nullptr) : -1;
            if (cell->objectIndex < 0)
                Game::Log(kRemapMissingMessage + std::to_string(previous));
        }
    }
    WorldEditor_RefillObjectNames(self, nullptr);
}

void WorldEditor_RemoveObject(WorldEditor_Instance* self, WorldObjectDef_Instance* definition, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < DefinitionCount(self); ++i)
        if (DefinitionAt(self, i) == definition)
        {
            WorldEditor_RemoveObjectAt(self, i, nullptr);
            return;
        }
}

int32_t WorldEditor_FindObjectIndex(WorldEditor_Instance* self, ManagedString* id, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < DefinitionCount(self); ++i)
        if (WorldObjectDef_Instance* definition = DefinitionAt(self, i); definition != nullptr && String_op_Equality(nullptr, definition->id, id, nullptr) != 0)
            return i;
    return -1;
}

void WorldEditor_BuildObjectPalette(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyPictures(self->objectPalette);
    List_Clear<ManagedObjectHeader*>(self->objectPalette);
    for (int32_t i = 0; i < DefinitionCount(self); ++i)
    {
        WorldObjectDef_Instance* definition = DefinitionAt(self, i);
        if (definition == nullptr)
        {
            List_Add<ManagedObjectHeader*>(self->objectPalette, NewPaletteEntry(Game::Text(""), nullptr));
            continue;
        }
        GameObject_Instance* built = WorldData_BuildObject(self->world, definition, -1, 1, nullptr, nullptr);
        Object_Instance* texture = WidgetKit::Alive(built) ? WorldEditor_RenderThumbnail(self, built, DefinitionOffset(definition), nullptr) : nullptr;
        List_Add<ManagedObjectHeader*>(self->objectPalette, NewPaletteEntry(definition->id, texture));
    }
    List_Add<ManagedObjectHeader*>(self->objectPalette, NewPaletteEntry(Game::Text(kEditorNewObjectName), nullptr));
}

void WorldEditor_BuildPalettes(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    // A world opened again lists the materials once.
    List_Clear<ManagedObjectHeader*>(self->materialPalette);
    if (registry != nullptr && registry->materials != nullptr)
    {
        for (int32_t i = 0; i < List_get_Count(registry->materials); ++i)
        {
            auto* entry = static_cast<MaterialRegistryEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(registry->materials, i));
            if (entry == nullptr)
                continue;
            if (WidgetKit::Alive(entry->asset) && String_IsNullOrEmpty(nullptr, entry->textureProperty, nullptr) == 0)
                List_Add<ManagedObjectHeader*>(self->materialPalette, NewPaletteEntry(entry->name, Material_GetTexture_Name(entry->asset, entry->textureProperty, nullptr)));
            else if (entry->name != nullptr && Game::Utf8(entry->name) == kEditorDefaultMaterialName)
                List_Add<ManagedObjectHeader*>(self->materialPalette, NewPaletteEntry(entry->name, nullptr));
            else
                Game::LogError(kMaterialSkippedMessage + Game::Utf8(entry->name));
        }
    }
    if (registry != nullptr && registry->prefabs != nullptr && PaletteCount(self->primitivePalette) == 0)
    {
        for (int32_t i = 0; i < List_get_Count(registry->prefabs); ++i)
        {
            auto* entry = static_cast<RegistryEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(registry->prefabs, i));
            if (entry == nullptr)
                continue;
            auto* prefab = IsInst<GameObject_Instance>(entry->asset, &GameObject_Class);
            Object_Instance* texture = WidgetKit::Alive(prefab) ? WorldEditor_RenderThumbnail(self, prefab, Vector3{}, nullptr) : nullptr;
            List_Add<ManagedObjectHeader*>(self->primitivePalette, NewPaletteEntry(entry->name, texture));
        }
    }
    WorldEditor_BuildObjectPalette(self, nullptr);
}

void WorldEditor_UpdateObjectThumbnail(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    WorldObjectDef_Instance* definition = DefinitionAt(self, index);
    if (definition == nullptr || !WidgetKit::Alive(definition->instance) || index >= PaletteCount(self->objectPalette))
        return;
    Object_Instance* texture = WorldEditor_RenderThumbnail(self, definition->instance, DefinitionOffset(definition), nullptr);
    DestroyPicture(PaletteAt(self->objectPalette, index));
    List_set_Item<ManagedObjectHeader*>(self->objectPalette, index, NewPaletteEntry(definition->id, texture));
}

void WorldEditor_OpenPicker(WorldEditor_Instance* self, ManagedList* list, ManagedBool closeButton, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    self->pickerList = list;
    self->pickerCloseButton = closeButton;
    self->picked = callback;
}

void WorldEditor_ClosePicker(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->pickerList == nullptr)
        return;
    self->pickerList = nullptr;
    if (ObjectDefinitionWindow_Instance* window = ObjectEditor(self))
        ObjectDefinitionWindow_CancelAddChild(window, nullptr);
}

ManagedBool WorldEditor_IsPickerOpen(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->pickerList != nullptr ? 1 : 0;
}

void WorldEditor_OpenObjectPicker(WorldEditor_Instance* self, const MethodRecord*)
{
    WorldEditor_BuildObjectPalette(self, nullptr);
    WorldEditor_OpenPicker(self, self->objectPalette, 0, nullptr, nullptr);
}

void WorldEditor_OpenPrimitivePicker(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_OpenPicker(self, self->primitivePalette, 1, nullptr, nullptr);
}

void WorldEditor_ShowPrimitivePalette(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->pickerList = self->primitivePalette;
}

void WorldEditor_ApplyPick(WorldEditor_Instance* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (self->pickerList != nullptr && self->pickerList == self->objectPalette)
    {
        if (self->mode == kEditorModeObjects)
        {
            if (index == PaletteCount(self->objectPalette) - 1)
            {
                self->newObjectDialog = 1;
                self->newObjectName = Game::Text("");
            }
            else if (ObjectDefinitionWindow_Instance* window = ObjectEditor(self))
            {
                // The window's part picker subscribes its own pick: it is told once.
                if (self->picked == nullptr)
                    ObjectDefinitionWindow_OnPartPicked(window, index, nullptr);
            }
            else
                WorldEditor_OpenObjectEditor(self, index, nullptr);
        }
        else if (self->mode == kEditorModePatterns)
            WorldEditor_SelectObject(self, index, nullptr);
    }
    else if (self->pickerList != nullptr && self->pickerList == self->materialPalette && self->materialTarget != nullptr)
    {
        if (PaletteEntry_Instance* entry = PaletteAt(self->materialPalette, index))
        {
            self->materialTarget->name = entry->name;
            StepRegistry_Instance* registry = StepRegistry_FindInScene();
            self->materialTarget->asset = registry != nullptr ? StepRegistry_FindMaterial(registry, entry->name, nullptr) : nullptr;
            self->pickedValue = entry->name;
        }
        if (ObjectDefinitionWindow_Instance* window = ObjectEditor(self))
            ObjectDefinitionWindow_OnMaterialPresetPicked(window, index, nullptr);
    }
    else if (self->pickerList != nullptr && self->pickerList == self->primitivePalette)
    {
        if (ObjectDefinitionWindow_Instance* window = ObjectEditor(self))
            ObjectDefinitionWindow_OnPrimitivePicked(window, index, nullptr);
        else
            Game::LogError(kPrimitiveWithoutEditorMessage);
    }
    if (self->picked != nullptr)
        InvokeDelegate<void, int32_t>(self->picked, index);
}

void WorldEditor_SetHoveredName(WorldEditor_Instance* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    if (String_op_Equality(nullptr, self->hoveredName, name, nullptr) == 0)
        self->hoveredName = name;
}

void WorldEditor_add_Picked(WorldEditor_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->picked = DelegateCombine(self->picked, handler);
}

void WorldEditor_remove_Picked(WorldEditor_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->picked = DelegateRemove(self->picked, handler);
}

ManagedObjectHeader* WorldEditor_PickMaterial(WorldEditor_Instance* self, Component_Instance* target, ManagedString* messageName, AssetLink_Instance* link,
                                              const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<PickMaterialRoutine*>(NewManagedObject(&WorldEditorPickMaterialRoutine_Class));
    routine->editor = self;
    routine->target = target;
    routine->messageName = messageName;
    routine->link = link;
    return routine;
}

Object_Instance* WorldEditor_GetMaterialTexture(void*, WorldObjectDef_Instance* definition, const MethodRecord*)
{
    return definition != nullptr ? WorldEditor_GetLinkTexture(nullptr, definition->material, nullptr) : nullptr;
}

Object_Instance* WorldEditor_GetLinkTexture(void*, AssetLink_Instance* link, const MethodRecord*)
{
    if (link == nullptr)
        return nullptr;
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    MaterialRegistryEntry_Instance* entry = registry != nullptr ? StepRegistry_FindMaterialEntry(registry, link->name, nullptr) : nullptr;
    if (entry == nullptr || !WidgetKit::Alive(entry->asset) || String_IsNullOrEmpty(nullptr, entry->textureProperty, nullptr) != 0)
        return nullptr;
    return Material_GetTexture_Name(entry->asset, entry->textureProperty, nullptr);
}

void DefineWorldEditorPaletteRoutines(ManagedImage* image)
{
    using R = PickMaterialRoutine;
    ManagedClassBuilder(image, WorldEditorPickMaterialRoutine_Class, "", "WorldEditor/<PickMaterial>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("editor", offsetof(R, editor), kTypeClass, &WorldEditor_Class, kFieldAttrPrivate)
        .Field("target", offsetof(R, target), kTypeClass, &Component_Class, kFieldAttrPrivate)
        .Field("messageName", offsetof(R, messageName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("link", offsetof(R, link), kTypeClass, &AssetLink_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
