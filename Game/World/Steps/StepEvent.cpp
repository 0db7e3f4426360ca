#include "Game/World/Steps/StepEvent.h"
#include <algorithm>
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord StepEvent_Class;
ManagedClassRecord RepeatCondition_Class;

namespace
{
    ManagedClassRecord* s_StepListClass;
    ManagedClassRecord s_Routine_Class;

    const ManagedEnumMember kRepeatConditions[] = {{WorldXml::kRepeatConditionNames[0], 0},
                                                   {WorldXml::kRepeatConditionNames[1], 1},
                                                   {WorldXml::kRepeatConditionNames[2], 2},
                                                   {WorldXml::kRepeatConditionNames[3], 3},
                                                   {WorldXml::kRepeatConditionNames[4], 4}};

    struct EventRoutine : ManagedObjectHeader
    {
        StepEvent_Instance* event;
        MonoBehaviour_Instance* owner;
        GameObject_Instance* ownerObject;
        ManagedObjectHeader* current;
        int32_t contextId;
        int32_t rounds;
        int32_t index;
        int32_t state;  // 0 first call, 1 running, 2 done
        float startTime;
        ManagedBool random;
        ManagedBool waitedThisRound;
    };

    // One round of an ordinary event steps through the children; a random event's round is one
    // pick. Answers true with current set when the routine yields, false when the round is over.
    bool NextInRound(EventRoutine* self)
    {
        StepEvent_Instance* event = self->event;
        for (;;)
        {
            const int32_t count = event->children != nullptr ? List_get_Count(event->children) : 0;
            if (self->random != 0 ? self->index > 0 : self->index >= count)
                return false;
            Step_Instance* child = nullptr;
            if (self->random != 0)
            {
                // A random event without children ends its round without a pick.
                if (count == 0)
                    return false;
                child = static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(event->children, GameRandom_RangeInt(nullptr, 0, count, nullptr)));
                self->index = 1;
                if (child == nullptr || Step_ConditionsMet(child, nullptr) == 0)
                {
                    self->current = nullptr;
                    return true;
                }
            }
            else
            {
                child = static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(event->children, self->index));
                ++self->index;
                if (child == nullptr)
                    continue;
                if (Step_ConditionsMet(child, nullptr) == 0)
                {
                    self->current = nullptr;
                    return true;
                }
            }
            self->current = MonoBehaviour_StartCoroutine(self->owner, Step_Execute(child, self->owner, self->contextId), nullptr);
            return true;
        }
    }

    ManagedBool Routine_MoveNext(EventRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 2)
            return 0;
        if (self->state == 0)
        {
            self->state = 1;
            self->ownerObject = WidgetKit::Alive(self->owner) ? Component_get_gameObject(self->owner, nullptr) : nullptr;
            self->startTime = VEXEL_ICALL(Time_get_time)();
        }
        for (;;)
        {
            if (!WidgetKit::Alive(self->ownerObject))
            {
                self->state = 2;
                return 0;
            }
            if (!WidgetKit::Alive(self->owner))
            {
                Game::LogError(kStepEventOwnerGoneMessage);
                self->state = 2;
                return 0;
            }
            if (NextInRound(self))
            {
                self->waitedThisRound = 1;
                return 1;
            }
            const bool again = StepEvent_RepeatAgain(self->event, self->ownerObject, self->rounds, self->startTime, nullptr) != 0;
            ++self->rounds;
            if (!again)
            {
                self->state = 2;
                self->current = nullptr;
                return 0;
            }
            self->index = 0;
            // A repeating round that started nothing and waited nowhere waits one frame, so an
            // empty repeating event cannot hold the frame for ever.
            const bool waited = self->waitedThisRound != 0;
            self->waitedThisRound = 0;
            if (!waited)
            {
                self->current = nullptr;
                return 1;
            }
        }
    }
    ManagedObjectHeader* Routine_get_Current(EventRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(EventRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedString* Event_GetListLabel(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        std::string label = self->name != nullptr && self->name->length > 0 ? Game::Utf8(self->name) : StepTypeName(self);
        return Game::Text(label + kStepEventLabelOpen + std::to_string(StepEvent_GetChildCount(self, nullptr)) + kStepEventLabelClose);
    }
    ManagedList* Event_GetChildren(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->children;
    }
    ManagedString* Event_GetTitle(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        std::string title = self->name != nullptr && self->name->length > 0 ? Game::Utf8(self->name) + kStepTitleSeparator + StepTypeName(self)
                                                                              : StepTypeName(self);
        return Game::Text(title + kStepEventLabelOpen + std::to_string(StepEvent_GetChildCount(self, nullptr)) + kStepEventLabelClose);
    }
    Color Event_GetColor(StepEvent_Instance*, const MethodRecord*) { return Color{0.55f, 0.8f, 1.0f, 1.0f}; }
    Step_Instance* Event_FindChild(StepEvent_Instance* self, ManagedString* name, const MethodRecord*)
    {
        NullCheck(self);
        const int32_t count = self->children != nullptr ? List_get_Count(self->children) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* child = static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(self->children, i));
            if (child != nullptr && String_op_Equality(nullptr, child->name, name, nullptr) != 0)
                return child;
        }
        return nullptr;
    }
    void Event_AddStep(StepEvent_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        NullCheck(self);
        ManagedObjectHeader* created = Activator_CreateInstance(nullptr, type, nullptr);
        if (created == nullptr || !IsInstClass(created, &Step_Class))
            RaiseManagedException(GetInvalidCastException());
        StepEvent_AddChild(self, static_cast<Step_Instance*>(created));
    }
    Step_Instance* Event_GetSelectedChild(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->selectedIndex >= 0 && self->selectedIndex < StepEvent_GetChildCount(self, nullptr))
            return static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(self->children, self->selectedIndex));
        return nullptr;
    }
    ManagedBool Event_ClearSelection(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->selectedIndex < 0)
            return 0;
        self->selectedIndex = -1;
        return 1;
    }
    ManagedObjectHeader* Event_Execute(StepEvent_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepEventRoutine(self, owner, contextId, false);
    }
    ManagedString* Event_ToString(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        std::string text = kStepEventTextPrefix + Game::Utf8(self->name) + kStepEventTextSuffix;
        const int32_t count = StepEvent_GetChildCount(self, nullptr);
        for (int32_t i = 0; i < count; ++i)
        {
            auto* child = List_get_Item<ManagedObjectHeader*>(self->children, i);
            text += kStepEventTextSeparator;
            text += child != nullptr ? Game::Utf8(VirtualCall<ManagedString*>(kSlotToString, child)) : std::string("null");
        }
        return Game::Text(text + kStepEventTextClose);
    }

    constexpr const char* kChildrenLabel = "Steps";
    constexpr const char* kDeleteText = "Delete";
    constexpr const char* kUpText = "Up";
    constexpr const char* kDownText = "Down";
    constexpr const char* kAddText = "Add step";
    constexpr const char* kRepeatLabel = "Repeat";
    constexpr const char* kRepeatConditionLabel = "Repeat while";
    constexpr const char* kRepeatValueLabel = "Repeat value";

    void SwapChildren(ManagedList* children, int32_t a, int32_t b)
    {
        ManagedObjectHeader* first = List_get_Item<ManagedObjectHeader*>(children, a);
        List_set_Item<ManagedObjectHeader*>(children, a, List_get_Item<ManagedObjectHeader*>(children, b));
        List_set_Item<ManagedObjectHeader*>(children, b, first);
    }

    // The child list: one button per child (the selected one opens its column to the right) and,
    // on the selected row, delete, up and down. A click ends the list for this frame.
    void DrawChildList(StepEvent_Instance* self)
    {
        ManagedArray* none = NewLayoutOptions({});
        GUILayout_Label(nullptr, Game::Text(kChildrenLabel), none, nullptr);
        Vector2 scroll{self->scrollX, self->scrollY};
        scroll = GUILayout_BeginScrollView(nullptr, scroll, none, nullptr);
        self->scrollX = scroll.x;
        self->scrollY = scroll.y;
        const int32_t count = StepEvent_GetChildCount(self, nullptr);
        for (int32_t i = 0; i < count; ++i)
        {
            auto* child = static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(self->children, i));
            if (child == nullptr)
                continue;
            const bool selected = i == self->selectedIndex;
            GUILayout_BeginHorizontal(nullptr, none, nullptr);
            const Color previous = GUI_get_color(nullptr, nullptr);
            GUI_set_color(nullptr, selected ? StepEditorPanelStatics()->highlight : VirtualCall<Color>(kSlotStepGetColor, child), nullptr);
            bool clicked = GUILayout_Button(nullptr, Step_GetListLabel(child), none, nullptr) != 0;
            GUI_set_color(nullptr, previous, nullptr);
            if (clicked)
                self->selectedIndex = i;
            else if (selected)
            {
                if (GUILayout_Button(nullptr, Game::Text(kDeleteText), none, nullptr))
                {
                    List_RemoveAt<ManagedObjectHeader*>(self->children, i);
                    self->selectedIndex = std::min(self->selectedIndex, StepEvent_GetChildCount(self, nullptr) - 1);
                    clicked = true;
                }
                else if (i > 0 && GUILayout_Button(nullptr, Game::Text(kUpText), none, nullptr))
                {
                    SwapChildren(self->children, i, i - 1);
                    self->selectedIndex = i - 1;
                    clicked = true;
                }
                else if (i < count - 1 && GUILayout_Button(nullptr, Game::Text(kDownText), none, nullptr))
                {
                    SwapChildren(self->children, i, i + 1);
                    self->selectedIndex = i + 1;
                    clicked = true;
                }
            }
            GUILayout_EndHorizontal(nullptr, nullptr);
            if (clicked)
                break;
        }
        GUILayout_EndScrollView(nullptr, nullptr);
    }

    void Event_DrawFields(StepEvent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        DrawChildList(self);
        if (GUILayout_Button(nullptr, Game::Text(kAddText), NewLayoutOptions({}), nullptr))
            StepEditorPanel_OpenAddStep(nullptr, self, nullptr);
        StepRows::Toggle(kRepeatLabel, self->repeat);
        StepRows::Choice(kRepeatConditionLabel, self->repeat_condition, RepeatCondition_Class);
        StepRows::Float(kRepeatValueLabel, self->repeat_value, self);
    }

    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_String[] = {&::String_Class};
    ManagedClassRecord* const s_Type[] = {&::Type_Class};
    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    ManagedClassRecord* const s_Repeat[] = {&GameObject_Class, &::Int32_Class, &::Single_Class};
    MethodRecord s_GetListLabel = MakeMethod<&Event_GetListLabel>("GetListLabel", kVirtual, &::String_Class);
    MethodRecord s_GetChildren = MakeMethod<&Event_GetChildren>("GetChildren", kVirtual);
    MethodRecord s_GetTitle = MakeMethod<&Event_GetTitle>("GetTitle", kVirtual, &::String_Class);
    MethodRecord s_GetColor = MakeMethod<&Event_GetColor>("GetColor", kVirtual, &Color_Class);
    MethodRecord s_FindChild = WithParameterClasses(MakeMethod<&Event_FindChild>("FindChild", kVirtual, &Step_Class), s_String);
    MethodRecord s_AddStep = WithParameterClasses(MakeMethod<&Event_AddStep>("AddStep", kVirtual), s_Type);
    MethodRecord s_GetSelectedChild = MakeMethod<&Event_GetSelectedChild>("GetSelectedChild", kVirtual, &Step_Class);
    MethodRecord s_ClearSelection = MakeMethod<&Event_ClearSelection>("ClearSelection", kVirtual, &::Boolean_Class);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&Event_Execute>("Execute", kVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_ToString = MakeMethod<&Event_ToString>("ToString", kVirtual, &::String_Class);
    MethodRecord s_DrawFields = MakeMethod<&Event_DrawFields>("DrawFields", kVirtual);
    MethodRecord s_Methods[] = {
        MakeMethod<&StepEvent_ctor>(".ctor"),
        MakeMethod<&StepEvent_GetChildCount>("GetChildCount", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&StepEvent_RepeatAgain>("RepeatAgain", 0, &::Boolean_Class), s_Repeat),
    };
    MethodRecord s_RoutineMoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kVirtual, &::Boolean_Class);
    MethodRecord s_RoutineCurrent = MakeMethod<&Routine_get_Current>("get_Current", kVirtual, &::Object_Class);
    MethodRecord s_RoutineReset = MakeMethod<&Routine_Reset>("Reset", kVirtual);
}

void StepEvent_ctor(StepEvent_Instance* self, const MethodRecord*)
{
    Step_ctor(self, nullptr);
    self->selectedIndex = -1;
    self->children = static_cast<ManagedList*>(CreateInstanceOfClass(s_StepListClass));
}

StepEvent_Instance* NewStepEvent(const char* name)
{
    auto* event = static_cast<StepEvent_Instance*>(NewManagedObject(&StepEvent_Class));
    StepEvent_ctor(event, nullptr);
    event->name = Game::Text(name);
    return event;
}

ManagedClassRecord* StepListClass() { return s_StepListClass; }

int32_t StepEvent_GetChildCount(StepEvent_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->children != nullptr ? List_get_Count(self->children) : 0;
}

void StepEvent_AddChild(StepEvent_Instance* self, Step_Instance* child)
{
    NullCheck(self);
    List_Add<ManagedObjectHeader*>(self->children, child);
}

ManagedBool StepEvent_RepeatAgain(StepEvent_Instance* self, GameObject_Instance* ownerObject, int32_t rounds, float startTime, const MethodRecord*)
{
    NullCheck(self);
    if (self->repeat == 0)
        return 0;
    switch (self->repeat_condition)
    {
        case kRepeatAlways:
            return 1;
        case kRepeatCount:
            return float(rounds) < self->repeat_value - 1.0f ? 1 : 0;
        case kRepeatTime:
            return VEXEL_ICALL(Time_get_time)() - startTime < self->repeat_value ? 1 : 0;
        case kRepeatArrivalTime:
        case kRepeatDistance:
        {
            const float lead = Step_CraftLeadX(nullptr, nullptr);
            float x = 0.0f;
            if (WidgetKit::Alive(ownerObject))
                x = Transform_get_position(static_cast<Transform_Instance*>(GameObject_get_transform(ownerObject, nullptr)), nullptr).x;
            if (self->repeat_condition == kRepeatDistance)
                return x - lead > self->repeat_value ? 1 : 0;
            float v = 0.0f;
            if (GameObject_Instance* craft = StepCraftObject())
            {
                auto* controller = static_cast<CharacterController_Instance*>(GameObject_GetComponent(craft, TypeFromHandle(&CharacterController_Class), nullptr));
                if (WidgetKit::Alive(controller))
                    v = CharacterController_get_velocity(controller, nullptr).x;
            }
            if (v < 0.01f)
                return 1;
            return (x - lead) / v > self->repeat_value ? 1 : 0;
        }
        default:
            return 0;
    }
}

ManagedObjectHeader* NewStepEventRoutine(StepEvent_Instance* event, MonoBehaviour_Instance* owner, int32_t contextId, bool random)
{
    NullCheck(event);
    auto* routine = static_cast<EventRoutine*>(NewManagedObject(&s_Routine_Class));
    routine->event = event;
    routine->owner = owner;
    routine->contextId = contextId;
    routine->random = random ? 1 : 0;
    return routine;
}

void StepEventVirtuals(ManagedClassBuilder& builder)
{
    builder.Virtual(kSlotToString, s_ToString)
        .Virtual(kSlotStepGetListLabel, s_GetListLabel)
        .Virtual(kSlotStepGetChildren, s_GetChildren)
        .Virtual(kSlotStepGetTitle, s_GetTitle)
        .Virtual(kSlotStepGetColor, s_GetColor)
        .Virtual(kSlotStepFindChild, s_FindChild)
        .Virtual(kSlotStepAddStep, s_AddStep)
        .Virtual(kSlotStepGetSelectedChild, s_GetSelectedChild)
        .Virtual(kSlotStepClearSelection, s_ClearSelection)
        .Virtual(kSlotStepDrawFields, s_DrawFields);
}

void DefineStepEventClass(ManagedImage* image)
{
    using T = StepEvent_Instance;
    using R = EventRoutine;
    using namespace WorldXml;
    DefineEngineInt32Enum(image, RepeatCondition_Class, "RepeatCondition", kRepeatConditions, "");
    s_StepListClass = WidgetKit::ListClassOf(&Step_Class);
    ManagedClassBuilder(image, s_Routine_Class, "", "StepEvent/<Execute>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("event", offsetof(R, event), kTypeClass, &StepEvent_Class, kFieldAttrPrivate)
        .Field("owner", offsetof(R, owner), kTypeClass, &MonoBehaviour_Class, kFieldAttrPrivate)
        .Field("ownerObject", offsetof(R, ownerObject), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_RoutineMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_RoutineCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_RoutineReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder builder(image, StepEvent_Class, "", kStepEvent, &Step_Class, sizeof(T));
    builder.Field("selectedIndex", offsetof(T, selectedIndex), kTypeI4, &::Int32_Class)
        .Field("scrollX", offsetof(T, scrollX), kTypeR4, &::Single_Class)
        .Field("scrollY", offsetof(T, scrollY), kTypeR4, &::Single_Class)
        .Field(kChildren, offsetof(T, children), kTypeGenericInst, s_StepListClass)
        .Field(kRepeatCondition, offsetof(T, repeat_condition), kTypeValueType, &RepeatCondition_Class)
        .Field(kRepeat, offsetof(T, repeat), kTypeBoolean, &::Boolean_Class)
        .Field(kRepeatValue, offsetof(T, repeat_value), kTypeR4, &::Single_Class)
        .Virtual(kSlotStepExecute, s_Execute);
    StepEventVirtuals(builder);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(StepEvent_Class)
        .Element(kChildren)
        .Attribute(kRepeatCondition)
        .OmitWhenDefault()
        .Attribute(kRepeat)
        .OmitWhenDefault()
        .Attribute(kRepeatValue)
        .OmitWhenDefault();
}
