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

ManagedClassRecord MoveSettings_Class;
ManagedClassRecord RotateSettings_Class;
ManagedClassRecord ObjectRef_Class;
ManagedClassRecord MoveType_Class;
ManagedClassRecord OffsetSpace_Class;

namespace
{
    const ManagedEnumMember kMoveTypes[] = {{"Linear", 0}, {"SmoothStep", 1}, {"EaseInSine", 2}, {"EaseInQuad", 3}, {"Accelerate", 4}};
    const ManagedEnumMember kOffsetSpaces[] = {{"World", 0}, {"TargetLocal", 1}};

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
    MethodRecord s_MoveSettingsCtor = MakeMethod<&MoveSettings_ctor>(".ctor");
    MethodRecord s_RotateSettingsCtor = MakeMethod<&RotateSettings_ctor>(".ctor");
    MethodRecord s_ObjectRefCtor = MakeMethod<&ObjectRef_ctor>(".ctor");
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
    ManagedClassRecord* const vector = &Vector3Data_Class;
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
