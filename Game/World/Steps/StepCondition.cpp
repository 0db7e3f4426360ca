#include "Game/World/Steps/StepCondition.h"
#include "Game/Core/GameSession.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/EngineEnumClasses.h"

ManagedClassRecord StepCondition_Class;
ManagedClassRecord CompareOp_Class;

namespace
{
    const ManagedEnumMember kCompareOps[] = {{WorldXml::kCompareOpNames[0], 0, "<"},
                                             {WorldXml::kCompareOpNames[1], 1, "<="},
                                             {WorldXml::kCompareOpNames[2], 2, "=="},
                                             {WorldXml::kCompareOpNames[3], 3, ">"},
                                             {WorldXml::kCompareOpNames[4], 4, ">="}};

    void StepCondition_ctor(StepCondition_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->key = String_get_Empty(nullptr, nullptr);
        self->op = kCompareGreater;
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&StepCondition_ctor>(".ctor"),
        MakeMethod<&StepCondition_Evaluate>("Evaluate", 0, &::Boolean_Class),
    };
}

StepCondition_Instance* NewStepCondition(const char* key, int32_t op, float value)
{
    auto* condition = static_cast<StepCondition_Instance*>(NewManagedObject(&StepCondition_Class));
    StepCondition_ctor(condition, nullptr);
    condition->key = Game::Text(key);
    condition->op = op;
    condition->value = value;
    return condition;
}

ManagedBool StepCondition_Evaluate(StepCondition_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = GameSessionStatics()->instance;
    if (!WidgetKit::Alive(session) || self->key == nullptr)
        return 0;
    ManagedObjectHeader* boxed = GameSession_TryGetRunValue(session, self->key, nullptr);
    if (boxed == nullptr || boxed->klass != &::Single_Class)
        return 0;
    const float variable = *static_cast<float*>(UnboxValue(boxed));
    switch (self->op)
    {
        case kCompareLess: return variable < self->value ? 1 : 0;
        case kCompareLessOrEqual: return variable <= self->value ? 1 : 0;
        case kCompareEqual: return variable == self->value ? 1 : 0;
        case kCompareGreater: return variable > self->value ? 1 : 0;
        case kCompareGreaterOrEqual: return variable >= self->value ? 1 : 0;
        default: return 0;
    }
}

void DefineStepConditionClasses(ManagedImage* image)
{
    using T = StepCondition_Instance;
    DefineEngineInt32Enum(image, CompareOp_Class, "CompareOp", kCompareOps, "");
    ManagedClassBuilder builder(image, StepCondition_Class, "", WorldXml::kStepCondition, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kKey, offsetof(T, key), kTypeString, &::String_Class)
        .Field(WorldXml::kOp, offsetof(T, op), kTypeValueType, &CompareOp_Class)
        .Field(WorldXml::kValue, offsetof(T, value), kTypeR4, &::Single_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(StepCondition_Class).Attribute(WorldXml::kKey).Attribute(WorldXml::kOp).Attribute(WorldXml::kValue);
}
