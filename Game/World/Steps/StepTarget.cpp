#include "Game/World/Steps/StepTarget.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "ScriptApi/EngineEnumClasses.h"

ManagedClassRecord StepTarget_Class;
ManagedClassRecord TargetKind_Class;

namespace
{
    const ManagedEnumMember kKinds[] = {{WorldXml::kTargetKindNames[0], 0},
                                        {WorldXml::kTargetKindNames[1], 1},
                                        {WorldXml::kTargetKindNames[2], 2},
                                        {WorldXml::kTargetKindNames[3], 3},
                                        {WorldXml::kTargetKindNames[4], 4}};

    void StepTarget_ctor(StepTarget_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->type = kTargetOwner;
        self->optionalObjectName = String_get_Empty(nullptr, nullptr);
    }
    void StepTarget_ctor_Values(StepTarget_Instance* self, int32_t kind, ManagedString* name, const MethodRecord*)
    {
        NullCheck(self);
        self->type = kind;
        self->optionalObjectName = name;
    }

    ManagedClassRecord* const s_KindName[] = {&TargetKind_Class, &::String_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&StepTarget_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&StepTarget_ctor_Values>(".ctor"), s_KindName),
    };
}

StepTarget_Instance* NewStepTarget(int32_t kind, const char* name)
{
    auto* target = static_cast<StepTarget_Instance*>(NewManagedObject(&StepTarget_Class));
    StepTarget_ctor_Values(target, kind, Game::Text(name), nullptr);
    return target;
}

void DefineStepTargetClasses(ManagedImage* image)
{
    using T = StepTarget_Instance;
    DefineEngineInt32Enum(image, TargetKind_Class, "TargetKind", kKinds, "");
    ManagedClassBuilder builder(image, StepTarget_Class, "", WorldXml::kStepTarget, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kType, offsetof(T, type), kTypeValueType, &TargetKind_Class)
        .Field(WorldXml::kOptionalObjectName, offsetof(T, optionalObjectName), kTypeString, &::String_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(StepTarget_Class).Attribute(WorldXml::kType).Attribute(WorldXml::kOptionalObjectName).OmitWhenDefault();
}
