#include "Game/World/Steps/TextStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord TextStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void TextStep_ctor(TextStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->text = String_get_Empty(nullptr, nullptr);
        self->subtext = String_get_Empty(nullptr, nullptr);
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        auto* step = static_cast<TextStep_Instance*>(self->step);
        GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
        if (!WidgetKit::Alive(ownerObject))
        {
            Game::Log(kTextStepNoOwnerMessage);
            return 0;
        }
        PlayerCraft_Instance* craft = StepLiveCraft();
        if (craft == nullptr)
            return 0;
        auto* ownerTransform = static_cast<Transform_Instance*>(GameObject_get_transform(ownerObject, nullptr));
        const Vector3 position = Transform_get_position(ownerTransform, nullptr);
        ManagedString* const lines[] = {step->text, step->subtext};
        for (ManagedString* line : lines)
        {
            GameObject_Instance* shown = StepCraftFloatingText(craft, line, position);
            if (WidgetKit::Alive(shown))
                Transform_set_parent(static_cast<Transform_Instance*>(GameObject_get_transform(shown, nullptr)), ownerTransform, nullptr);
        }
        return 0;
    }

    ManagedObjectHeader* TextStep_Execute(TextStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&TextStep_ctor>(".ctor");
    void TextStep_DrawFields(TextStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Show text");
        StepRows::Text("Text", self->text, kStepRowWideText);
        StepRows::Text("Subtext", self->subtext, kStepRowWideText);
    }
    MethodRecord s_DrawFields = MakeMethod<&TextStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&TextStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineTextStepClass(ManagedImage* image)
{
    using T = TextStep_Instance;
    DefineStepRoutineClass(image, s_Routine_Class, "TextStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, TextStep_Class, "TextStep", &Step_Class, sizeof(T),
                       {{"text", offsetof(T, text), kTypeString, &::String_Class, kStoredAttribute},
                        {"subtext", offsetof(T, subtext), kTypeString, &::String_Class, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
