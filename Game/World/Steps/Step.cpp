#include "Game/World/Steps/Step.h"
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord Step_Class;

namespace
{
    ManagedClassRecord s_OneFrame_Class;

    struct OneFrameRoutine : ManagedObjectHeader
    {
        int32_t state;
    };

    ManagedBool OneFrame_MoveNext(OneFrameRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state++ == 0 ? 1 : 0;
    }
    ManagedObjectHeader* OneFrame_get_Current(OneFrameRoutine*, const MethodRecord*) { return nullptr; }
    void OneFrame_Reset(OneFrameRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedString* Base_GetListLabel(Step_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->name != nullptr && self->name->length > 0)
            return self->name;
        return Game::Text(StepTypeName(self));
    }
    ManagedList* Base_GetChildren(Step_Instance*, const MethodRecord*) { return nullptr; }
    ManagedString* Base_GetTitle(Step_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->name == nullptr || self->name->length == 0)
            return Game::Text(StepTypeName(self));
        return Game::Text(Game::Utf8(self->name) + kStepTitleSeparator + StepTypeName(self));
    }
    Color Base_GetColor(Step_Instance*, const MethodRecord*) { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    Step_Instance* Base_FindChild(Step_Instance*, ManagedString*, const MethodRecord*) { return nullptr; }
    void Base_AddStep(Step_Instance*, ManagedObjectHeader*, const MethodRecord*) {}
    Step_Instance* Base_GetSelectedChild(Step_Instance*, const MethodRecord*) { return nullptr; }
    ManagedBool Base_ClearSelection(Step_Instance*, const MethodRecord*) { return 0; }
    void Base_DrawFields(Step_Instance* self, const MethodRecord*) { Step_DrawBaseFields(self); }
    ManagedObjectHeader* Base_Execute(Step_Instance*, MonoBehaviour_Instance*, int32_t, const MethodRecord*) { return NewOneFrameRoutine(); }
    ManagedString* Base_ToString(Step_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return Game::Text(StepTypeName(self) + kStepTitleSeparator + Game::Utf8(self->name));
    }

    constexpr uint32_t kVirtual = kMethodVirtual;
    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Type[] = {&::Type_Class};
    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    ManagedClassRecord* const s_Resolve[] = {&StepTarget_Class, &GameObject_Class, &::Int32_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_GetListLabel = MakeMethod<&Base_GetListLabel>("GetListLabel", kVirtual, &::String_Class);
    MethodRecord s_GetChildren = MakeMethod<&Base_GetChildren>("GetChildren", kVirtual);
    MethodRecord s_GetTitle = MakeMethod<&Base_GetTitle>("GetTitle", kVirtual, &::String_Class);
    MethodRecord s_GetColor = MakeMethod<&Base_GetColor>("GetColor", kVirtual, &Color_Class);
    MethodRecord s_FindChild = WithParameterClasses(MakeMethod<&Base_FindChild>("FindChild", kVirtual, &Step_Class), s_String);
    MethodRecord s_AddStep = WithParameterClasses(MakeMethod<&Base_AddStep>("AddStep", kVirtual), s_Type);
    MethodRecord s_GetSelectedChild = MakeMethod<&Base_GetSelectedChild>("GetSelectedChild", kVirtual, &Step_Class);
    MethodRecord s_ClearSelection = MakeMethod<&Base_ClearSelection>("ClearSelection", kVirtual, &::Boolean_Class);
    MethodRecord s_DrawFields = MakeMethod<&Base_DrawFields>("DrawFields", kVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&Base_Execute>("Execute", kVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_ToString = MakeMethod<&Base_ToString>("ToString", kVirtual, &::String_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&Step_ctor>(".ctor"),
        MakeMethod<&Step_ConditionsMet>("ConditionsMet", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&Step_ResolveTarget>("ResolveTarget", kStatic, &GameObject_Class), s_Resolve),
        WithParameterClasses(MakeMethod<&Step_EaseInSine>("EaseInSine", kStatic, &::Single_Class), s_Float),
        WithParameterClasses(MakeMethod<&Step_EaseInQuad>("EaseInQuad", kStatic, &::Single_Class), s_Float),
        MakeMethod<&Step_CraftLeadX>("CraftLeadX", kStatic, &::Single_Class),
    };
    MethodRecord s_OneFrameMoveNext = MakeMethod<&OneFrame_MoveNext>("MoveNext", kVirtual, &::Boolean_Class);
    MethodRecord s_OneFrameCurrent = MakeMethod<&OneFrame_get_Current>("get_Current", kVirtual, &::Object_Class);
    MethodRecord s_OneFrameReset = MakeMethod<&OneFrame_Reset>("Reset", kVirtual);
}

void Step_ctor(Step_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->name = String_get_Empty(nullptr, nullptr);
}

std::string StepTypeName(Step_Instance* step) { return step != nullptr ? std::string(step->klass->name) : std::string(); }

ManagedString* Step_GetListLabel(Step_Instance* self) { return VirtualCall<ManagedString*>(kSlotStepGetListLabel, self); }
ManagedList* Step_GetChildren(Step_Instance* self) { return VirtualCall<ManagedList*>(kSlotStepGetChildren, self); }
ManagedString* Step_GetTitle(Step_Instance* self) { return VirtualCall<ManagedString*>(kSlotStepGetTitle, self); }
Step_Instance* Step_FindChild(Step_Instance* self, ManagedString* name) { return VirtualCall<Step_Instance*, ManagedString*>(kSlotStepFindChild, self, name); }
namespace
{
    bool s_StepRunLog = false;
}

void SetStepRunLog(bool on) { s_StepRunLog = on; }

ManagedObjectHeader* Step_Execute(Step_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId)
{
    if (s_StepRunLog && self != nullptr && Step_GetChildren(self) == nullptr)
        Game::Log(std::string(kStepRunLogPrefix) + StepTypeName(self) + " " + Game::Utf8(self->name) + " context " + std::to_string(contextId));
    return VirtualCall<ManagedObjectHeader*, MonoBehaviour_Instance*, int32_t>(kSlotStepExecute, self, owner, contextId);
}

ManagedBool Step_ConditionsMet(Step_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    // An empty set is not evaluated, whatever its mode.
    if (self->conditions == nullptr || self->conditions->conditions == nullptr || List_get_Count(self->conditions->conditions) == 0)
        return 1;
    return StepConditionSet_Evaluate(self->conditions, nullptr);
}

GameObject_Instance* StepCraftObject()
{
    GameSession_Instance* session = GameSessionStatics()->instance;
    if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->craft))
        return nullptr;
    return Component_get_gameObject(session->craft, nullptr);
}

GameObject_Instance* Step_ResolveTarget(void*, StepTarget_Instance* target, GameObject_Instance* ownerObject, int32_t contextId, const MethodRecord*)
{
    NullCheck(target);
    GameObject_Instance* found = nullptr;
    switch (target->type)
    {
        case kTargetNone:
            return nullptr;
        case kTargetCraft:
            found = StepCraftObject();
            break;
        case kTargetCameraObject:
        {
            // The session's camera object: the main camera's root, with its effects and its source.
            GameSession_Instance* session = GameSessionStatics()->instance;
            found = WidgetKit::Alive(session) ? session->cameraRoot : nullptr;
            break;
        }
        case kTargetNamedObject:
            found = GameObject_Find(nullptr, Game::Text(Game::Utf8(target->optionalObjectName) + std::to_string(contextId)), nullptr);
            break;
        case kTargetOwner:
            found = ownerObject;
            break;
        default:
            Game::LogError(kStepTargetUnknownMessage + std::to_string(target->type));
            return nullptr;
    }
    if (!WidgetKit::Alive(found))
        Game::LogError(kStepTargetMissingMessage + std::string(WorldXml::kTargetKindNames[target->type]) + " " + Game::Utf8(target->optionalObjectName));
    return found;
}

float Step_EaseInSine(void*, float t, const MethodRecord*) { return 1.0f - std::cos(t * 1.5707964f); }
float Step_EaseInQuad(void*, float t, const MethodRecord*) { return t * t; }

float Step_CraftLeadX(void*, const MethodRecord*)
{
    GameSession_Instance* session = GameSessionStatics()->instance;
    if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->craft))
        return 0.0f;
    auto* transform = static_cast<Transform_Instance*>(Component_get_transform(session->craft, nullptr));
    float x = Transform_get_position(transform, nullptr).x;
    GameObject_Instance* craftObject = Component_get_gameObject(session->craft, nullptr);
    auto* controller = static_cast<CharacterController_Instance*>(
        GameObject_GetComponent(craftObject, TypeFromHandle(&CharacterController_Class), nullptr));
    if (WidgetKit::Alive(controller))
        x += CharacterController_get_velocity(controller, nullptr).x * VEXEL_ICALL(Time_get_deltaTime)();
    return x;
}

namespace
{
    constexpr const char* kNameLabel = "Name";
    constexpr const char* kRemoveConditionText = "Remove";
    constexpr const char* kAddConditionText = "Add condition";
    constexpr float kConditionKeyMinWidth = 75.0f;
}

void Step_DrawBaseFields(Step_Instance* step)
{
    NullCheck(step);
    const bool root = StepEditorPanel_IsRoot(step);
    ManagedArray* none = NewLayoutOptions({});
    if (!root)
    {
        StepEditorPanel_SectionLabel(nullptr, Step_GetTitle(step), nullptr);
        GUILayout_BeginHorizontal(nullptr, none, nullptr);
        GUILayout_Label(nullptr, Game::Text(kNameLabel), none, nullptr);
        step->name = GUILayout_TextField(nullptr, step->name != nullptr ? step->name : String_get_Empty(nullptr, nullptr),
                                         NewLayoutOptions({GUILayout_ExpandWidth(nullptr, 1, nullptr)}), nullptr);
        GUILayout_EndHorizontal(nullptr, nullptr);
    }
    ManagedList* conditions = step->conditions != nullptr ? step->conditions->conditions : nullptr;
    const int32_t count = conditions != nullptr ? List_get_Count(conditions) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* condition = List_get_Item<StepCondition_Instance*>(conditions, i);
        if (condition == nullptr)
            continue;
        GUILayout_BeginHorizontal(nullptr, none, nullptr);
        condition->key = GUILayout_TextField(nullptr, condition->key != nullptr ? condition->key : String_get_Empty(nullptr, nullptr),
                                             NewLayoutOptions({GUILayout_ExpandWidth(nullptr, 1, nullptr), GUILayout_MinWidth(nullptr, kConditionKeyMinWidth, nullptr)}),
                                             nullptr);
        StepRows::Choice("", condition->op, CompareOp_Class);
        StepRows::Float("", condition->value, condition);
        const bool removed = GUILayout_Button(nullptr, Game::Text(kRemoveConditionText), none, nullptr) != 0;
        GUILayout_EndHorizontal(nullptr, nullptr);
        if (removed)
        {
            List_RemoveAt<StepCondition_Instance*>(conditions, i);
            break;
        }
    }
    if (!root && GUILayout_Button(nullptr, Game::Text(kAddConditionText), none, nullptr))
    {
        if (step->conditions == nullptr)
            step->conditions = NewStepConditionSet(kConditionAll);
        List_Add<StepCondition_Instance*>(step->conditions->conditions, static_cast<StepCondition_Instance*>(CreateInstanceOfClass(&StepCondition_Class)));
    }
}

ManagedObjectHeader* NewOneFrameRoutine() { return NewManagedObject(&s_OneFrame_Class); }

void DefineStepClass(ManagedImage* image)
{
    using T = Step_Instance;
    ManagedClassBuilder(image, s_OneFrame_Class, "", "Step/<Execute>", &::Object_Class, sizeof(OneFrameRoutine))
        .Sealed()
        .Field("state", offsetof(OneFrameRoutine, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_OneFrameMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_OneFrameCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_OneFrameReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder builder(image, Step_Class, "", WorldXml::kStep, &::Object_Class, sizeof(T));
    builder.Field("name", offsetof(T, name), kTypeString, &::String_Class)
        .Field(WorldXml::kConditions, offsetof(T, conditions), kTypeClass, &StepConditionSet_Class)
        .Virtual(kSlotToString, s_ToString)
        .Virtual(kSlotStepGetListLabel, s_GetListLabel)
        .Virtual(kSlotStepGetChildren, s_GetChildren)
        .Virtual(kSlotStepGetTitle, s_GetTitle)
        .Virtual(kSlotStepGetColor, s_GetColor)
        .Virtual(kSlotStepFindChild, s_FindChild)
        .Virtual(kSlotStepAddStep, s_AddStep)
        .Virtual(kSlotStepGetSelectedChild, s_GetSelectedChild)
        .Virtual(kSlotStepClearSelection, s_ClearSelection)
        .Virtual(kSlotStepDrawFields, s_DrawFields)
        .Virtual(kSlotStepExecute, s_Execute);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(Step_Class).Attribute("name", WorldXml::kEventId).OmitWhenDefault().Element(WorldXml::kConditions);
}
