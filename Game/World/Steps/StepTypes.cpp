#include "Game/World/Steps/StepTypes.h"
#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/DespawnStep.h"
#include "Game/World/Steps/FollowStep.h"
#include "Game/World/Steps/GravityStep.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/Steps/MoveStep.h"
#include "Game/World/Steps/RotateStep.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"

ManagedClassRecord StepTypes_Class;

namespace
{
    void StepTypes_ctor(StepTypes_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->root = NewStepEvent(WorldXml::kRootEventName);
    }
    ManagedString* StepTypes_ToString(StepTypes_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->root != nullptr ? VirtualCall<ManagedString*>(kSlotToString, self->root) : String_get_Empty(nullptr, nullptr);
    }

    MethodRecord s_ToString = MakeMethod<&StepTypes_ToString>("ToString", kMethodVirtual, &::String_Class);
    MethodRecord s_Methods[] = {
        MakeMethod<&StepTypes_ctor>(".ctor"),
        MakeMethod<&StepTypes_Create>("Create", kMethodStatic, &StepTypes_Class),
        MakeMethod<&StepTypes_GetAll>("GetAll", kMethodStatic, &::Object_Class),
    };
}

StepTypes_Statics* StepTypesStatics() { return WidgetKit::StaticsOf<StepTypes_Statics>(StepTypes_Class); }

const std::vector<ManagedClassRecord*>& StepTypeClasses()
{
    // The editor's menu order: events first, then the steps by what they do; the target record
    // is the one entry that is no step (steps hold it as a member).
    static const std::vector<ManagedClassRecord*> s_Types = {
        &StepEvent_Class,       &RandomStepEvent_Class, &TextStep_Class,       &MessageStep_Class,    &DelayStep_Class,
        &RunEventStep_Class,    &WaitForEventStep_Class, &CameraShakeStep_Class, &ColorOverrideStep_Class, &SoundStep_Class,
        &SpawnStep_Class,       &DespawnStep_Class,     &MoveStep_Class,       &RotateStep_Class,     &FollowStep_Class,
        &GravityStep_Class,     &HitSphereStep_Class,   &StepTarget_Class};
    return s_Types;
}

StepTypes_Instance* StepTypes_Create(void*, const MethodRecord*)
{
    auto* types = static_cast<StepTypes_Instance*>(NewManagedObject(&StepTypes_Class));
    StepTypes_ctor(types, nullptr);
    return types;
}

ManagedArray* StepTypes_GetAll(void*, const MethodRecord*)
{
    StepTypes_Statics* statics = StepTypesStatics();
    if (statics->all == nullptr)
    {
        const std::vector<ManagedClassRecord*>& classes = StepTypeClasses();
        ManagedArray* all = NewManagedArray(ArrayClassOf(&::Type_Class), int32_t(classes.size()));
        for (size_t i = 0; i < classes.size(); ++i)
            ArrayStoreReference(all, int32_t(i), TypeFromHandle(classes[i]));
        statics->all = all;
    }
    return statics->all;
}

void DefineStepTypesClass(ManagedImage* image)
{
    using T = StepTypes_Instance;
    ManagedClassBuilder builder(image, StepTypes_Class, "", WorldXml::kStepTypes, &::Object_Class, sizeof(T));
    builder.Field(WorldXml::kRoot, offsetof(T, root), kTypeClass, &StepEvent_Class)
        .StaticField("all", offsetof(StepTypes_Statics, all), kTypeSzArray, ArrayClassOf(&::Type_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(StepTypes_Statics))
        .Virtual(kSlotToString, s_ToString);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    XmlRecord(StepTypes_Class).Element(WorldXml::kRoot);
}
