#include "Game/World/Steps/StepRecords.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/WorldXmlNames.h"
#include "ScriptApi/EngineEnumClasses.h"

ManagedClassRecord DespawnStep_Class;
ManagedClassRecord GravityStep_Class;
ManagedClassRecord FollowStep_Class;
ManagedClassRecord MoveStep_Class;
ManagedClassRecord RotateStep_Class;
ManagedClassRecord HitSphereStep_Class;
ManagedClassRecord SpawnStep_Class;
ManagedClassRecord MoveSettings_Class;
ManagedClassRecord RotateSettings_Class;
ManagedClassRecord ObjectRef_Class;
ManagedClassRecord MoveType_Class;
ManagedClassRecord OffsetSpace_Class;

namespace
{
    const ManagedEnumMember kMoveTypes[] = {{"Linear", 0}, {"SmoothStep", 1}, {"EaseInSine", 2}, {"EaseInQuad", 3}, {"Accelerate", 4}};
    const ManagedEnumMember kOffsetSpaces[] = {{"World", 0}, {"TargetLocal", 1}};

    ManagedString* Empty() { return String_get_Empty(nullptr, nullptr); }
    StepTarget_Instance* Owner() { return NewStepTarget(kTargetOwner); }

    void DespawnStep_ctor(DespawnStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = Owner();
    }
    void GravityStep_ctor(GravityStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = Owner();
        self->gravityScale = 1.0f;
        self->addParentVelocityFactor = 1.0f;
    }
    void FollowStep_ctor(FollowStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->follower = Owner();
        self->leader = Owner();
        self->offset = NewVector3Data(0, 0, 0);
        self->followX = self->followY = self->followZ = 1;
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
    void MoveStep_ctor(MoveStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->mover = Owner();
        self->destination = Owner();
        self->motion = static_cast<MoveSettings_Instance*>(NewStepRecord(&MoveSettings_Class));
    }
    void RotateStep_ctor(RotateStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->rotated = Owner();
        self->reference = Owner();
        self->motion = static_cast<RotateSettings_Instance*>(NewStepRecord(&RotateSettings_Class));
    }
    void HitSphereStep_ctor(HitSphereStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = Owner();
        self->duration = 1.0f;
        self->hitPlayerEventID = Empty();
        self->sphereMaterial = NewAssetLink(WorldXml::kDefaultMaterialName);
    }
    void ObjectRef_ctor(ObjectRef_Instance* self, const MethodRecord*) { NullCheck(self); }
    void SpawnStep_ctor(SpawnStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->offset = NewVector3Data(0, 0, 0);
        self->objectRef = static_cast<ObjectRef_Instance*>(NewStepRecord(&ObjectRef_Class));
        self->relativeTo = Owner();
        self->attachToRelativeObj = 1;
        self->spawnedObjectName = Empty();
        self->lifetime = 30.0f;
        self->spawnFireEvent = Empty();
    }

    MethodRecord s_DespawnCtor = MakeMethod<&DespawnStep_ctor>(".ctor");
    MethodRecord s_GravityCtor = MakeMethod<&GravityStep_ctor>(".ctor");
    MethodRecord s_FollowCtor = MakeMethod<&FollowStep_ctor>(".ctor");
    MethodRecord s_MoveSettingsCtor = MakeMethod<&MoveSettings_ctor>(".ctor");
    MethodRecord s_RotateSettingsCtor = MakeMethod<&RotateSettings_ctor>(".ctor");
    MethodRecord s_MoveCtor = MakeMethod<&MoveStep_ctor>(".ctor");
    MethodRecord s_RotateCtor = MakeMethod<&RotateStep_ctor>(".ctor");
    MethodRecord s_HitSphereCtor = MakeMethod<&HitSphereStep_ctor>(".ctor");
    MethodRecord s_ObjectRefCtor = MakeMethod<&ObjectRef_ctor>(".ctor");
    MethodRecord s_SpawnCtor = MakeMethod<&SpawnStep_ctor>(".ctor");
}

ManagedObjectHeader* NewStepRecord(ManagedClassRecord* klass) { return CreateInstanceOfClass(klass); }

void DefineStepRecordClasses(ManagedImage* image)
{
    DefineTextStepClass(image);
    DefineCameraShakeStepClass(image);
    DefineColorOverrideStepClass(image);
    DefineDelayStepClasses(image);
    DefineMessageStepClass(image);
    DefineRunEventStepClass(image);
    DefineWaitForEventStepClasses(image);
    DefineSoundStepClass(image);
    DefineEngineInt32Enum(image, MoveType_Class, "MoveType", kMoveTypes, "");
    DefineEngineInt32Enum(image, OffsetSpace_Class, "OffsetSpace", kOffsetSpaces, "");

    ManagedClassRecord* const text = &::String_Class;
    ManagedClassRecord* const flag = &::Boolean_Class;
    ManagedClassRecord* const real = &::Single_Class;
    ManagedClassRecord* const target = &StepTarget_Class;
    ManagedClassRecord* const vector = &Vector3Data_Class;
    {
        using T = DespawnStep_Instance;
        DefineStoredRecord(image, DespawnStep_Class, "DespawnStep", &Step_Class, sizeof(T),
                           {{"target", offsetof(T, target), kTypeClass, target, kStoredElement}}, s_DespawnCtor);
    }
    {
        using T = GravityStep_Instance;
        DefineStoredRecord(image, GravityStep_Class, "GravityStep", &Step_Class, sizeof(T),
                           {{"target", offsetof(T, target), kTypeClass, target, kStoredElement},
                            {"gravityScale", offsetof(T, gravityScale), kTypeR4, real, kStoredAttribute},
                            {"addParentVelocityFactor", offsetof(T, addParentVelocityFactor), kTypeR4, real, kStoredAttribute}},
                           s_GravityCtor);
    }
    {
        using T = FollowStep_Instance;
        DefineStoredRecord(image, FollowStep_Class, "FollowStep", &Step_Class, sizeof(T),
                           {{"follower", offsetof(T, follower), kTypeClass, target, kStoredElement},
                            {"leader", offsetof(T, leader), kTypeClass, target, kStoredElement},
                            {"offset", offsetof(T, offset), kTypeClass, vector, kStoredElement},
                            {"followX", offsetof(T, followX), kTypeBoolean, flag, kStoredElement},
                            {"followY", offsetof(T, followY), kTypeBoolean, flag, kStoredElement},
                            {"followZ", offsetof(T, followZ), kTypeBoolean, flag, kStoredElement}},
                           s_FollowCtor);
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
        using T = MoveStep_Instance;
        DefineStoredRecord(image, MoveStep_Class, "MoveStep", &Step_Class, sizeof(T),
                           {{"mover", offsetof(T, mover), kTypeClass, target, kStoredElement},
                            {"destination", offsetof(T, destination), kTypeClass, target, kStoredElement},
                            {"motion", offsetof(T, motion), kTypeClass, &MoveSettings_Class, kStoredElement},
                            {"cachedWait", offsetof(T, cachedWait), kTypeObject, &::Object_Class, kStoredNot}},
                           s_MoveCtor);
    }
    {
        using T = RotateStep_Instance;
        DefineStoredRecord(image, RotateStep_Class, "RotateStep", &Step_Class, sizeof(T),
                           {{"rotated", offsetof(T, rotated), kTypeClass, target, kStoredElement},
                            {"reference", offsetof(T, reference), kTypeClass, target, kStoredElement},
                            {"motion", offsetof(T, motion), kTypeClass, &RotateSettings_Class, kStoredElement},
                            {"cachedWait", offsetof(T, cachedWait), kTypeObject, &::Object_Class, kStoredNot}},
                           s_RotateCtor);
    }
    {
        using T = HitSphereStep_Instance;
        DefineStoredRecord(image, HitSphereStep_Class, "HitSphereStep", &Step_Class, sizeof(T),
                           {{"target", offsetof(T, target), kTypeClass, target, kStoredElement},
                            {"startRadius", offsetof(T, startRadius), kTypeR4, real, kStoredAttribute},
                            {"endRadius", offsetof(T, endRadius), kTypeR4, real, kStoredAttribute},
                            {"duration", offsetof(T, duration), kTypeR4, real, kStoredAttribute},
                            {"hitPlayerEventID", offsetof(T, hitPlayerEventID), kTypeString, text, kStoredAttribute},
                            {"drawSphere", offsetof(T, drawSphere), kTypeBoolean, flag, kStoredAttribute},
                            {"sphereMaterial", offsetof(T, sphereMaterial), kTypeClass, &AssetLink_Class, kStoredElement}},
                           s_HitSphereCtor);
    }
    {
        using T = ObjectRef_Instance;
        DefineStoredRecord(image, ObjectRef_Class, "ObjectRef", &::Object_Class, sizeof(T),
                           {{"objectID", offsetof(T, objectID), kTypeString, text, kStoredAttribute}}, s_ObjectRefCtor);
    }
    {
        using T = SpawnStep_Instance;
        DefineStoredRecord(image, SpawnStep_Class, "SpawnStep", &Step_Class, sizeof(T),
                           {{"offset", offsetof(T, offset), kTypeClass, vector, kStoredElement},
                            {"objectRef", offsetof(T, objectRef), kTypeClass, &ObjectRef_Class, kStoredElement},
                            {"relativeTo", offsetof(T, relativeTo), kTypeClass, target, kStoredElement},
                            {"attachToRelativeObj", offsetof(T, attachToRelativeObj), kTypeBoolean, flag, kStoredAttribute},
                            {"spawnedObjectName", offsetof(T, spawnedObjectName), kTypeString, text, kStoredAttribute},
                            {"lifetime", offsetof(T, lifetime), kTypeR4, real, kStoredAttribute},
                            {"spawnFireEvent", offsetof(T, spawnFireEvent), kTypeString, text, kStoredAttribute}},
                           s_SpawnCtor);
    }
}
