#include "Game/World/Steps/StepConditionSet.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/EngineEnumClasses.h"

ManagedClassRecord StepConditionSet_Class;
ManagedClassRecord ConditionMode_Class;

namespace
{
    ManagedClassRecord* s_ConditionList;
    const ManagedEnumMember kModes[] = {{WorldXml::kConditionModeNames[0], 0}, {WorldXml::kConditionModeNames[1], 1}};

    void StepConditionSet_ctor(StepConditionSet_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->conditions = static_cast<ManagedList*>(CreateInstanceOfClass(s_ConditionList));
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&StepConditionSet_ctor>(".ctor"),
        MakeMethod<&StepConditionSet_Evaluate>("Evaluate", 0, &::Boolean_Class),
    };
}

StepConditionSet_Instance* NewStepConditionSet(int32_t mode)
{
    auto* set = static_cast<StepConditionSet_Instance*>(NewManagedObject(&StepConditionSet_Class));
    StepConditionSet_ctor(set, nullptr);
    set->mode = mode;
    return set;
}

ManagedBool StepConditionSet_Evaluate(StepConditionSet_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const bool all = self->mode == kConditionAll;
    const int32_t count = self->conditions != nullptr ? List_get_Count(self->conditions) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* condition = static_cast<StepCondition_Instance*>(List_get_Item<ManagedObjectHeader*>(self->conditions, i));
        const bool passed = condition != nullptr && StepCondition_Evaluate(condition, nullptr) != 0;
        if (all && !passed)
            return 0;
        if (!all && passed)
            return 1;
    }
    return all ? 1 : 0;
}

void DefineStepConditionSetClasses(ManagedImage* image)
{
    using T = StepConditionSet_Instance;
    DefineEngineInt32Enum(image, ConditionMode_Class, "ConditionMode", kModes, "");
    s_ConditionList = WidgetKit::ListClassOf(&StepCondition_Class);
    ManagedClassBuilder builder(image, StepConditionSet_Class, "", WorldXml::kStepConditionSet, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kConditions, offsetof(T, conditions), kTypeGenericInst, s_ConditionList)
        .Field(WorldXml::kMode, offsetof(T, mode), kTypeValueType, &ConditionMode_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(StepConditionSet_Class).Element(WorldXml::kConditions).Attribute(WorldXml::kMode);
}
