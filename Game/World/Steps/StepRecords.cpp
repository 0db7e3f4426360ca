#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/DespawnStep.h"
#include "Game/World/Steps/FollowStep.h"
#include "Game/World/Steps/GravityStep.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/Steps/MoveStep.h"
#include "Game/World/Steps/RotateStep.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/WorldXmlNames.h"
#include "ScriptApi/EngineEnumClasses.h"

ManagedClassRecord TextStep_Class;
ManagedClassRecord CameraShakeStep_Class;
ManagedClassRecord ColorOverrideStep_Class;
ManagedClassRecord DelayStep_Class;
ManagedClassRecord MessageStep_Class;
ManagedClassRecord RunEventStep_Class;
ManagedClassRecord WaitForEventStep_Class;
ManagedClassRecord SoundStep_Class;
ManagedClassRecord MoveSettings_Class;
ManagedClassRecord RotateSettings_Class;
ManagedClassRecord ObjectRef_Class;
ManagedClassRecord DelayType_Class;
ManagedClassRecord EndCondition_Class;
ManagedClassRecord MoveType_Class;
ManagedClassRecord OffsetSpace_Class;

namespace
{
    const ManagedEnumMember kDelayTypes[] = {{"Time", 0}, {"Distance", 1}, {"ArrivalTime", 2}};
    const ManagedEnumMember kEndConditions[] = {{"Count", 0}, {"Time", 1}, {"Distance", 2}};
    const ManagedEnumMember kMoveTypes[] = {{"Linear", 0}, {"SmoothStep", 1}, {"EaseInSine", 2}, {"EaseInQuad", 3}, {"Accelerate", 4}};
    const ManagedEnumMember kOffsetSpaces[] = {{"World", 0}, {"TargetLocal", 1}};

    ManagedString* Empty() { return String_get_Empty(nullptr, nullptr); }

    void TextStep_ctor(TextStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->text = Empty();
        self->subtext = Empty();
    }
    void CameraShakeStep_ctor(CameraShakeStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->numShakes = 1;
        self->shakeAmount = NewVector3Data(0, 0, 0);
        self->rotationAmount = NewVector3Data(0, 0, 0);
        self->speed = 1.0f;
        self->decay = 0.5f;
        self->shake_range_min = 50.0f;
        self->shake_range_max = 150.0f;
    }
    void ColorOverrideStep_ctor(ColorOverrideStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->override_ = NewColorOverride();
    }
    void DelayStep_ctor(DelayStep_Instance* self, const MethodRecord*) { Step_ctor(self, nullptr); }
    void MessageStep_ctor(MessageStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->message = Empty();
    }
    void RunEventStep_ctor(RunEventStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->eventPath = Empty();
    }
    void WaitForEventStep_ctor(WaitForEventStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->event = Empty();
    }
    void SoundStep_ctor(SoundStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = NewStepTarget(kTargetCameraObject);
        self->audioReferenceName = Empty();
        self->volume = 1.0f;
        self->max_distance = 1000.0f;
        self->min_distance = 500.0f;
    }
    void MoveSettings_ctor(MoveSettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->offset = NewVector3Data(0, 0, 0);
    }
    void RotateSettings_ctor(RotateSettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->angles = NewVector3Data(0, 0, 0);
    }
    void ObjectRef_ctor(ObjectRef_Instance* self, const MethodRecord*) { NullCheck(self); }
    MethodRecord s_TextCtor = MakeMethod<&TextStep_ctor>(".ctor");
    MethodRecord s_ShakeCtor = MakeMethod<&CameraShakeStep_ctor>(".ctor");
    MethodRecord s_OverrideCtor = MakeMethod<&ColorOverrideStep_ctor>(".ctor");
    MethodRecord s_DelayCtor = MakeMethod<&DelayStep_ctor>(".ctor");
    MethodRecord s_MessageCtor = MakeMethod<&MessageStep_ctor>(".ctor");
    MethodRecord s_RunEventCtor = MakeMethod<&RunEventStep_ctor>(".ctor");
    MethodRecord s_WaitCtor = MakeMethod<&WaitForEventStep_ctor>(".ctor");
    MethodRecord s_SoundCtor = MakeMethod<&SoundStep_ctor>(".ctor");
    MethodRecord s_MoveSettingsCtor = MakeMethod<&MoveSettings_ctor>(".ctor");
    MethodRecord s_RotateSettingsCtor = MakeMethod<&RotateSettings_ctor>(".ctor");
    MethodRecord s_ObjectRefCtor = MakeMethod<&ObjectRef_ctor>(".ctor");
}

ManagedObjectHeader* NewStepRecord(ManagedClassRecord* klass) { return CreateInstanceOfClass(klass); }

void DefineStepRecordClasses(ManagedImage* image)
{
    DefineEngineInt32Enum(image, DelayType_Class, "DelayType", kDelayTypes, "");
    DefineEngineInt32Enum(image, EndCondition_Class, "EndCondition", kEndConditions, "");
    DefineEngineInt32Enum(image, MoveType_Class, "MoveType", kMoveTypes, "");
    DefineEngineInt32Enum(image, OffsetSpace_Class, "OffsetSpace", kOffsetSpaces, "");

    ManagedClassRecord* const text = &::String_Class;
    ManagedClassRecord* const flag = &::Boolean_Class;
    ManagedClassRecord* const real = &::Single_Class;
    ManagedClassRecord* const target = &StepTarget_Class;
    ManagedClassRecord* const vector = &Vector3Data_Class;
    {
        using T = TextStep_Instance;
        DefineStoredRecord(image, TextStep_Class, "TextStep", &Step_Class, sizeof(T),
                           {{"text", offsetof(T, text), kTypeString, text, kStoredAttribute},
                            {"subtext", offsetof(T, subtext), kTypeString, text, kStoredAttribute}},
                           s_TextCtor);
    }
    {
        using T = CameraShakeStep_Instance;
        DefineStoredRecord(image, CameraShakeStep_Class, "CameraShakeStep", &Step_Class, sizeof(T),
                           {{"numShakes", offsetof(T, numShakes), kTypeI4, &::Int32_Class, kStoredAttribute},
                            {"shakeAmount", offsetof(T, shakeAmount), kTypeClass, vector, kStoredElement},
                            {"rotationAmount", offsetof(T, rotationAmount), kTypeClass, vector, kStoredElement},
                            {"initialDistance", offsetof(T, initialDistance), kTypeR4, real, kStoredAttribute},
                            {"speed", offsetof(T, speed), kTypeR4, real, kStoredAttribute},
                            {"decay", offsetof(T, decay), kTypeR4, real, kStoredAttribute},
                            {"shake_range_min", offsetof(T, shake_range_min), kTypeR4, real, kStoredAttribute},
                            {"shake_range_max", offsetof(T, shake_range_max), kTypeR4, real, kStoredAttribute}},
                           s_ShakeCtor);
    }
    {
        using T = ColorOverrideStep_Instance;
        DefineStoredRecord(image, ColorOverrideStep_Class, "ColorOverrideStep", &Step_Class, sizeof(T),
                           {{"override", offsetof(T, override_), kTypeClass, &ColorOverride_Class, kStoredElement}}, s_OverrideCtor);
    }
    {
        using T = DelayStep_Instance;
        DefineStoredRecord(image, DelayStep_Class, "DelayStep", &Step_Class, sizeof(T),
                           {{"delayTime", offsetof(T, delayTime), kTypeR4, real, kStoredAttribute},
                            {"delayType", offsetof(T, delayType), kTypeValueType, &DelayType_Class, kStoredAttribute}},
                           s_DelayCtor);
    }
    {
        using T = MessageStep_Instance;
        DefineStoredRecord(image, MessageStep_Class, "MessageStep", &Step_Class, sizeof(T),
                           {{"message", offsetof(T, message), kTypeString, text, kStoredAttribute}}, s_MessageCtor);
    }
    {
        using T = RunEventStep_Instance;
        DefineStoredRecord(image, RunEventStep_Class, "RunEventStep", &Step_Class, sizeof(T),
                           {{"eventPath", offsetof(T, eventPath), kTypeString, text, kStoredAttribute},
                            {"shareParentContext", offsetof(T, shareParentContext), kTypeBoolean, flag, kStoredAttributeOmitDefault}},
                           s_RunEventCtor);
    }
    {
        using T = WaitForEventStep_Instance;
        DefineStoredRecord(image, WaitForEventStep_Class, "WaitForEventStep", &Step_Class, sizeof(T),
                           {{"event", offsetof(T, event), kTypeString, text, kStoredAttribute},
                            {"endCondition", offsetof(T, endCondition), kTypeValueType, &EndCondition_Class, kStoredAttribute},
                            {"endConditionParm", offsetof(T, endConditionParm), kTypeR4, real, kStoredAttribute},
                            {"cachedEvent", offsetof(T, cachedEvent), kTypeClass, &Step_Class, kStoredNot}},
                           s_WaitCtor);
    }
    {
        using T = SoundStep_Instance;
        DefineStoredRecord(image, SoundStep_Class, "SoundStep", &Step_Class, sizeof(T),
                           {{"target", offsetof(T, target), kTypeClass, target, kStoredElement},
                            {"audioReferenceName", offsetof(T, audioReferenceName), kTypeString, text, kStoredAttribute},
                            {"loop", offsetof(T, loop), kTypeBoolean, flag, kStoredAttribute},
                            {"volume", offsetof(T, volume), kTypeR4, real, kStoredAttribute},
                            {"max_distance", offsetof(T, max_distance), kTypeR4, real, kStoredAttribute},
                            {"min_distance", offsetof(T, min_distance), kTypeR4, real, kStoredAttribute},
                            {"doppler_scale", offsetof(T, doppler_scale), kTypeR4, real, kStoredAttribute}},
                           s_SoundCtor);
    }
    {
        using T = MoveSettings_Instance;
        DefineStoredRecord(image, MoveSettings_Class, "MoveSettings", &::Object_Class, sizeof(T),
                           {{"moveType", offsetof(T, moveType), kTypeValueType, &MoveType_Class, kStoredAttribute},
                            {"Interpolate_Time", offsetof(T, Interpolate_Time), kTypeR4, real, kStoredAttribute},
                            {"Acceleration", offsetof(T, Acceleration), kTypeR4, real, kStoredAttribute},
                            {"Accelerate_MaxSpeed", offsetof(T, Accelerate_MaxSpeed), kTypeR4, real, kStoredAttribute},
                            {"targetOffsetSpace", offsetof(T, targetOffsetSpace), kTypeValueType, &OffsetSpace_Class, kStoredAttribute},
                            {"faceMovementDirection", offsetof(T, faceMovementDirection), kTypeBoolean, flag, kStoredAttribute},
                            {"offset", offsetof(T, offset), kTypeClass, vector, kStoredElement}},
                           s_MoveSettingsCtor);
    }
    {
        using T = RotateSettings_Instance;
        DefineStoredRecord(image, RotateSettings_Class, "RotateSettings", &::Object_Class, sizeof(T),
                           {{"moveType", offsetof(T, moveType), kTypeValueType, &MoveType_Class, kStoredAttribute},
                            {"Interpolate_Time", offsetof(T, Interpolate_Time), kTypeR4, real, kStoredAttribute},
                            {"Acceleration", offsetof(T, Acceleration), kTypeR4, real, kStoredAttribute},
                            {"Accelerate_MaxSpeed", offsetof(T, Accelerate_MaxSpeed), kTypeR4, real, kStoredAttribute},
                            {"targetOffsetSpace", offsetof(T, targetOffsetSpace), kTypeValueType, &OffsetSpace_Class, kStoredAttribute},
                            {"angles", offsetof(T, angles), kTypeClass, vector, kStoredElement}},
                           s_RotateSettingsCtor);
    }
    {
        using T = ObjectRef_Instance;
        DefineStoredRecord(image, ObjectRef_Class, "ObjectRef", &::Object_Class, sizeof(T),
                           {{"objectID", offsetof(T, objectID), kTypeString, text, kStoredAttribute}}, s_ObjectRefCtor);
    }
    DefineDespawnStepClass(image);
    DefineGravityStepClass(image);
    DefineFollowStepClass(image);
    DefineMoveStepClass(image);
    DefineRotateStepClass(image);
    DefineHitSphereStepClass(image);
    DefineSpawnStepClass(image);
}
