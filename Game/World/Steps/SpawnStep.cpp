#include "Game/World/Steps/SpawnStep.h"
#include <algorithm>
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldController.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SpawnStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;
    ManagedClassRecord s_Lifetime_Class;

    // Waits the lifetime on the copy, then hands a live copy that is not yet back in its pool back.
    struct LifetimeRoutine : StepRoutine
    {
        SpawnedObject_Instance* copy;
        int32_t index;
        float lifetime;
    };

    ManagedBool Lifetime_MoveNext(LifetimeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            self->current = NewStepWait(self->lifetime);
            return 1;
        }
        self->current = nullptr;
        if (self->state++ != 1)
            return 0;
        SpawnedObject_Instance* copy = self->copy;
        WorldController_Instance* controller = WorldControllerStatics()->current;
        if (!WidgetKit::Alive(copy) || copy->recycled != 0 || !WidgetKit::Alive(controller))
            return 0;
        Transform_set_parent(WidgetKit::TransformOf(copy), nullptr, nullptr);
        WorldController_Recycle(controller, copy, self->index, 1, 0, nullptr);
        return 0;
    }

    void Spawn(SpawnStep_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        GameObject_Instance* relative = Step_ResolveTarget(nullptr, step->relativeTo, StepOwnerObject(owner), contextId, nullptr);
        if (!WidgetKit::Alive(relative))
            relative = nullptr;
        ManagedString* id = step->objectRef != nullptr ? step->objectRef->objectID : nullptr;
        if (id == nullptr)
        {
            Game::LogError(kSpawnNoObjectIdMessage);
            return;
        }
        WorldController_Instance* controller = WorldControllerStatics()->current;
        if (!WidgetKit::Alive(controller) || controller->world == nullptr)
            return;
        WorldData_Instance* world = controller->world;
        const int32_t index = WorldData_IndexOfObject(world, id, nullptr);
        if (index < 0)
        {
            Game::LogWarning(kSpawnUnknownObjectMessage + Game::Utf8(id));
            return;
        }
        auto* definition = static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(world->objects, index));
        if (definition == nullptr || !WidgetKit::Alive(definition->instance))
        {
            Game::LogError(kSpawnNoTemplateMessage + Game::Utf8(id));
            return;
        }
        const Vector3 offset = step->offset != nullptr ? Vector3{step->offset->x, step->offset->y, step->offset->z} : Vector3{0.0f, 0.0f, 0.0f};
        Vector3 position = offset;
        Quaternion rotation = Quaternion_get_identity(nullptr, nullptr);
        Transform_Instance* relativeTransform = relative != nullptr ? WidgetKit::TransformOf(relative) : nullptr;
        if (relativeTransform != nullptr)
        {
            rotation = Quaternion_op_Multiply(nullptr, Transform_get_rotation(relativeTransform, nullptr),
                                              Transform_get_rotation(WidgetKit::TransformOf(definition->instance), nullptr), nullptr);
            position = StepAdd(Transform_get_position(relativeTransform, nullptr), Transform_TransformDirection(relativeTransform, offset, nullptr));
        }
        SpawnedObject_Instance* copy = WorldController_SpawnFromPool(controller, index, 1, position, rotation, nullptr);
        if (!WidgetKit::Alive(copy))
        {
            Game::LogError(kSpawnFailedMessage + Game::Utf8(id));
            return;
        }
        copy->spawned = 1;
        GameObject_Instance* copyObject = Component_get_gameObject(copy, nullptr);
        WorldController_AddLooseObject(controller, copyObject, nullptr);
        if (step->spawnedObjectName != nullptr && step->spawnedObjectName->length > 0)
            Object_set_name(copyObject, Game::Text(Game::Utf8(step->spawnedObjectName) + std::to_string(contextId)), nullptr);
        else if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
            Object_set_name(copyObject, Game::Text(Game::Utf8(definition->name) + kSpawnDebugNameSeparator + Game::Utf8(definition->id) + kSpawnDebugNameClose),
                            nullptr);
        if (step->attachToRelativeObj != 0 && relativeTransform != nullptr)
        {
            Transform_set_parent(WidgetKit::TransformOf(copy), relativeTransform, nullptr);
            if (auto* holder = WidgetKit::FindComponentInParents<SpawnedObject_Instance>(relative, &SpawnedObject_Class))
            {
                SpawnedObject_AttachObject(holder, copy, nullptr);
                copy->returnable = 1;
            }
        }
        if (step->spawnFireEvent != nullptr && step->spawnFireEvent->length > 0)
        {
            if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
                StepRunner_TriggerEvent(runner, step->spawnFireEvent, copy, -1, 1, nullptr);
        }
        if (step->lifetime > 0.0f)
        {
            auto* routine = static_cast<LifetimeRoutine*>(NewManagedObject(&s_Lifetime_Class));
            routine->copy = copy;
            routine->index = index;
            routine->lifetime = step->lifetime;
            MonoBehaviour_StartCoroutine(copy, routine, nullptr);
        }
    }

    ManagedBool Run_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
            Spawn(static_cast<SpawnStep_Instance*>(self->step), self->owner, self->contextId);
        return 0;
    }

    void SpawnStep_ctor(SpawnStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->offset = NewVector3Data(0, 0, 0);
        self->objectRef = static_cast<ObjectRef_Instance*>(NewStepRecord(&ObjectRef_Class));
        self->relativeTo = NewStepTarget(kTargetOwner);
        self->attachToRelativeObj = 1;
        self->spawnedObjectName = String_get_Empty(nullptr, nullptr);
        self->lifetime = 30.0f;
        self->spawnFireEvent = String_get_Empty(nullptr, nullptr);
    }
    ManagedObjectHeader* SpawnStep_Execute(SpawnStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<StepRoutine>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&SpawnStep_ctor>(".ctor");
    // The object picker's choice: the picked definition's id becomes the one to spawn (the
    // new-object entry, past the definitions, changes nothing).
    void SpawnStep_OnObjectPicked(SpawnStep_Instance* self, int32_t index, const MethodRecord*)
    {
        NullCheck(self);
        WorldEditor_Instance* editor = WorldEditor_OfSession();
        WorldObjectDef_Instance* definition = nullptr;
        if (editor != nullptr && editor->world != nullptr && index >= 0 && index < List_get_Count(editor->world->objects))
            definition = List_get_Item<WorldObjectDef_Instance*>(editor->world->objects, index);
        if (definition == nullptr)
            return;
        if (self->objectRef == nullptr)
            self->objectRef = static_cast<ObjectRef_Instance*>(CreateInstanceOfClass(&ObjectRef_Class));
        self->objectRef->objectID = definition->id;
    }
    ManagedClassRecord* const s_IndexParameter[] = {&::Int32_Class};
    MethodRecord s_OnObjectPicked = WithParameterClasses(MakeMethod<&SpawnStep_OnObjectPicked>("OnObjectPicked"), s_IndexParameter);

    // The definition to spawn: the world editor's palette button of its entry, opening the object
    // picker with a close button.
    void DrawObjectChoice(SpawnStep_Instance* self)
    {
        WorldEditor_Instance* editor = WorldEditor_OfSession();
        ManagedString* id = self->objectRef != nullptr ? self->objectRef->objectID : nullptr;
        const int32_t index = editor != nullptr && id != nullptr ? WorldEditor_FindObjectIndex(editor, id, nullptr) : -1;
        ManagedList* palette = editor != nullptr ? editor->objectPalette : nullptr;
        // The label says what the step holds, also when no definition has that id (an empty button).
        ManagedString* label = Game::Text(kSpawnStepObjectLabel + (id != nullptr && id->length > 0 ? Game::Utf8(id) : std::string(kSpawnStepNoObjectText)));
        if (WorldEditor_PaletteButton(nullptr, editor, palette, index, label, 0, nullptr) != 0 && editor != nullptr)
            WorldEditor_OpenPicker(editor, palette, 1, NewDelegate(&WorldEditorPickedHandler_Class, self, &s_OnObjectPicked), nullptr);
    }

    void SpawnStep_DrawFields(SpawnStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Spawn");
        DrawObjectChoice(self);
        StepRows::Vector("Offset", self->offset);
        if (self->relativeTo == nullptr)
        {
            Game::Log(kSpawnStepNoRelativeRowsMessage);
            return;
        }
        StepRows::Target("Relative to", self->relativeTo);
        StepRows::Toggle("Attach to it", self->attachToRelativeObj);
        StepRows::Text("Name", self->spawnedObjectName, kStepRowWideText);
        StepRows::Text("Event on spawn", self->spawnFireEvent, kStepRowWideText);
        StepRows::Float("Lifetime", self->lifetime, self);
    }
    MethodRecord s_DrawFields = MakeMethod<&SpawnStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&SpawnStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Lifetime = MakeMethod<&Lifetime_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineSpawnStepClass(ManagedImage* image)
{
    using T = SpawnStep_Instance;
    using L = LifetimeRoutine;
    ManagedClassRecord* const text = &::String_Class;
    DefineStepRoutineClass(image, s_Run_Class, "SpawnStep/<Execute>", s_Run);
    DefineStepRoutineClass(image, s_Lifetime_Class, "SpawnStep/<Lifetime>", s_Lifetime, sizeof(L), {{"copy", offsetof(L, copy), kTypeClass, &MonoBehaviour_Class},
                            {"index", offsetof(L, index), kTypeI4, &::Int32_Class},
                            {"lifetime", offsetof(L, lifetime), kTypeR4, &::Single_Class}});
    DefineStoredRecord(image, SpawnStep_Class, "SpawnStep", &Step_Class, sizeof(T),
                       {{"offset", offsetof(T, offset), kTypeClass, &Vector3Data_Class, kStoredElement},
                        {"objectRef", offsetof(T, objectRef), kTypeClass, &ObjectRef_Class, kStoredElement},
                        {"relativeTo", offsetof(T, relativeTo), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"attachToRelativeObj", offsetof(T, attachToRelativeObj), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"spawnedObjectName", offsetof(T, spawnedObjectName), kTypeString, text, kStoredAttribute},
                        {"lifetime", offsetof(T, lifetime), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"spawnFireEvent", offsetof(T, spawnFireEvent), kTypeString, text, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}}, {&s_OnObjectPicked});
}
