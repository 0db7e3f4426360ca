#include "Game/Core/ObjectDefinitionWindow.h"
#include <algorithm>
#include "Game/Core/EditorRecords.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/StepRunner.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord ObjectDefinitionWindow_Class;

namespace
{
    using Window = ObjectDefinitionWindow_Instance;

    constexpr const char* kHeading = "Object";
    constexpr const char* kCloseText = "Close";
    constexpr const char* kIdLabel = "Id";
    constexpr const char* kEventLabel = "Event";
    constexpr const char* kTestText = "Test";
    constexpr const char* kMaterialLabel = "Material";
    constexpr const char* kOverridesLabel = "Material for the children too";
    constexpr const char* kNoCollisionLabel = "No collision";
    constexpr const char* kNameLabel = "Name";
    constexpr const char* kDeleteText = "Delete";
    constexpr const char* kSizeLabel = "Size: ";
    constexpr const char* kPositionLabel = "Position";
    constexpr const char* kRotationLabel = "Rotation";
    constexpr const char* kScaleLabel = "Scale";
    constexpr const char* kChildrenHeading = "Parts";
    constexpr const char* kAddText = "Add part";
    constexpr const char* kRemoveText = "Remove";
    constexpr const char* kNoPartText = "(no part)";
    constexpr float kCloseWidth = 100.0f;
    constexpr float kFieldWidth = 150.0f;
    // The rig sits far from the board and the play area.
    const Vector3 kRigPosition{-30000.0f, -40000.0f, 0.0f};

    ManagedArray* None() { return NewLayoutOptions({}); }
    bool Button(const char* text) { return GUILayout_Button(nullptr, Game::Text(text), None(), nullptr) != 0; }
    bool RedButton(const char* text)
    {
        const Color previous = GUI_get_color(nullptr, nullptr);
        GUI_set_color(nullptr, Color_get_red(nullptr, nullptr), nullptr);
        const bool clicked = Button(text);
        GUI_set_color(nullptr, previous, nullptr);
        return clicked;
    }

    int32_t EntryCount(ManagedList* list) { return list != nullptr ? List_get_Count(list) : 0; }
    PaletteEntry_Instance* EntryAt(ManagedList* list, int32_t index)
    {
        return index >= 0 && index < EntryCount(list) ? static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, index)) : nullptr;
    }
    // The primitive library and the part library: the world editor's palettes.
    ManagedList* Primitives(Window* self) { return self->editor != nullptr ? self->editor->primitivePalette : nullptr; }
    ManagedList* Parts(Window* self) { return self->editor != nullptr ? self->editor->objectPalette : nullptr; }
    ManagedList* Presets(Window* self) { return self->editor != nullptr ? self->editor->materialPalette : nullptr; }

    int32_t IndexOfName(ManagedList* list, ManagedString* id)
    {
        for (int32_t i = 0; i < EntryCount(list); ++i)
        {
            PaletteEntry_Instance* entry = EntryAt(list, i);
            if (entry != nullptr && String_op_Equality(nullptr, entry->name, id, nullptr))
                return i;
        }
        return -1;
    }

    // A negative index is the last entry, one past the end the first.
    int32_t Wrap(int32_t index, int32_t count)
    {
        if (count <= 0)
            return -1;
        if (index < 0)
            return count - 1;
        return index >= count ? 0 : index;
    }

    int32_t ChildCount(Window* self) { return self->definition != nullptr ? EntryCount(self->definition->children) : 0; }
    ChildPlacement_Instance* ChildAt(Window* self, int32_t position)
    {
        return position >= 0 && position < ChildCount(self)
                   ? static_cast<ChildPlacement_Instance*>(List_get_Item<ManagedObjectHeader*>(self->definition->children, position))
                   : nullptr;
    }

    Transform_Instance* CameraTransform(Window* self)
    {
        return WidgetKit::Alive(self->previewCamera) ? static_cast<Transform_Instance*>(Component_get_transform(self->previewCamera, nullptr)) : nullptr;
    }

    int32_t DefinitionIndex(Window* self)
    {
        if (self->editor == nullptr || self->editor->world == nullptr || self->definition == nullptr)
            return -1;
        return WorldEditor_FindObjectIndex(self->editor, self->definition->id, nullptr);
    }

    void RefreshEditorEntry(Window* self)
    {
        const int32_t index = DefinitionIndex(self);
        if (index >= 0)
            WorldEditor_UpdateObjectThumbnail(self->editor, index, nullptr);
    }

    void DestroyIfAlive(Object_Instance* object)
    {
        if (WidgetKit::Alive(object))
            Object_Destroy(nullptr, object, nullptr);
    }

    // The definition's events started on the preview's pooled component and its children.
    void TestEvents(Window* self)
    {
        ObjectDefinitionWindow_RebuildPreview(self, nullptr);
        StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
        if (runner == nullptr || !WidgetKit::Alive(self->previewInstance) || self->definition->EventName == nullptr ||
            self->definition->EventName->length == 0)
            return;
        ManagedArray* pieces = GameObject_GetComponentsInChildren(self->previewInstance, TypeFromHandle(&SpawnedObject_Class), 0, nullptr);
        for (int32_t i = 0; pieces != nullptr && i < pieces->GetLength(); ++i)
            StepRunner_TriggerEvent(runner, self->definition->EventName, pieces->At<SpawnedObject_Instance*>(i), -1, 1, nullptr);
    }

    void OnPartPickedHandler(Window* self, int32_t index, const MethodRecord*) { ObjectDefinitionWindow_OnPartPicked(self, index, nullptr); }
    ManagedClassRecord* const s_PickedParameter[] = {&::Int32_Class};
    MethodRecord s_PartPicked = WithParameterClasses(MakeMethod<&OnPartPickedHandler>("PartPicked"), s_PickedParameter);

    void OpenPartPicker(Window* self)
    {
        if (self->editor == nullptr)
            return;
        WorldEditor_OpenPicker(self->editor, Parts(self), 1, NewDelegate(&WorldEditorPickedHandler_Class, self, &s_PartPicked), nullptr);
    }

    void PreviewInput(Window* self)
    {
        if (!WidgetKit::Alive(self->previewCamera))
            return;
        Event_Instance* current = Event_get_current(nullptr, nullptr);
        const int32_t type = Event_get_type(current, nullptr);
        if (type == kEventRepaint)
            self->previewRect = GUILayoutUtility_GetLastRect(nullptr, nullptr);
        if (type != kEventLayout)
            return;
        const Vector2 mouse = Event_get_mousePosition(current, nullptr);
        const Rect& r = self->previewRect;
        if (mouse.x < r.x || mouse.y < r.y || mouse.x >= r.x + r.width || mouse.y >= r.y + r.height)
            return;
        ObjectDefinitionWindow_Zoom(self, InputBinder_GetAxis(nullptr, Game::Text(kControlScrollAxis), nullptr), nullptr);
        if (!Input_GetMouseButton(nullptr, 0, nullptr))
        {
            self->lastMouse = Vector2{0.0f, 0.0f};
            return;
        }
        const Vector3 now3 = Input_get_mousePosition(nullptr, nullptr);
        const Vector2 now{now3.x, now3.y};
        const bool bothSet = (now.x != 0.0f || now.y != 0.0f) && (self->lastMouse.x != 0.0f || self->lastMouse.y != 0.0f);
        if (bothSet && (now.x != self->lastMouse.x || now.y != self->lastMouse.y))
        {
            Transform_Instance* pivot = Transform_get_parent(CameraTransform(self), nullptr);
            if (pivot != nullptr)
                WorldEditor_RotatePivot(nullptr, Component_get_gameObject(pivot, nullptr), now.x - self->lastMouse.x, now.y - self->lastMouse.y, nullptr);
        }
        self->lastMouse = now;
    }

    // The definition's rows; true when the definition was deleted.
    bool DrawDefinitionRows(Window* self)
    {
        WorldObjectDef_Instance* definition = self->definition;
        StepRows::Text(kIdLabel, definition->id, kFieldWidth);
        GUILayout_BeginHorizontal(nullptr, None(), nullptr);
        StepRows::Text(kEventLabel, definition->EventName, kFieldWidth);
        const bool test = Button(kTestText);
        GUILayout_EndHorizontal(nullptr, nullptr);
        if (test)
            TestEvents(self);
        PaletteEntry_Instance* primitive = EntryAt(Primitives(self), self->primitiveIndex);
        if (GUILayout_Button(nullptr, primitive != nullptr ? primitive->name : Game::Text(kNoPartText), None(), nullptr) && self->editor != nullptr)
            WorldEditor_OpenPrimitivePicker(self->editor, nullptr);
        StepRows::Asset(kMaterialLabel, definition->material, 0);
        if (StepRows::Toggle(kOverridesLabel, definition->material_overrides_children))
            ObjectDefinitionWindow_RebuildPreview(self, nullptr);
        StepRows::Toggle(kNoCollisionLabel, definition->no_collision);
        StepRows::Text(kNameLabel, definition->name, kFieldWidth);
        if (RedButton(kDeleteText))
        {
            if (self->editor != nullptr)
                WorldEditor_RemoveObject(self->editor, definition, nullptr);
            return true;
        }
        SpawnedObject_Instance* piece = WidgetKit::Alive(definition->instance)
                                            ? static_cast<SpawnedObject_Instance*>(GameObject_GetComponent(definition->instance, TypeFromHandle(&SpawnedObject_Class), nullptr))
                                            : nullptr;
        float size = WidgetKit::Alive(piece) ? piece->size : 0.0f;
        GUILayout_Label(nullptr, Game::Text(kSizeLabel + Game::Utf8(Single_ToString(&size, nullptr))), None(), nullptr);
        bool changed = StepRows::Vector(kPositionLabel, definition->position);
        changed = StepRows::Vector(kRotationLabel, definition->rotation) || changed;
        changed = StepRows::Vector(kScaleLabel, definition->scale) || changed;
        if (WidgetKit::Alive(piece))
            changed = VirtualCall<ManagedBool>(kSlotSpawnedDrawEditorFields, piece) || changed;
        if (changed)
            ObjectDefinitionWindow_RebuildPreview(self, nullptr);
        return false;
    }

    void DrawChildren(Window* self)
    {
        StepRows::Heading(kChildrenHeading);
        self->childScroll = GUILayout_BeginScrollView(nullptr, self->childScroll, None(), nullptr);
        for (int32_t i = 0; i < ChildCount(self); ++i)
        {
            ChildPlacement_Instance* child = ChildAt(self, i);
            if (child == nullptr)
                continue;
            if (GUILayout_Button(nullptr, child->id != nullptr ? child->id : Game::Text(kNoPartText), None(), nullptr))
            {
                if (i == self->selectedChildIndex)
                    ObjectDefinitionWindow_SelectChild(self, -1, nullptr);
                else
                    ObjectDefinitionWindow_SelectChild(self, i, nullptr);
                break;
            }
            if (i != self->selectedChildIndex)
                continue;
            if (self->selectedChildEntry == -1)
            {
                Game::LogError(kObjectWindowNoChildEntryMessage);
                ObjectDefinitionWindow_SelectChildEntry(self, 0, nullptr);
                break;
            }
            PaletteEntry_Instance* entry = EntryAt(Parts(self), self->selectedChildEntry);
            if (GUILayout_Button(nullptr, entry != nullptr && entry->name != nullptr ? entry->name : Game::Text(kNoPartText), None(), nullptr))
                OpenPartPicker(self);
            bool changed = StepRows::Vector(kRotationLabel, child->rotation);
            changed = StepRows::Vector(kPositionLabel, child->position) || changed;
            changed = StepRows::Vector(kScaleLabel, child->scale) || changed;
            if (changed)
                ObjectDefinitionWindow_RebuildPreview(self, nullptr);
            if (RedButton(kRemoveText))
            {
                ObjectDefinitionWindow_RemoveChild(self, i, nullptr);
                break;
            }
        }
        GUILayout_EndScrollView(nullptr, nullptr);
        if (Button(kAddText))
        {
            self->addPending = 1;
            ObjectDefinitionWindow_SelectChild(self, -1, nullptr);
            self->selectedChildIndex = ChildCount(self);
            OpenPartPicker(self);
        }
    }

    void WindowFunction(Window* self, int32_t windowId, const MethodRecord*) { ObjectDefinitionWindow_DrawContents(self, windowId, nullptr); }
    ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
    MethodRecord s_WindowFunction = WithParameterClasses(MakeMethod<&WindowFunction>("WindowFunction"), s_IntParameter);

    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassRecord* const s_OpenParameters[] = {&WorldEditor_Class, &WorldObjectDef_Class, &::Int32_Class};
    ManagedClassRecord* const s_RectParameter[] = {&Rect_Class};
    ManagedClassRecord* const s_BoolParameter[] = {&::Boolean_Class};
    ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
    ManagedClassRecord* const s_FloatParameter[] = {&::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&ObjectDefinitionWindow_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_Open>("Open"), s_OpenParameters),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_Draw>("Draw"), s_RectParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_DrawContents>("DrawContents"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_Close>("Close"), s_BoolParameter),
        MakeMethod<&ObjectDefinitionWindow_RebuildPreview>("RebuildPreview"),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_SelectPrimitive>("SelectPrimitive"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_OnPrimitivePicked>("OnPrimitivePicked"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_OnMaterialPresetPicked>("OnMaterialPresetPicked"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_OnPartPicked>("OnPartPicked"), s_IntParameter),
        MakeMethod<&ObjectDefinitionWindow_CancelAddChild>("CancelAddChild"),
        MakeMethod<&ObjectDefinitionWindow_CenterPreview>("CenterPreview"),
        MakeMethod<&ObjectDefinitionWindow_CenterPreview>("Update"),
        MakeMethod<&ObjectDefinitionWindow_CenterPreview>("LateUpdate"),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_FindPrimitive>("FindPrimitive", 0, &::Int32_Class), s_StringParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_FindLibraryEntry>("FindLibraryEntry", 0, &::Int32_Class), s_StringParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_SelectChild>("SelectChild"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_SelectChildEntry>("SelectChildEntry"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_RemoveChild>("RemoveChild"), s_IntParameter),
        WithParameterClasses(MakeMethod<&ObjectDefinitionWindow_Zoom>("Zoom"), s_FloatParameter),
    };
}

ObjectDefinitionWindow_Statics* ObjectDefinitionWindowStatics() { return WidgetKit::StaticsOf<ObjectDefinitionWindow_Statics>(ObjectDefinitionWindow_Class); }

void ObjectDefinitionWindow_ctor(Window* self, const MethodRecord*)
{
    NullCheck(self);
    self->selectedChildIndex = -1;
    self->selectedChildEntry = -1;
    self->primitiveIndex = -1;
    self->childScroll = Vector2{0.0f, 0.0f};
}

void ObjectDefinitionWindow_Open(Window* self, WorldEditor_Instance* editor, WorldObjectDef_Instance* definition, int32_t windowId, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(definition);
    self->editor = editor;
    self->windowId = windowId;
    auto* texture = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
    RenderTexture_ctor_Format(texture, kObjectWindowPreviewWidth, kObjectWindowPreviewHeight, kObjectWindowPreviewDepth, kObjectWindowPreviewFormat,
                              nullptr);
    RenderTexture_Create(texture, nullptr);
    self->previewTexture = texture;

    GameObject_Instance* rig = nullptr;
    Component_Instance* camera = nullptr;
    WorldEditor_SpawnCameraRig(nullptr, kRigPosition, &rig, &camera, nullptr);
    self->previewRig = rig;
    if (WidgetKit::Alive(camera))
    {
        self->previewCamera = camera;
        auto* lens = static_cast<Camera_Instance*>(camera);
        Camera_set_targetTexture(lens, texture, nullptr);
        Camera_set_aspect(lens, float(kObjectWindowPreviewWidth) / float(kObjectWindowPreviewHeight), nullptr);
        ObjectDefinitionWindow_Statics* statics = ObjectDefinitionWindowStatics();
        if (statics->previewCameras == nullptr)
            statics->previewCameras = WidgetKit::NewList(&Camera_Class);
        List_Add<ManagedObjectHeader*>(statics->previewCameras, camera);
    }

    self->definition = definition;
    self->primitiveIndex = ObjectDefinitionWindow_FindPrimitive(self, definition->primitive_id, nullptr);
    if (self->primitiveIndex == -1)
    {
        Game::Log(kObjectWindowNoPrimitiveMessage + Game::Utf8(definition->primitive_id));
        ObjectDefinitionWindow_SelectPrimitive(self, 0, nullptr);
    }
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

int32_t ObjectDefinitionWindow_FindPrimitive(Window* self, ManagedString* id, const MethodRecord*)
{
    NullCheck(self);
    return IndexOfName(Primitives(self), id);
}

int32_t ObjectDefinitionWindow_FindLibraryEntry(Window* self, ManagedString* id, const MethodRecord*)
{
    NullCheck(self);
    return IndexOfName(Parts(self), id);
}

void ObjectDefinitionWindow_SelectPrimitive(Window* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    const int32_t chosen = Wrap(index, EntryCount(Primitives(self)));
    PaletteEntry_Instance* entry = EntryAt(Primitives(self), chosen);
    if (entry == nullptr || self->definition == nullptr)
        return;
    self->primitiveIndex = chosen;
    self->definition->primitive_id = entry->name;
    // A new primitive drops the material a previous build resolved.
    if (self->definition->material != nullptr)
        self->definition->material->asset = nullptr;
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

void ObjectDefinitionWindow_OnPrimitivePicked(Window* self, int32_t index, const MethodRecord*) { ObjectDefinitionWindow_SelectPrimitive(self, index, nullptr); }

void ObjectDefinitionWindow_OnMaterialPresetPicked(Window* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= EntryCount(Presets(self)))
    {
        Game::LogError(kObjectWindowPresetMessage + std::to_string(index));
        return;
    }
    PaletteEntry_Instance* preset = EntryAt(Presets(self), index);
    if (preset != nullptr && self->definition != nullptr)
    {
        if (self->definition->material == nullptr)
            self->definition->material = NewAssetLink();
        self->definition->material->name = preset->name;
        self->definition->material->asset = nullptr;
    }
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

void ObjectDefinitionWindow_OnPartPicked(Window* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (self->addPending && self->definition != nullptr)
    {
        self->addPending = 0;
        PaletteEntry_Instance* entry = EntryAt(Parts(self), Wrap(index, EntryCount(Parts(self))));
        List_Add<ManagedObjectHeader*>(self->definition->children, NewChildPlacement(entry != nullptr ? Game::Utf8(entry->name).c_str() : kObjectWindowDefaultPartId));
        ObjectDefinitionWindow_SelectChild(self, ChildCount(self) - 1, nullptr);
        ObjectDefinitionWindow_RebuildPreview(self, nullptr);
    }
    if (self->selectedChild != nullptr)
        ObjectDefinitionWindow_SelectChildEntry(self, index, nullptr);
    else
        Game::LogError(kObjectWindowNoChildMessage);
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

void ObjectDefinitionWindow_CancelAddChild(Window* self, const MethodRecord*)
{
    NullCheck(self);
    self->addPending = 0;
}

void ObjectDefinitionWindow_SelectChild(Window* self, int32_t position, const MethodRecord*)
{
    NullCheck(self);
    self->selectedChild = nullptr;
    self->selectedChildIndex = -1;
    self->selectedChildEntry = -1;
    ChildPlacement_Instance* child = ChildAt(self, position);
    if (child == nullptr)
        return;
    self->selectedChild = child;
    self->selectedChildIndex = position;
    self->selectedChildEntry = ObjectDefinitionWindow_FindLibraryEntry(self, child->id, nullptr);
}

void ObjectDefinitionWindow_SelectChildEntry(Window* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    const int32_t chosen = Wrap(index, EntryCount(Parts(self)));
    PaletteEntry_Instance* entry = EntryAt(Parts(self), chosen);
    if (entry == nullptr || self->selectedChild == nullptr)
        return;
    self->selectedChildEntry = chosen;
    self->selectedChild->id = entry->name;
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

void ObjectDefinitionWindow_RemoveChild(Window* self, int32_t position, const MethodRecord*)
{
    NullCheck(self);
    if (ChildAt(self, position) == nullptr)
        return;
    List_RemoveAt<ManagedObjectHeader*>(self->definition->children, position);
    ObjectDefinitionWindow_SelectChild(self, position, nullptr);
    ObjectDefinitionWindow_RebuildPreview(self, nullptr);
}

void ObjectDefinitionWindow_RebuildPreview(Window* self, const MethodRecord*)
{
    NullCheck(self);
    DestroyIfAlive(self->previewInstance);
    self->previewInstance = nullptr;
    WorldObjectDef_Instance* definition = self->definition;
    WorldData_Instance* world = self->editor != nullptr ? self->editor->world : nullptr;
    if (definition != nullptr && world != nullptr)
        WorldData_BuildObject(world, definition, -1, 1, nullptr, nullptr);
    if (definition != nullptr && WidgetKit::Alive(definition->instance) && WidgetKit::Alive(self->previewRig))
    {
        auto* copy = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, definition->instance, nullptr), &GameObject_Class);
        if (copy != nullptr)
        {
            GameObject_SetActive(copy, 1, nullptr);
            Transform_Instance* transform = WidgetKit::TransformOf(copy);
            Transform_set_parent(transform, WidgetKit::TransformOf(self->previewRig), nullptr);
            if (definition->position != nullptr)
                Transform_set_localPosition(transform, Vector3Data_ToVector3(definition->position, nullptr), nullptr);
            if (definition->rotation != nullptr)
                Transform_set_localEulerAngles(transform, Vector3Data_ToVector3(definition->rotation, nullptr), nullptr);
            self->previewInstance = copy;
        }
    }
    RefreshEditorEntry(self);
}

void ObjectDefinitionWindow_Zoom(Window* self, float axis, const MethodRecord*)
{
    NullCheck(self);
    const float zoom = axis * kObjectWindowZoomFactor;
    Transform_Instance* camera = CameraTransform(self);
    if (zoom == 0.0f || camera == nullptr)
        return;
    Vector3 local = Transform_get_localPosition(camera, nullptr);
    local.z = std::min(kObjectWindowNearestZ, local.z + zoom);
    Transform_set_localPosition(camera, local, nullptr);
}

void ObjectDefinitionWindow_Draw(Window* self, Rect rect, const MethodRecord*)
{
    NullCheck(self);
    if (!self->focused)
    {
        GUI_FocusWindow(nullptr, self->windowId, nullptr);
        self->focused = 1;
    }
    GUI_BringWindowToFront(nullptr, self->windowId, nullptr);
    if (self->editor != nullptr)
        self->editor->modalWindowId = self->windowId;
    GUI_Window(nullptr, self->windowId, rect, NewDelegate(&WindowFunction_Class, self, &s_WindowFunction), String_get_Empty(nullptr, nullptr), nullptr);
}

void ObjectDefinitionWindow_DrawContents(Window* self, int32_t, const MethodRecord*)
{
    NullCheck(self);
    if (self->definition == nullptr)
        return;
    const ManagedBool wasEnabled = GUI_get_enabled(nullptr, nullptr);
    if (self->editor != nullptr && WorldEditor_IsPickerOpen(self->editor, nullptr))
        GUI_set_enabled(nullptr, 0, nullptr);
    if (self->previewTexture != nullptr)
    {
        StepRows::Heading(kHeading);
        Rect heading = GUILayoutUtility_GetLastRect(nullptr, nullptr);
        if (GUI_Button_Text(nullptr, Rect{heading.x, heading.y, kCloseWidth, heading.height}, Game::Text(kCloseText), nullptr))
        {
            GUI_set_enabled(nullptr, wasEnabled, nullptr);
            ObjectDefinitionWindow_Close(self, 1, nullptr);
            return;
        }
    }
    GUILayout_BeginHorizontal(nullptr, None(), nullptr);
    GUILayout_BeginVertical(nullptr, NewLayoutOptions({GUILayout_Width(nullptr, float(kObjectWindowPreviewWidth) + 10.0f, nullptr)}), nullptr);
    const Rect picture = GUILayoutUtility_GetRect_SizeOptions(nullptr, float(kObjectWindowPreviewWidth), float(kObjectWindowPreviewHeight), None(), nullptr);
    if (WidgetKit::Alive(self->previewTexture))
        GUI_DrawTexture(nullptr, picture, self->previewTexture, nullptr);
    PreviewInput(self);
    GUILayout_EndVertical(nullptr, nullptr);
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    const bool deleted = DrawDefinitionRows(self);
    GUILayout_EndVertical(nullptr, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
    if (deleted)
    {
        GUI_set_enabled(nullptr, wasEnabled, nullptr);
        ObjectDefinitionWindow_Close(self, 1, nullptr);
        return;
    }
    DrawChildren(self);
    GUI_set_enabled(nullptr, wasEnabled, nullptr);
}

void ObjectDefinitionWindow_CenterPreview(Window* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->previewInstance) || !WidgetKit::Alive(self->previewRig))
        return;
    Transform_Instance* pivot = Transform_get_parent(CameraTransform(self), nullptr);
    if (pivot == nullptr)
        return;
    Bounds bounds{Transform_get_position(WidgetKit::TransformOf(self->previewInstance), nullptr), Vector3{0.0f, 0.0f, 0.0f}};
    ManagedArray* renderers = GameObject_GetComponentsInChildren(self->previewInstance, TypeFromHandle(&Renderer_Class), 0, nullptr);
    for (int32_t i = 0; renderers != nullptr && i < renderers->GetLength(); ++i)
    {
        auto* renderer = renderers->At<Renderer_Instance*>(i);
        // Line renderers are left out: their bounds follow their points, not the object's shape.
        if (renderer == nullptr || IsAssignableFrom(&LineRenderer_Class, renderer->klass))
            continue;
        Bounds_Encapsulate_Bounds(&bounds, Renderer_get_bounds(renderer, nullptr), nullptr);
    }
    Transform_set_position(pivot, bounds.center, nullptr);
}

void ObjectDefinitionWindow_Close(Window* self, ManagedBool notify, const MethodRecord*)
{
    NullCheck(self);
    ObjectDefinitionWindow_Statics* statics = ObjectDefinitionWindowStatics();
    for (int32_t i = statics->previewCameras != nullptr ? List_get_Count(statics->previewCameras) - 1 : -1; i >= 0; --i)
        if (List_get_Item<ManagedObjectHeader*>(statics->previewCameras, i) == self->previewCamera)
            List_RemoveAt<ManagedObjectHeader*>(statics->previewCameras, i);
    if (WidgetKit::Alive(self->previewCamera))
        Camera_set_targetTexture(static_cast<Camera_Instance*>(self->previewCamera), nullptr, nullptr);
    DestroyIfAlive(self->previewRig);
    self->previewRig = nullptr;
    self->previewCamera = nullptr;
    self->previewInstance = nullptr;
    if (self->previewTexture != nullptr)
    {
        if (WidgetKit::Alive(self->previewTexture))
        {
            RenderTexture_DiscardContents(self->previewTexture, nullptr);
            RenderTexture_Release(self->previewTexture, nullptr);
        }
        self->previewTexture = nullptr;
    }
    if (notify && self->editor != nullptr)
    {
        if (self->editor->objectEditor == self)
            self->editor->objectEditor = nullptr;
        if (self->editor->modalWindowId == self->windowId)
            self->editor->modalWindowId = -1;
        // Back in the object mode's choice of a definition.
        if (self->editor->mode == kEditorModeObjects)
            WorldEditor_OpenObjectPicker(self->editor, nullptr);
    }
    Object_Destroy(nullptr, self, nullptr);
}

void DefineObjectDefinitionWindowClass(ManagedImage* image)
{
    using T = ObjectDefinitionWindow_Instance;
    using S = ObjectDefinitionWindow_Statics;
    ManagedClassBuilder builder(image, ObjectDefinitionWindow_Class, "", "ObjectDefinitionWindow", &MonoBehaviour_Class, sizeof(T));
    builder.Field("editor", offsetof(T, editor), kTypeClass, &WorldEditor_Class, kPrivate)
        .Field("definition", offsetof(T, definition), kTypeClass, &WorldObjectDef_Class, kPrivate)
        .Field("previewTexture", offsetof(T, previewTexture), kTypeClass, &RenderTexture_Class, kPrivate)
        .Field("previewInstance", offsetof(T, previewInstance), kTypeClass, &GameObject_Class, kPrivate)
        .Field("previewRig", offsetof(T, previewRig), kTypeClass, &GameObject_Class, kPrivate)
        .Field("previewCamera", offsetof(T, previewCamera), kTypeClass, &Camera_Class, kPrivate)
        .Field("selectedChild", offsetof(T, selectedChild), kTypeClass, &ChildPlacement_Class, kPrivate)
        .Field("selectedChildIndex", offsetof(T, selectedChildIndex), kTypeI4, &::Int32_Class, kPrivate)
        .Field("selectedChildEntry", offsetof(T, selectedChildEntry), kTypeI4, &::Int32_Class, kPrivate)
        .Field("primitiveIndex", offsetof(T, primitiveIndex), kTypeI4, &::Int32_Class, kPrivate)
        .Field("windowId", offsetof(T, windowId), kTypeI4, &::Int32_Class, kPrivate)
        .Field("previewRect", offsetof(T, previewRect), kTypeValueType, &Rect_Class, kPrivate)
        .Field("lastMouse", offsetof(T, lastMouse), kTypeValueType, &Vector2_Class, kPrivate)
        .Field("childScroll", offsetof(T, childScroll), kTypeValueType, &Vector2_Class, kPrivate)
        .Field("focused", offsetof(T, focused), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("addPending", offsetof(T, addPending), kTypeBoolean, &::Boolean_Class, kPrivate)
        .StaticField("previewCameras", offsetof(S, previewCameras), kTypeClass, WidgetKit::ListClassOf(&Camera_Class), kPrivate)
        .StaticSize(sizeof(S))
        .Method(s_WindowFunction)
        .Method(s_PartPicked);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
